#pragma once
// The switchboard of render details for one level in play, and the owner of
// the small effects many playfield objects share: the pool of blob shadows,
// the bubble and rainbow descriptors, the particle-system templates that
// trails and bursts are cloned from, and the particle systems let go to play
// out. The detail switches are read from the console variables once, when
// the level is built; changing them takes effect with the next level.
//
// Built on the level-loading thread after the level's Lighting; everything
// else runs on the main thread.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {
class AnimationController;
class BoundingBox;
class Config;
class Engine;
class Model;
class ModelManager;
class ParticleSystem;
class ParticleSystemManager;
class RenderSystem_D3D7;
class ShaderDescriptor;
class ShaderManager;
class TimeManager;
} // namespace VantorEngine

namespace Corvalid {

class Lighting;
class Shadow;

class Effects {
public:
    static constexpr int TemplateCount = 14;
    enum Template {
        RocketTrain,
        RocketDestruction,
        TorpedoTrain,
        TorpedoDestruction,
        RailTrain,
        RailDestruction,
        SimpleBallTrain,
        SimpleBallHit,
        SuperBallTrain,
        SuperBallHit,
        MineTrain,
        MineDestruction,
        TeleportIn,
        TeleportOut,
    };
    // The particle files of the templates, in Template order.
    static const std::array<const char*, TemplateCount> TemplateFiles;

    Effects(VantorEngine::Engine* engine, Lighting* lighting);
    virtual ~Effects();
    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;

    void Update();

    // Only while the shadows switch is on. The shadow stays owned here.
    Shadow* CreateShadow(const std::string& textureName, const std::string& opacityName,
                         const VantorEngine::BoundingBox& box, int32_t layer);
    // Null is ignored.
    void DestroyShadow(Shadow* shadow);
    // Takes over a system of the particle-system manager: it plays one more
    // emission period from where it stands and is deleted once that period
    // has ended and its last particle has died. Null is ignored.
    void ReleaseParticleSystem(VantorEngine::ParticleSystem* system);
    // Adds the animated caustic stage to every surface that has a texture
    // unit left; nothing with caustics off or on a one-unit device.
    void ApplyCaustic(VantorEngine::Model* model, float scale);
    void AnimateRainbow(VantorEngine::Model* model);
    void SetRandomAnimationTime(VantorEngine::AnimationController* animation);

    int32_t GetGeometryDetail() const { return geometryDetail; }
    int32_t GetEnvironmentDetail() const { return environmentDetail; }
    bool BlockFragments() const { return blockFragments; }
    bool ChestGlow() const { return chestGlow; }
    bool Caustic() const { return caustic; }
    bool Shadows() const { return shadows; }
    bool PlanktonOn() const { return plankton; }
    bool Particles() const { return particles; }
    bool Fish() const { return fish; }

    Lighting* GetLighting() const { return lighting; }
    const VantorEngine::Model* GetShadowModel() const { return shadowModel; }
    int32_t GetBubbleDescriptorIndex() const { return bubbleIndex; }
    int32_t GetRainbowDescriptorIndex() const { return rainbowIndex; }
    const VantorEngine::ShaderDescriptor* GetBubbleDescriptor() const { return bubbleDescriptor.get(); }
    const VantorEngine::ShaderDescriptor* GetRainbowDescriptor() const { return rainbowDescriptor.get(); }
    // Null with particles off.
    VantorEngine::ParticleSystem* GetTemplate(Template which) const { return templates[which].get(); }
    const std::vector<VantorEngine::ParticleSystem*>& GetReleasedSystems() const { return released; }
    const std::vector<uint32_t>& GetUsedSlots() const { return usedSlots; }
    Shadow* GetShadow(uint32_t slot) const { return slot < shadowSlots.size() ? shadowSlots[slot] : nullptr; }

private:
    void ReadSwitches();
    void MakeBubbleDescriptor();
    void MakeRainbowDescriptor();
    void LoadTemplates();

    VantorEngine::Engine* engine;
    VantorEngine::Config* config;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::RenderSystem_D3D7* renderSystem;
    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::ModelManager* modelManager;
    VantorEngine::ParticleSystemManager* particleSystemManager;
    Lighting* lighting;

    int32_t geometryDetail = 1;
    int32_t environmentDetail = 1;
    bool blockFragments = true;
    bool chestGlow = true;
    bool caustic = true;
    bool shadows = true;
    bool plankton = true;
    bool particles = true;
    bool fish = true;

    VantorEngine::Model* shadowModel = nullptr;
    std::deque<uint32_t> freeSlots;
    std::vector<uint32_t> usedSlots;
    std::vector<Shadow*> shadowSlots;
    std::vector<VantorEngine::ParticleSystem*> released;

    std::unique_ptr<VantorEngine::ShaderDescriptor> bubbleDescriptor;
    int32_t bubbleIndex = -1;
    std::unique_ptr<VantorEngine::ShaderDescriptor> rainbowDescriptor;
    int32_t rainbowIndex = -1;
    std::array<std::unique_ptr<VantorEngine::ParticleSystem>, TemplateCount> templates;
};

} // namespace Corvalid
