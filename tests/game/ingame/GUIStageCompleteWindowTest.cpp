// The stage-complete window: the stage time recorded against the best stage
// time, and its tally of the time, lives, treasure-hunter and expert
// bonuses counted into the score, over the profile's latest results of the
// stage's levels (stage 0 of the data set, its ace time the sum of its
// levels' reference times).
#include "game/ingame/GUIStageCompleteWindow.h"

#include "gametools/ScoreKeeper.h"
#include "tests/game/ingame/ResultsFixture.h"

#include <gtest/gtest.h>

namespace IngameTest {
namespace {

using Corvalid::GUIStageCompleteWindow;

// A level's score keeper as the level in play registers it.
std::unique_ptr<GameTools::ScoreKeeper> Keeper(int32_t difficulty, int32_t score)
{
    auto keeper = std::make_unique<GameTools::ScoreKeeper>(score);
    for (int32_t id = 0; id < 3; ++id)
        keeper->RegisterMultiplier(id, GameTools::DifficultyMultipliers[id]);
    for (int32_t event = 0; event < GameTools::ScoreEventCount; ++event)
        keeper->RegisterPoints(static_cast<GameTools::ScoreEvent>(event), GameTools::ScoreEventPoints[event]);
    keeper->SelectMultiplier(difficulty);
    return keeper;
}

class StageCompleteTest : public ResultsFixture {
protected:
    StageCompleteTest()
    {
        window = std::make_unique<GUIStageCompleteWindow>(texts.get(), engine.get(), helper.get(), fonts.get(),
                                                          sounds.get(), profiles.get(), levels.get(), nullptr);
    }
    ~StageCompleteTest() override { window.reset(); }

    void Step(float frameTime = 0.05f)
    {
        ResultsFixture::Step([this] { window->Update(); }, [this] { window->Render(); }, frameTime);
    }
    bool RunTally()
    {
        for (int i = 0; i < 4000 && window->afterTallyTime <= 0.0f; ++i)
            Step();
        return window->afterTallyTime > 0.0f;
    }
    // The latest results of the stage's levels: each time, and the
    // treasures in its chests and collected.
    void Played(Corvalid::Profile& profile, float seconds, uint32_t inChests, uint32_t collected)
    {
        profile.lastResults.clear();
        const int32_t count = levels->GetLevelCount(0);
        for (int32_t level = 0; level < count; ++level) {
            const uint32_t counters[6] = {level == 0 ? inChests : 0, level == 0 ? collected : 0, 10, 10, 0, 0};
            profile.UpdateLastResult(0, level, seconds / float(count), counters);
        }
    }

    std::unique_ptr<GUIStageCompleteWindow> window;
};

TEST_F(StageCompleteTest, TheStageTallyPaysTimeLivesTreasureHunterAndExpert)
{
    struct Case {
        const char* name;
        float stageSeconds;
        uint32_t inChests, collected;
        int32_t lives;
        uint32_t timeBonus, livesBonus, hunter, expert;
    };
    // Multiplier 2: time 200 a second under the ace time, 4000 a life beyond the
    // first, hunter 20000, expert 60000.
    const float ace = float(levels->GetStageReferenceTime(0));
    const Case cases[] = {
        {"a stage without treasure", ace - 55.0f, 0, 0, 3, 55 * 200, 2 * 4000, 20000, 60000},
        {"every treasure", ace - 5.0f, 12, 12, 2, 5 * 200, 4000, 20000, 60000},
        {"one treasure missed, one life left", ace - 55.0f, 12, 11, 1, 55 * 200, 0, 0, 0},
        {"slower than the ace", ace + 95.0f, 12, 12, 4, 0, 3 * 4000, 20000, 0},
    };
    for (bool skip : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (skip ? ", skipped" : ", counted up"));
            Played(*player, c.stageSeconds, c.inChests, c.collected);
            auto keeper = Keeper(1, 500);
            window->Show(true, keeper.get(), 0, c.lives, false);
            ASSERT_TRUE(window->root->IsShown());
            if (skip) {
                while (window->tallyTime <= 1.0f)
                    Step();
                PressKey();
                Step();
                ReleaseKey();
            }
            ASSERT_TRUE(RunTally());
            EXPECT_EQ(c.timeBonus, window->counted[GUIStageCompleteWindow::TimeBonus]);
            EXPECT_EQ(c.livesBonus, window->counted[GUIStageCompleteWindow::LivesBonus]);
            EXPECT_EQ(c.hunter, window->counted[GUIStageCompleteWindow::TreasureHunterBonus]);
            EXPECT_EQ(c.expert, window->counted[GUIStageCompleteWindow::ExpertBonus]);
            EXPECT_EQ(int32_t(500 + c.timeBonus + c.livesBonus + c.hunter + c.expert), keeper->runningScore);
            EXPECT_TRUE(window->lifeModel->IsShown());
            EXPECT_EQ(c.lives, window->lives) << "the lives are not taken away";
            window->Show(false, nullptr, 0, 0, true);
        }
}

TEST_F(StageCompleteTest, TheStageTimeIsRecordedWithItsHolderAndDoneFollowsTwoSecondsAfterTheTally)
{
    Played(*player, 280.0f, 0, 0);
    auto keeper = Keeper(0, 0);
    window->Show(true, keeper.get(), 0, 2, true);
    float best = 0.0f;
    std::u16string holder;
    ASSERT_TRUE(ListOnDisk()->GetStageTime(0, best, holder));
    EXPECT_NEAR(280.0f, best, 0.01f);
    EXPECT_EQ(u"Ann", holder);

    while (window->tallyTime <= 1.0f)
        Step();
    PressKey();
    Step();
    ReleaseKey();
    EXPECT_GT(window->afterTallyTime, 0.0f);
    int frames = 0;
    while (!window->done && frames++ < 100)
        Step(0.1f);
    EXPECT_EQ(1, window->done);
    EXPECT_GT(window->afterTallyTime, 2.0f);
    EXPECT_LE(window->afterTallyTime, 2.25f);
    window->Show(false, nullptr, 0, 0, true);

    // A slower stage keeps the record; replaying a level changes the stage
    // time of the next completion.
    Corvalid::Profile* bob = Select(u"Bob");
    Played(*bob, 290.0f, 0, 0);
    window->Show(true, keeper.get(), 0, 2, true);
    window->Show(false, nullptr, 0, 0, true);
    const uint32_t counters[6] = {0, 0, 10, 10, 0, 0};
    bob->UpdateLastResult(0, 2, 20.0f, counters);
    const float replayed = 290.0f - 290.0f / float(levels->GetLevelCount(0)) + 20.0f;
    EXPECT_NEAR(replayed, bob->GetStageTime(0), 0.01f);
    window->Show(true, keeper.get(), 0, 2, true);
    ASSERT_TRUE(ListOnDisk()->GetStageTime(0, best, holder));
    EXPECT_NEAR(replayed, best, 0.01f);
    EXPECT_EQ(u"Bob", holder);
}

} // namespace
} // namespace IngameTest
