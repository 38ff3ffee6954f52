#pragma once
// One level in play. Built on the level-loading thread from a level record,
// the player's difficulty, lives and score; it owns every part of the
// playfield and runs the level's rules once a frame on the main thread:
// pause and resume, the level's end when every block that must go is gone,
// lost balls and lives, the bonus life, caught bonuses and their effects.
// The in-game windows read its public fields directly.
//
// A level that cannot be built is taken apart before the constructor throws
// Error("") (the cause is in the log).
#include "game/playfield/BonusEvent.h"
#include "game/playfield/LevelState.h"
#include "game/session/LevelInfo.h"

#include "engine/core/Vector3.h"

#include <cstdint>
#include <deque>

namespace VantorEngine {
class Controls;
class Engine;
class Log;
class ModelManager;
class TimeManager;
class Timer;
} // namespace VantorEngine
namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class BallManager;
class Barrier;
class Bat;
class BonusManager;
class BulletManager;
class Effects;
class Environment;
class FishManager;
class GameCamera;
class GameField;
class GameGeometry;
class Gun;
class Lighting;
class MineManager;
class Plankton;

class GameLogic {
public:
    // Seconds of the pause, resume, level-complete and game-over transitions.
    static constexpr float TransitionSeconds = 1.0f;
    // The level completes this long after the last block that must go.
    static constexpr float NoBlocksSeconds = 0.3f;
    // Untouched input for this long after a lost life gives the life back.
    static constexpr float BonusLifeSeconds = 5.0f;

    GameLogic(VantorEngine::Engine* engine, GameTools::GameSounds* sounds, FishManager* fishManager, int32_t difficulty,
              const LevelInfo& levelInfo, int32_t lives, int32_t score);
    virtual ~GameLogic();
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    // Deletes every part that exists, the pick-ups left and the level timer.
    void DestroyParts();

    // One frame of the level's rules.
    void Update();
    // Starts the pause (applied at the next update) or the resume (a
    // one-second speed-up).
    void SetPaused(bool pause);
    // LevelComplete or GameOver after a one-second slow-down, with its music.
    void SetState(int32_t target);
    // The window lost (true) or regained (false) the focus. The level clock
    // only resumes once it has run, that is after the first launch.
    void PauseTimer(bool pause);
    void ApplyBonus(int32_t type);
    // A rocket block's rockets or a rail block's shot reached the bat.
    void AddRockets(const VantorEngine::Vector3& position);
    void AddRails(const VantorEngine::Vector3& position);
    // True when nothing but teleports is left.
    bool AllBlocksDestroyed() const;
    int32_t GetChestCount() const;

    VantorEngine::Engine* engine;
    VantorEngine::Log* log;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::ModelManager* modelManager;
    VantorEngine::Controls* controls;
    GameTools::GameSounds* sounds;
    FishManager* fishManager;
    // The player's time in the level, on the millisecond clock; stopped until
    // the first ball is launched.
    VantorEngine::Timer* levelTimer = nullptr;
    GameCamera* camera = nullptr;
    Effects* effects = nullptr;
    GameTools::ScoreKeeper* scoreKeeper = nullptr;
    GameField* field = nullptr;
    Environment* environment = nullptr;
    Lighting* lighting = nullptr;
    Barrier* barrier = nullptr;
    BonusManager* bonusManager = nullptr;
    MineManager* mineManager = nullptr;
    GameGeometry* geometry = nullptr;
    Bat* bat = nullptr;
    BulletManager* bulletManager = nullptr;
    // Torpedo, rocket and rail gun, by GunType.
    Gun* guns[3] = {nullptr, nullptr, nullptr};
    BallManager* ballManager = nullptr;
    Plankton* plankton = nullptr;
    LevelInfo levelInfo;
    int32_t lives = 0;
    int32_t difficulty = 0;
    float noBlocksTime = 0.0f;
    int32_t state = LevelPlaying;
    bool transitionActive = false;
    int32_t transitionTarget = LevelPlaying;
    // The time manager's default timer when the transition started.
    float transitionStart = 0.0f;
    int32_t scoreAtStart = 0;
    int32_t treasureInChests = 0;
    int32_t jewelChests = 0;
    // Blocks that are neither teleports nor unbreakable bricks, at load.
    int32_t countedBlocks = 0;
    int32_t jewelsCaught = 0;
    int32_t countedBlocksDestroyed = 0;
    bool bonusFalling = false;
    bool jewelFalling = false;
    bool minesPresent = false;
    int32_t blocksAtLastLifeLoss = 0;
    bool bonusLifeTimerActive = false;
    float bonusLifeTime = 0.0f;
    int32_t railCharges = 0;
    bool lifeGained = false;
    // Owned; the game panel takes them off the back.
    std::deque<BonusEvent*> bonusEvents;

private:
    void Build(int32_t score);
    // Every part's paused flag.
    void ApplyPause(bool pause);
    void StartTransition(int32_t target);
    void LoseBallOrBat();
    void CatchBonuses();
    void QueueEvent(int32_t type, const VantorEngine::Vector3& position);
    void Award(int32_t event);
    // Blocks still present that are neither teleports nor unbreakable bricks.
    int32_t CountCountedBlocks() const;

    bool partsPaused = false;
};

} // namespace Corvalid
