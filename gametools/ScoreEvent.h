#pragma once
// The game's scoring events and the points each pays before the difficulty
// multiplier. Events up to RailShotReachedBat are added to the running score
// at once by whoever pays them; the rest are the end-of-level and end-of-stage
// tallies, which count their bonuses up over several frames.
#include <cstdint>

namespace GameTools {

enum class ScoreEvent : int32_t {
    BonusCaught = 0,    // any bonus caught by the bat, on top of its effect
    SmallDiamondCaught, // jewel bonus types 10 to 18
    MediumDiamondCaught,
    LargeDiamondCaught,
    SmallPearlCaught,
    MediumPearlCaught,
    LargePearlCaught,
    SmallEmeraldCaught,
    MediumEmeraldCaught,
    LargeEmeraldCaught,
    SimpleBrickDestroyed, // 10
    HardBrickHit,
    HardBrickDestroyed,
    UnpaidEvent13, // registered, paid by nobody
    UnpaidEvent14, // registered, paid by nobody
    ExplosiveBrickDestroyed,
    UnbreakableBrickDestroyed,
    BallKeeperDestroyed,
    RocketBlockDestroyed,
    RailBlockDestroyed,
    MineBlockDestroyed, // 20
    ChestOpened,
    OpenChestBroken,
    MineExploded,
    RocketsReachedBat,
    RailShotReachedBat,
    TimeBonusPerSecond, // 26: level and stage tally
    FirstTreasureKind,  // per treasure of each of the three kinds chests carry
    SecondTreasureKind,
    ThirdTreasureKind,
    ExtraBallBonus,    // 30: per ball in play beyond the first
    GunBonus,          // per gun that still holds charges
    BarrierStageBonus, // per barrier stage left
    LevelTreasureHunterBonus,
    TotalDestructionBonus,
    LevelExpertBonus,
    StageTreasureHunterBonus,
    StageExpertBonus,
    ExtraLifeBonus, // 38: stage tally, per life beyond the first
};

constexpr int32_t ScoreEventCount = 39;

// Points of each event, indexed by the event's number.
constexpr int32_t ScoreEventPoints[ScoreEventCount] = {
    85,  200, 400, 600,  100,  150,  200,   50,    75,   100, // 0..9
    5,   5,   5,   5,    10,   10,   20,    15,    50,   50,  // 10..19
    50,  30,  45,  200,  50,   100,  100,   50,    100,  150, // 20..29
    400, 500, 250, 1000, 1500, 5000, 10000, 30000, 2000,      // 30..38
};

// Multiplier of each difficulty level 0, 1 and 2 of the player profile.
constexpr int32_t DifficultyMultipliers[3] = {1, 2, 3};

} // namespace GameTools
