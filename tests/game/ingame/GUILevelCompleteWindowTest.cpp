// The level-complete window on levels of the default data set: the tally's
// bonuses add up to the designed score, counting up in step with the screen
// or all at once after a key; the result, the best time and the play time
// are recorded once when the window opens; keys and done follow the tally.
#include "game/ingame/GUILevelCompleteWindow.h"

#include "game/playfield/BallManager.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/Block.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/Gun.h"
#include "gametools/ScoreKeeper.h"
#include "tests/game/ingame/ResultsFixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace IngameTest {
namespace {

using Corvalid::GUILevelCompleteWindow;

class LevelCompleteTest : public ResultsFixture {
protected:
    LevelCompleteTest()
    {
        window = std::make_unique<GUILevelCompleteWindow>(texts.get(), engine.get(), helper.get(), fonts.get(),
                                                          sounds.get(), profiles.get(), nullptr);
    }
    ~LevelCompleteTest() override { window.reset(); }

    void Step(float frameTime = 0.05f)
    {
        ResultsFixture::Step([this] { window->Update(); }, [this] { window->Render(); }, frameTime);
    }
    // Frames until the whole tally has been shown; false when it never was.
    bool RunTally(float frameTime = 0.05f)
    {
        for (int i = 0; i < 4000 && window->afterTallyTime <= 0.0f; ++i)
            Step(frameTime);
        return window->afterTallyTime > 0.0f;
    }
    uint32_t Counted() const { return std::accumulate(std::begin(window->counted), std::end(window->counted), 0u); }

