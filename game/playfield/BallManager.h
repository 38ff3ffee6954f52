#pragma once
// The balls of the level in play: a fixed pool of 18 balls, the list of
// those in play, the ball speed rule, and each frame's movement through the
// collision world, which BallMotion carries out. A ball in play rests on the
// bat until it is launched, then moves freely.
//
// Built on the level-loading thread; everything else runs on the main
// thread inside the level's update. Play allocates nothing.
#include "engine/core/Plane.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
class SpriteBatch;
class Timer;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Ball;
class BallMotion;
class Barrier;
class Bat;
class Effects;
class GameField;
class GameGeometry;
class MineManager;
class Physics;

class BallManager {
public:
    static constexpr int32_t PoolSize = 18;
    // Collision identifiers of one frame.
    static constexpr int32_t BatHeadId = 0;
    static constexpr int32_t BatBodyId = 1;
    static constexpr int32_t BarrierId = 2;
    static constexpr int32_t FirstBlockId = 3;
    static constexpr int32_t FirstMineId = 492;
    // How many times one ball may touch something in one frame; a ball
    // moves its whole frame's distance through every touch of that frame.
    static constexpr int32_t MaxSweepsPerFrame = 4;

    BallManager(GameGeometry* geometry, VantorEngine::Engine* engine, Effects* effects, GameField* field,
                MineManager* mineManager, Bat* bat, Barrier* barrier, GameTools::GameSounds* sounds,
                VantorEngine::Timer* levelTimer, int32_t difficulty, int32_t lives);
    virtual ~BallManager();
    BallManager(const BallManager&) = delete;
    BallManager& operator=(const BallManager&) = delete;

    Ball* AddBall(int32_t kind);
    void RemoveBall(int32_t index);
    void RemoveAllBalls();
    int32_t GetBallCount() const { return static_cast<int32_t>(activeBalls.size()); }
    bool HasBallOnBat() const;
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    void RequestLaunch() { launchRequest = true; }
    void MakeSuperBalls();
    void SplitBalls();
    void StartSpeedUp();
    void StartSlowDown();
    void ResetSpeed(bool halveElapsed);
    void UpdateSpeed(float frameTime);
    float GetBaseSpeed() const;
    float GetAcceleration() const;
    float GetTargetSpeed() const;
    float GetLowSpeed() const;
    float GetHighSpeed() const;
    // The fastest a ball can ever move on this difficulty.
    static float MaxSpeed(int32_t difficulty);
    // The largest ball radius the collision load of a level is checked for.
    static constexpr float MaxBallRadius = 3.0f;
    // A ball not on the bat whose top (centre plus radius) is below this
    // line is lost.
    static constexpr float LossLine = -85.0f;
    // The most triangles one sweep of a ball can meet in the level: every
    // block over the whole of its path, the bat head, the barrier and a mine
    // for every mine block, within one sweep's reach (the longest frame at
    // the highest speed of any difficulty). A level whose load exceeds the
    // collision world's room is refused when it is built.
    static int32_t WorstCollisionLoad(const GameGeometry& geometry);

    // One frame (the lives for the speed rule; the time factor slows the
    // game during the level's transitions).
    void Update(int32_t lives, float timeFactor);
    void LaunchBall();
    // Up to MaxSweepsPerFrame sweeps of the ball through the collision world,
    // then its move over the stretch found free (none when it still touches
    // something).
    void SweepAndMove(Ball* ball, float timeFactor);
    void BuildCollisionWorld();
    // One sweep of the ball along the move it makes this frame; true when it
    // touched something and took a new position or direction.
    bool MoveBall(Ball* ball, std::vector<int32_t>& excluded);
    static VantorEngine::Vector2 Reflect(const VantorEngine::Vector2& direction, const VantorEngine::Plane& plane,
                                         const VantorEngine::Vector2& position);
    void SpawnHitParticles(Ball* ball, const VantorEngine::Vector3& point, bool alsoForSuper);
    static VantorEngine::Vector2 CorrectBounce(const VantorEngine::Vector2& oldDirection,
                                               const VantorEngine::Vector2& newDirection);

    const std::vector<Ball*>& GetActiveBalls() const { return activeBalls; }
    const VantorEngine::Model* GetTemplate(int32_t kind) const { return templates[kind == 1 ? 1 : 0]; }
    Physics* GetPhysics() const;

    float speed = 0.0f;
    float elapsed = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    // The field has all three walls that left, right and top stand for.
    bool walled = false;

private:
    void PlaySound(int32_t id);

    VantorEngine::Engine* engine;
    GameField* field;
    Bat* bat;
    GameTools::GameSounds* sounds;
    VantorEngine::Model* templates[2] = {};
    VantorEngine::SpriteBatch* flareBatch = nullptr;
    std::vector<Ball*> pool;
    std::vector<Ball*> activeBalls;
    BallMotion* motion = nullptr;
    std::vector<int32_t> excluded;
    int32_t difficulty;
    int32_t lives;
    float minimumSpeed = 0.0f;
    float maximumSpeed = 0.0f;
    float startSpeed = 0.0f;
    float accelerationBase = 0.0f;
    float bonusStep = 30.0f;
    bool speedUp = false;
    bool slowDown = false;
    float rampStart = 0.0f;
    bool launchRequest = false;
    bool paused = false;
    float timeFactor = 1.0f;
};

} // namespace Corvalid
