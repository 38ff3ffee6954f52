#pragma once
// The base of the seven block kinds. A block owns its model (a clone of its
// type's), its blob shadow and optional inner model; it follows its keyframe
// path, rests on the blocks below it in a stack and falls when a support goes,
// appears in a sweep at level start, and arms itself to blow up when a
// neighbour explodes. Hit clears the alive flag; the geometry then removes
// and deletes the block on its next update.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "game/playfield/BlockSetup.h"
#include "game/playfield/PathKeyframe.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
class ParticleSystem;
} // namespace VantorEngine

namespace Corvalid {

class Effects;
class GameGeometry;
class Shadow;

// Property bits set by the kinds.
enum BlockPropertyBits : int32_t {
    PropertySimple = 0x01,
    PropertyHard = 0x02,
    PropertyUnbreakable = 0x04,
    PropertyInvisible = 0x08,
    PropertyExplosive = 0x10,
};

class Block {
public:
    explicit Block(const BlockSetup& setup);
    virtual ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    virtual void Appear();
    // One frame on the path between keyframes a and b at fraction t.
    virtual void Update(uint32_t a, uint32_t b, float t);
    virtual void Hit(int32_t force, bool blast);
    virtual void StartFall();
    virtual void SetVisible(bool visible);
    virtual void UpdateTransform();

    float GetStackHeight() const;
    void ScheduleAppearance(float delay);
    void ScheduleBlast();
    bool IsVisible() const;
    // The centre of the model's world box.
    VantorEngine::Vector3 Centre() const;
    const VantorEngine::BoundingBox& WorldBox() const;

    static void LinkBelow(Block* block, Block* other);
    static void LinkAbove(Block* block, Block* other);
    // When removed is in block's list, it is replaced there by the blocks
    // removed rested on (or that rested on it), so stacks stay connected.
    static void UnlinkBelow(Block* removed, Block* block);
    static void UnlinkAbove(Block* removed, Block* block);

    VantorEngine::Model* model = nullptr;
    Shadow* shadow = nullptr;
    VantorEngine::Model* innerModel = nullptr;
    bool fragmentsFlag = false;
    int32_t fragmentSet = -1;
    int32_t properties = 0;
    bool stacking = true;
    int32_t index = -1;
    VantorEngine::BoundingBox box;
    std::vector<PathKeyframe> keyframes;
    VantorEngine::Vector3 mapPosition;
    VantorEngine::Matrix4 mapMatrix;
    VantorEngine::Vector3 pathPosition;
    VantorEngine::Quaternion pathRotation;
    VantorEngine::Matrix4 worldMatrix;
    std::vector<Block*> below;
    std::vector<Block*> above;
    bool alive = false;
    bool appearPending = false;
    float appearDelay = 0.0f;
    bool selfDestructArmed = false;
    float selfDestructDelay = 0.0f;
    VantorEngine::Vector3 blastOrigin;
    float baseHeight = 0.0f;
    float fallOffset = 0.0f;
    float fallSpeed = 0.0f;
    std::vector<VantorEngine::ParticleSystem*> attachedParticles;
    // The bubbles that rise where a bottom block appears, made when its
    // appearance is scheduled with the particles on and deleted once they
    // have run out.
    VantorEngine::ParticleSystem* appearBurst = nullptr;
    static constexpr uint32_t AppearBurstParticles = 10;
    static constexpr float AppearBurstFirstParticles = 3.0f;

protected:
    // The particle system's place in the draw order: in front of the scene,
    // nearer ones drawn later.
    void PlaceParticles(VantorEngine::ParticleSystem* system, float depthFactor) const;
    void MakeAppearBurst();
    void DeleteAppearBurst();

    VantorEngine::Engine* engine;
    Effects* effects;
    GameGeometry* geometry;
};

} // namespace Corvalid