    std::unique_ptr<GUILevelCompleteWindow> window;
};

struct Outcome {
    const char* name;
    int32_t difficulty;
    float seconds, ace;
    int32_t gold, silver, gems, inChests;
    int32_t balls, loadedGuns;
    uint32_t barrierStages;
    bool everyBlockGone;
    // The bonuses the tally pays, in its order.
    uint32_t timeBonus, treasures, ballsBonus, gunsBonus, barrierBonus, hunter, destruction, expert;
};

// Points: time 100 a second, silver 50, gold 100, gems 150, balls 400, guns
// 500, barrier stages 250, treasure hunter 1000, total destruction 1500,
// expert 5000, each times the multiplier of the difficulty (1, 2, 3).
const Outcome Outcomes[] = {
    // 20.6 s against 40: 20 whole seconds; no chests, so the expert needs only the time.
    {"ace beaten without chests", 1, 20.6f, 40.0f, 0, 0, 0, 0, 1, 0, 0, false, 4000, 0, 0, 0, 0, 0, 0, 10000},
    // Equal whole seconds: no time bonus but the expert; 9 of 10 treasures
    // reach the threshold trunc(9.2) = 9.
    {"treasure hunter on the ace time", 0, 30.9f, 30.0f, 3, 4, 2, 10, 1, 0, 0, false, 0, 800, 0, 0, 0, 1000, 0, 5000},
    // 3 of 10 at difficulty 1 (threshold trunc(9.4) = 9): neither hunter nor expert.
    {"too few treasures", 1, 10.0f, 40.0f, 1, 2, 0, 10, 1, 0, 0, false, 6000, 400, 0, 0, 0, 0, 0, 0},
    // Every treasure left behind: the value total is 0, so the time alone gives the expert.
    {"chests left untouched", 0, 10.0f, 12.0f, 0, 0, 0, 6, 1, 0, 0, false, 200, 0, 0, 0, 0, 0, 0, 5000},
    {"balls, guns, barrier and total destruction",
     2,
     100.0f,
     40.0f,
     0,
     0,
     0,
     0,
     3,
     2,
     2,
     true,
     0,
     0,
     2400,
     3000,
     1500,
     0,
     4500,
     0},
};

void Apply(Corvalid::GameLogic& level, const Outcome& outcome)
{
    // First, as a chest that goes banks its treasure.
    if (outcome.everyBlockGone) {
        Corvalid::GameGeometry& geometry = *level.geometry;
        for (size_t i = geometry.blocks.size(); i-- > 0;)
            if (geometry.GetBlockKind(geometry.blocks[i]) != Corvalid::KindTeleport)
                geometry.RemoveBlock(geometry.blocks[i]);
    }
    level.levelInfo.referenceTime = outcome.ace;
    level.geometry->treasureTotals[0] = outcome.gold;
    level.geometry->treasureTotals[1] = outcome.silver;
    level.geometry->treasureTotals[2] = outcome.gems;
    level.treasureInChests = outcome.inChests;
    while (level.ballManager->GetBallCount() < outcome.balls)
        level.ballManager->AddBall(0);
    for (int32_t gun = 0; gun < outcome.loadedGuns; ++gun)
        level.guns[gun]->charges = 2 + gun;
    level.barrier->stageCount = outcome.barrierStages;
}

TEST_F(LevelCompleteTest, TheTallyAddsUpToTheDesignedScoreWithEachBonus)
{
    for (bool skip : {false, true})
        for (const Outcome& outcome : Outcomes) {
            SCOPED_TRACE(std::string(outcome.name) + (skip ? ", skipped" : ", counted up"));
            Corvalid::GameLogic& level = Won(0, 1, outcome.seconds, outcome.difficulty, 3, 1000);
            Apply(level, outcome);
            window->Show(&level, true, true);
            ASSERT_TRUE(window->root->IsShown());
            if (skip) {
                while (window->tallyTime <= 1.0f)
                    Step();
                PressKey();
                Step();
                ReleaseKey();
                EXPECT_EQ(1, window->keyPressed);
                EXPECT_GT(window->afterTallyTime, 0.0f) << "a skip shows the whole tally in the same frame";
            } else {
                ASSERT_TRUE(RunTally());
                EXPECT_EQ(0, window->keyPressed);
            }
            const uint32_t* c = window->counted;
            EXPECT_EQ(outcome.timeBonus, c[GUILevelCompleteWindow::TimeBonus]);
            EXPECT_EQ(outcome.treasures, c[GUILevelCompleteWindow::SilverBonus] + c[GUILevelCompleteWindow::GoldBonus] +
                                             c[GUILevelCompleteWindow::GemsBonus]);
            EXPECT_EQ(outcome.ballsBonus, c[GUILevelCompleteWindow::BallsBonus]);
            EXPECT_EQ(outcome.gunsBonus, c[GUILevelCompleteWindow::GunsBonus]);
            EXPECT_EQ(outcome.barrierBonus, c[GUILevelCompleteWindow::BarrierBonus]);
            EXPECT_EQ(outcome.hunter, c[GUILevelCompleteWindow::TreasureHunterBonus]);
            EXPECT_EQ(outcome.destruction, c[GUILevelCompleteWindow::TotalDestructionBonus]);
            EXPECT_EQ(outcome.expert, c[GUILevelCompleteWindow::ExpertBonus]);
            EXPECT_EQ(0u, c[GUILevelCompleteWindow::EasterEggBonus]);
            const uint32_t designed = outcome.timeBonus + outcome.treasures + outcome.ballsBonus + outcome.gunsBonus +
                                      outcome.barrierBonus + outcome.hunter + outcome.destruction + outcome.expert;
            EXPECT_EQ(int32_t(1000 + designed), level.scoreKeeper->runningScore);
            // More frames pay nothing twice.
            for (int i = 0; i < 20; ++i)
                Step();
            EXPECT_EQ(int32_t(1000 + designed), level.scoreKeeper->runningScore);
            EXPECT_EQ(0, window->charging);
            window->Show(nullptr, false, true);
            EXPECT_FALSE(window->root->IsShown());
        }
}

TEST_F(LevelCompleteTest, OpeningRecordsTheResultOnceAndTheBestTimeWithItsHolder)
{
    Corvalid::GameLogic& level = Won(0, 2, 50.5f);
    level.geometry->treasureTotals[0] = 2;
    level.geometry->treasureTotals[1] = 3;
    level.treasureInChests = 7;
    level.countedBlocks = 40;
    level.countedBlocksDestroyed = 38;
    level.jewelChests = 2;
    level.jewelsCaught = 1;
    window->Show(&level, true, true);
    EXPECT_EQ(5, window->treasuresCollected);
    EXPECT_EQ(6, window->treasureHunterThreshold) << "trunc(7 x 0.94)";
    window->Show(&level, true, true);
    EXPECT_NEAR(50.5f, player->totalTime, 0.001f) << "opening an open window records nothing";

    float best = 0.0f;
    std::u16string holder;
    ASSERT_TRUE(profiles->GetLevelTime(0, 2, best, holder));
    EXPECT_NEAR(50.5f, best, 0.001f);
    EXPECT_EQ(u"Ann", holder);
    {
        const auto saved = OnDisk(*player);
        ASSERT_EQ(1u, saved->lastResults.size());
        const Corvalid::LevelResult& result = saved->lastResults[0];
        EXPECT_EQ(0, result.stage);
        EXPECT_EQ(2, result.level);
        EXPECT_NEAR(50.5f, result.time, 0.001f);
        const uint32_t expected[6] = {7, 5, 40, 38, 2, 1};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(expected[i], result.counters[i]) << "counter " << i;
        EXPECT_EQ(1u, saved->bestResults.size());
        EXPECT_NEAR(50.5f, saved->totalTime, 0.001f);
    }
    window->Show(nullptr, false, true);

    // A faster player takes the record; a slower play keeps it.
    struct Play {
        const char16_t* name;
        float seconds;
        float best;
        const char16_t* holder;
    };
    const Play plays[] = {
        {u"Bob", 41.0f, 41.0f, u"Bob"}, {u"Ann", 45.0f, 41.0f, u"Bob"}, {u"Ann", 39.2f, 39.2f, u"Ann"}};
    for (const Play& play : plays) {
        Select(play.name);
        window->Show(&Won(0, 2, play.seconds), true, true);
        window->Show(nullptr, false, true);
        const auto list = ListOnDisk();
        ASSERT_TRUE(list->GetLevelTime(0, 2, best, holder));
        EXPECT_NEAR(play.best, best, 0.001f);
        EXPECT_EQ(std::u16string(play.holder), holder);
    }
    // Ann's profile: the best result keeps the fastest time, the latest the last play.
    const auto ann = OnDisk(*profiles->FindByName(u"Ann"));
    EXPECT_NEAR(39.2f, ann->bestResults[0].time, 0.001f);
    EXPECT_EQ(5u, ann->bestResults[0].counters[1]) << "the best result keeps the most treasures";
    EXPECT_EQ(0u, ann->lastResults[0].counters[1]);
    EXPECT_NEAR(50.5f + 45.0f + 39.2f, ann->totalTime, 0.01f);
}

TEST_F(LevelCompleteTest, TheScoreRisesWithTheNumbersAtFourThousandPointsASecondTimesTheMultiplier)
{
    // Difficulty 2: the 5000-point expert bonus is worth 15000 and counts at
    // 12000 points a second, so it takes 1.25 s.
    Corvalid::GameLogic& level = Won(0, 1, 10.0f, 2, 3, 0);
    level.levelInfo.referenceTime = 10.0f;
    level.geometry->treasureTotals[0] = level.geometry->treasureTotals[1] = level.geometry->treasureTotals[2] = 0;
    level.treasureInChests = 0;
    window->Show(&level, true, false);
    float started = -1.0f, finished = -1.0f;
    int32_t previous = 0;
    bool charged = false;
    for (int i = 0; i < 1000 && finished < 0.0f; ++i) {
        Step(0.01f);
        const int32_t score = level.scoreKeeper->runningScore;
        EXPECT_GE(score, previous) << "the score never goes down";
        EXPECT_EQ(uint32_t(score), Counted()) << "the score holds exactly what was counted";
        if (score > 0 && started < 0.0f)
            started = window->tallyTime;
        if (score > 0 && score < 15000)
            charged = charged || window->charging;
        if (score == 15000)
            finished = window->tallyTime;
        previous = score;
    }
    EXPECT_TRUE(charged) << "the charging sound runs while the bonus counts";
    ASSERT_GT(started, 0.0f);
    ASSERT_GT(finished, 0.0f);
    EXPECT_NEAR(1.25f, finished - started, 0.03f);
    EXPECT_EQ(GUILevelCompleteWindow::ExpertBonus,
              std::find(std::begin(window->counted), std::end(window->counted), 15000u) - std::begin(window->counted));
}

TEST_F(LevelCompleteTest, KeysCountAfterTheFirstSecondAndDoneFollowsTheTally)
{
    Corvalid::GameLogic& level = Won(0, 1, 10.0f, 1, 3, 0);
    level.levelInfo.referenceTime = 40.0f;
    window->Show(&level, true, true);
    // A key in the first second does nothing.
    Step(0.4f);
    PressKey();
    Step(0.4f);
    ReleaseKey();
    EXPECT_EQ(0, window->keyPressed);
    EXPECT_LT(window->tallyTime, 1.0f);
    EXPECT_EQ(0, level.scoreKeeper->runningScore);

    // Without a key the tally ends and the window waits.
    ASSERT_TRUE(RunTally());
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(0, window->done);
    const int32_t total = level.scoreKeeper->runningScore;
    EXPECT_EQ(6000 + 10000, total);

    // A key now: done on the first update 1.5 s after the tally (already past).
    PressKey();
    Step();
    ReleaseKey();
    EXPECT_EQ(1, window->done);
    EXPECT_EQ(total, level.scoreKeeper->runningScore);

    // Skipped: every count completes in the frame of the key, done 1.5 s later.
    window->Show(nullptr, false, true);
    Corvalid::GameLogic& next = Won(0, 1, 10.0f, 1, 3, 0);
    next.levelInfo.referenceTime = 40.0f;
    window->Show(&next, true, true);
    while (window->tallyTime <= 1.0f)
        Step();
    EXPECT_LT(next.scoreKeeper->runningScore, total);
    PressKey();
    Step();
    ReleaseKey();
    EXPECT_EQ(total, next.scoreKeeper->runningScore);
    int frames = 0;
    while (!window->done && frames < 100) {
        Step(0.1f);
        ++frames;
    }
    EXPECT_EQ(1, window->done);
    EXPECT_GT(window->afterTallyTime, 1.5f);
    EXPECT_LE(window->afterTallyTime, 1.5f + 0.25f) << "done on the first update after 1.5 s";
    EXPECT_GE(frames, 14);
}

} // namespace
} // namespace IngameTest
