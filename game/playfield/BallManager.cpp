#include "game/playfield/BallManager.h"

namespace Corvalid {

// Least version, completed with the balls work.
BallManager::BallManager(GameGeometry*, VantorEngine::Engine*, Effects*, GameField*, MineManager*, Bat*, Barrier*,
                         GameTools::GameSounds*, VantorEngine::Timer*, int32_t difficulty, int32_t lives)
    : difficulty(difficulty), lives(lives)
{}

BallManager::~BallManager() = default;

Ball* BallManager::AddBall(int32_t)
{
    if (ballsInPlay < 18)
        ++ballsInPlay;
    ballOnBat = true;
    return nullptr;
}

void BallManager::RemoveAllBalls()
{
    ballsInPlay = 0;
    ballOnBat = false;
}

int32_t BallManager::GetBallCount() const
{
    return ballsInPlay;
}

bool BallManager::HasBallOnBat() const
{
    return ballOnBat;
}

void BallManager::SetPaused(bool on)
{
    paused = on;
}

bool BallManager::IsPaused() const
{
    return paused;
}

void BallManager::RequestLaunch()
{
    launchRequest = true;
}

void BallManager::MakeSuperBalls() {}

void BallManager::SplitBalls() {}

void BallManager::StartSpeedUp() {}

void BallManager::StartSlowDown() {}

void BallManager::ResetSpeed(bool) {}

void BallManager::Update(int32_t levelLives, float)
{
    lives = levelLives;
    if (launchRequest && ballOnBat && !paused)
        ballOnBat = false;
    launchRequest = false;
}

} // namespace Corvalid
