/*
 * Checks how points are worked out from registered tables and a selected multiplier, and how the
 * running score is kept. Points and multipliers are registered first and one multiplier is then
 * selected; GetPoints returns the product for an event and leaves the running score alone. The
 * score changes when the caller adds to it, either directly or through Add, which clamps the
 * result to the 32-bit range.
 */
#include "gametools/ScoreKeeper.h"

#include <gtest/gtest.h>

namespace {

using GameTools::ScoreEvent;
using GameTools::ScoreKeeper;

// The registration a level makes when it is built, at the given difficulty.
void RegisterLevelScores(ScoreKeeper& keeper, int32_t difficulty)
{
    for (int32_t id = 0; id < 3; ++id)
        keeper.RegisterMultiplier(id, GameTools::DifficultyMultipliers[id]);
    for (int32_t event = 0; event < GameTools::ScoreEventCount; ++event)
        keeper.RegisterPoints(static_cast<ScoreEvent>(event), GameTools::ScoreEventPoints[event]);
    // Selection comes last because an id that is not yet registered would be ignored and the
    // multiplier would stay at one.
    keeper.SelectMultiplier(difficulty);
}

TEST(ScoreKeeperTest, PointsFollowTheDifficultyMultiplier)
{
    struct Case {
        int32_t difficulty;
        ScoreEvent event;
        int32_t expected;
    };
    // The expected values already include the multiplier: a simple brick pays 5 at difficulty 0
    // and 15 at difficulty 2.
    const Case cases[] = {
        {0, ScoreEvent::BonusCaught, 85},          {0, ScoreEvent::LargeDiamondCaught, 600},
        {1, ScoreEvent::MineExploded, 400},        {1, ScoreEvent::ExtraLifeBonus, 4000},
        {2, ScoreEvent::SimpleBrickDestroyed, 15}, {2, ScoreEvent::StageExpertBonus, 90000},
        {2, ScoreEvent::UnpaidEvent14, 30},
    };
    for (const Case& c : cases) {
        ScoreKeeper keeper(0);
        RegisterLevelScores(keeper, c.difficulty);
        EXPECT_EQ(keeper.GetPoints(c.event), c.expected)
            << "event " << static_cast<int>(c.event) << " at difficulty " << c.difficulty;
    }
}

TEST(ScoreKeeperTest, AnEventNeverRegisteredPaysNothing)
{
    ScoreKeeper keeper(0);
    RegisterLevelScores(keeper, 2);
    // Numbers outside the registered events, negative ones included, are looked up without harm
    // and give 0.
    EXPECT_EQ(keeper.GetPoints(static_cast<ScoreEvent>(39)), 0);
    EXPECT_EQ(keeper.GetPoints(static_cast<ScoreEvent>(-1)), 0);
}

TEST(ScoreKeeperTest, TheFirstRegistrationStays)
{
    ScoreKeeper keeper(0);
    RegisterLevelScores(keeper, 0);
    // Neither 500 points nor a multiplier of 9 may replace the first entry; either one would make
    // the result differ from 5.
    keeper.RegisterPoints(ScoreEvent::SimpleBrickDestroyed, 500);
    keeper.RegisterMultiplier(0, 9);
    keeper.SelectMultiplier(0);
    EXPECT_EQ(keeper.GetPoints(ScoreEvent::SimpleBrickDestroyed), 5);
}

TEST(ScoreKeeperTest, TheMultiplierIsOneUntilAKnownOneIsSelected)
{
    ScoreKeeper keeper(0);
    keeper.RegisterPoints(ScoreEvent::ChestOpened, 30);
    EXPECT_EQ(keeper.GetPoints(ScoreEvent::ChestOpened), 30) << "before any selection";

    keeper.RegisterMultiplier(1, 2);
    keeper.SelectMultiplier(7);
    EXPECT_EQ(keeper.GetPoints(ScoreEvent::ChestOpened), 30) << "an unknown id";

    keeper.SelectMultiplier(1);
    // Selecting the unknown id 7 does not fall back to one: the multiplier 2 stays, and 30 * 2
    // gives 60.
    keeper.SelectMultiplier(7);
    EXPECT_EQ(keeper.GetPoints(ScoreEvent::ChestOpened), 60) << "an unknown id keeps the last one";
}

TEST(ScoreKeeperTest, TheRunningScoreStartsAtTheCarriedScoreAndIsLeftToTheUsers)
{
    ScoreKeeper keeper(1250);
    RegisterLevelScores(keeper, 1);
    EXPECT_EQ(keeper.runningScore, 1250);
    // GetPoints just reports the 10 points, so the caller has to add them: 1250 + 10 = 1260.
    keeper.runningScore += keeper.GetPoints(ScoreEvent::HardBrickHit);
    EXPECT_EQ(keeper.runningScore, 1260);
}

} // namespace

namespace {

// Scores add without overflow: a carried score near the largest one a saved
// game holds stops there on the next brick instead of turning negative.
TEST(ScoreKeeperTest, ScoresSaturateAtTheLargestValueTheFilesHold)
{
    const struct {
        int32_t start;
        int64_t added;
        // The fourth case lands exactly on the limit without clamping. In the last one the addend
        // must stay 64 bits wide: cut to 32 bits it would become -1.
        int32_t expected;
    } cases[] = {
        {100, 50, 150},
        {INT32_MAX, 50, INT32_MAX},
        {INT32_MAX - 10, 50, INT32_MAX},
        {INT32_MAX - 10, 10, INT32_MAX},
        {INT32_MIN + 5, -50, INT32_MIN},
        {0, INT64_MAX, INT32_MAX},
    };
    for (const auto& c : cases) {
        ScoreKeeper keeper(c.start);
        keeper.Add(c.added);
        EXPECT_EQ(keeper.runningScore, c.expected) << c.start << " + " << c.added;
    }
}

} // namespace
