#pragma once
// The balls of the level in play: a pool of 18, their speed and their
// movement through the collision world. Least version, completed with the
// balls work: it counts the balls in play and whether one rests on the bat.
#include <cstdint>

namespace VantorEngine {
class Engine;
class Timer;
} // namespace VantorEngine
namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Ball;
class Barrier;
class Bat;
class Effects;
class GameField;
class GameGeometry;
class MineManager;

class BallManager {
public:
    BallManager(GameGeometry* geometry, VantorEngine::Engine* engine, Effects* effects, GameField* field,
                MineManager* mineManager, Bat* bat, Barrier* barrier, GameTools::GameSounds* sounds,
                VantorEngine::Timer* levelTimer, int32_t difficulty, int32_t lives);
    virtual ~BallManager();
    BallManager(const BallManager&) = delete;
    BallManager& operator=(const BallManager&) = delete;

    // A ball of the kind resting on the bat.
    Ball* AddBall(int32_t kind);
    void RemoveAllBalls();
    int32_t GetBallCount() const;
    bool HasBallOnBat() const;
    void SetPaused(bool paused);
    bool IsPaused() const;
    void RequestLaunch();
    void MakeSuperBalls();
    void SplitBalls();
    void StartSpeedUp();
    void StartSlowDown();
    void ResetSpeed(bool halveElapsed);
    void Update(int32_t lives, float timeFactor);

    int32_t difficulty;
    int32_t lives;

private:
    int32_t ballsInPlay = 0;
    bool ballOnBat = false;
    bool launchRequest = false;
    bool paused = false;
};

} // namespace Corvalid
