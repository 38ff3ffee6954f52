#pragma once
// One swimming creature: a fish described by a small text file (its body
// model below models\fish\ and its cell of the shared fish atlas), or the
// submarine with its bubble trail. Fish swim from side to side in the
// aquarium (aquarium mode, the 800 x 600 interface space, y up) or, far
// smaller, behind the game field (game mode, z up); they meander up and down,
// turn when they leave their region, dart from the cursor in the aquarium
// and can be sent off the scene. Owned by the fish manager.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class Model;
class ParticleSystem;
} // namespace VantorEngine

namespace Corvalid {

struct FishContext;
class FishSpace;

class Fish {
public:
    enum Mode : int32_t { Aquarium = 0, Game = 1 };
    static constexpr int32_t AtlasCells = 29;

    // Throws Error (with an empty message, after logging the reason) when the
    // description cannot be read or names an atlas cell outside 0 to 28.
    Fish(VantorEngine::Engine* engine, const FishContext* context, FishSpace* fishSpace,
         const std::string& descriptionName, const VantorEngine::ParticleSystem* trailTemplate);
    virtual ~Fish();
    Fish(const Fish&) = delete;
    Fish& operator=(const Fish&) = delete;

    void Activate(int32_t mode);
    void Deactivate();
    void Update();

    // Units per second at the current animation speed.
    float SwimSpeed() const;
    bool IsSubmarine() const { return submarine; }
    bool IsVisible() const;
    int32_t GetAtlasCell() const { return atlasCell; }
    VantorEngine::Model* GetModel() const { return model; }
    VantorEngine::ParticleSystem* GetTrail() const { return trail; }
    const VantorEngine::Vector3& GetPosition() const { return position; }
    const VantorEngine::Vector3& GetDirection() const { return direction; }
    int32_t GetSide() const { return side; }
    bool IsEscaping() const { return escaping; }
    float GetTurnPause() const { return turnPause; }

    float escapeTimer = -0.0001f;

private:
    bool Steer();
    void Orient(int32_t newSide);
    void Reset();
    void SetTargetSpeed(float value, float rate);
    void AdvanceRamp(float dt);
    void UpdateTransform();
    void React(float dt);
    VantorEngine::Vector2 Cursor() const;
    float& Vertical() { return mode == Aquarium ? position.y : position.z; }
    float& AnimationSpeed();

    VantorEngine::Engine* engine;
    const FishContext* context;
    FishSpace* fishSpace;
    VantorEngine::Model* model = nullptr;
    VantorEngine::ParticleSystem* trail = nullptr;
    bool submarine = false;
    int32_t atlasCell = 0;
    int32_t mode = Aquarium;
    float scale = 1.0f;
    VantorEngine::BoundingBox region;
    VantorEngine::Vector3 position;
    VantorEngine::Vector3 direction;
    int32_t side = 0;

    bool rampActive = false;
    float rampStart = 0.0f, rampTarget = 0.0f, rampRemaining = 0.0f, rampRate = 0.0f;
    float turnPause = -1.0f;
    float dartTimer = -1.0f, dartTarget = 0.0f, dartRateFactor = 1.0f;
    VantorEngine::Vector2 lastCursor{0.0f, 0.0f};
    bool cursorLatch = false;

    float meanderTimer = -1.0f;
    bool meanderActive = false;
    bool meanderSide = false;
    float meanderAngle = 0.0f, meanderLength = 0.0f, meanderDistance = 0.0f;
    bool savedMeanderSide = false;
    float savedVertical = 0.0f;

    bool escaping = false;
    float escapeAngle = 0.0f;
    VantorEngine::Vector3 escapeOffset;
};

} // namespace Corvalid
