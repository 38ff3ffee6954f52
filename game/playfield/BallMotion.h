#pragma once
// The balls' moves through the collision world. Each frame the world is
// filled with the bat, the barrier, the blocks and the mines under their
// identifiers (BallManager's ids), and each ball in flight is swept as a
// sphere along its move; what it touches decides where it goes: blocks are
// hit, the barrier loses a stage, mines explode, an inlet teleport sends it
// to an outlet of its channel, the bat sends it back up at an angle set by
// where it landed, and the field walls reflect it. Rising balls pass through
// the bat and the barrier. The sparks of the hits come from two pools of
// particle systems, one for each kind of ball.
//
// Owned by the BallManager, which runs it on the main thread inside the
// level's update. Play allocates nothing.
#include "engine/core/Plane.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {
class Engine;
class ParticleSystem;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Ball;
class Barrier;
class Bat;
class Effects;
class GameGeometry;
class MineManager;
class Physics;

class BallMotion {
public:
    static constexpr int32_t HitSystemCount = 36;

    // The field bounds are the x of the left and right walls and the y of
    // the far wall: the owner's values, read at every move, so that they may
    // still be changed after construction.
    BallMotion(GameGeometry* geometry, VantorEngine::Engine* engine, Effects* effects, MineManager* mineManager,
               Bat* bat, Barrier* barrier, GameTools::GameSounds* sounds, const float& left, const float& right,
               const float& top);
    ~BallMotion();
    BallMotion(const BallMotion&) = delete;
    BallMotion& operator=(const BallMotion&) = delete;

    void BuildCollisionWorld();
    // One sweep of the ball along the move it makes this frame; true when it
    // touched something and took a new position or direction. Identifiers
    // in `excludedIds` are passed through; what the ball destroys joins them.
    bool MoveBall(Ball* ball, std::vector<int32_t>& excludedIds, float timeFactor);
    static VantorEngine::Vector2 Reflect(const VantorEngine::Vector2& direction, const VantorEngine::Plane& plane,
                                         const VantorEngine::Vector2& position);
    static VantorEngine::Vector2 CorrectBounce(const VantorEngine::Vector2& oldDirection,
                                               const VantorEngine::Vector2& newDirection);
    void SpawnHitParticles(Ball* ball, const VantorEngine::Vector3& point, bool alsoForSuper);
    // Hides the hit particle systems that have stopped emitting.
    void HideSpentHitParticles();

    Physics* physics = nullptr;

private:
    void PlaySound(int32_t id);

    GameGeometry* geometry;
    VantorEngine::Engine* engine;
    MineManager* mineManager;
    Bat* bat;
    Barrier* barrier;
    GameTools::GameSounds* sounds;
    const float& left;
    const float& right;
    const float& top;
    std::vector<VantorEngine::ParticleSystem*> hitSystems[2];
    static int32_t wallSoundCounter;
};

} // namespace Corvalid
