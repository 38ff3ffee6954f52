// The game-complete window: the profile marked as having completed the
// game, the collection percentages over its best results, the lines for the
// first profile to complete, and keys that first end the tally and only
// later close the window.
#include "game/ingame/GUIGameCompleteWindow.h"

#include "game/ingame/TallyPainter.h"
#include "tests/game/ingame/ResultsFixture.h"

#include <gtest/gtest.h>

namespace IngameTest {
namespace {

using Corvalid::GUIGameCompleteWindow;
using Corvalid::TallyPainter;

// Runs the window frame by frame against the fixture's profiles, without the real game loop. Each
// simulated frame hands the window's Update and Render to the fixture's own Step, so a test sets
// up the profile, opens the window with Show, steps time and then reads the window's fields
// directly. The window holds plain pointers to objects the fixture owns, so the destructor drops
// it before the base class tears those down.
class GameCompleteTest : public ResultsFixture {
protected:
    GameCompleteTest()
    {
        window = std::make_unique<GUIGameCompleteWindow>(texts.get(), engine.get(), helper.get(), fonts.get(),
                                                         sounds.get(), profiles.get(), nullptr);
    }
    ~GameCompleteTest() override { window.reset(); }

    void Step(float frameTime = 0.05f)
    {
        ResultsFixture::Step([this] { window->Update(); }, [this] { window->Render(); }, frameTime);
    }
    // Best results of levels, each with the six counters.
    void Best(Corvalid::Profile& profile, const std::vector<std::array<uint32_t, 6>>& levels)
    {
        // Old results go first, so a case never adds to the counters of the case before it.
        profile.bestResults.clear();
        int32_t level = 0;
        for (const auto& counters : levels) {
            Corvalid::LevelResult result;
            // Five levels make a stage: the seventh entry, index 6, becomes stage 1, level 1.
            result.stage = level / 5;
            result.level = level % 5;
            result.time = 30.0f;
            std::copy(counters.begin(), counters.end(), result.counters);
            profile.bestResults.push_back(result);
            ++level;
        }
    }

    std::unique_ptr<GUIGameCompleteWindow> window;
};

TEST_F(GameCompleteTest, PercentagesArePlainRatiosTruncatedAndLimitedTo100)
{
    struct Case {
        const char* name;
        std::vector<std::array<uint32_t, 6>> levels;
        // Expected percentages come from sums over the levels, not from an average of each level's
        // ratio. In the first case blocks are 299 of 300, or 99.67, cut to 99. Nothing out of
        // nothing gives 0, yet one caught out of none gives 100.
        uint32_t treasures, blocks, jewels;
    };
    // Counters: treasures (total, collected), blocks (total, destroyed), jewels (total, caught).
    const Case cases[] = {
        // 99 of 100 is 99 %, not 100 %.
        {"one short of a hundred", {{60, 59, 200, 199, 10, 10}, {40, 40, 100, 100, 0, 0}}, 99, 99, 100},
        {"nothing to collect", {{0, 0, 10, 5, 0, 0}}, 0, 50, 0},
        {"a third", {{3, 1, 3, 2, 3, 0}}, 33, 66, 0},
        {"more than there was", {{2, 3, 1, 1, 0, 1}}, 100, 100, 100},
        {"no level completed", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Best(*player, c.levels);
        window->Show(true);
        EXPECT_EQ(c.treasures, window->treasurePercent);
        EXPECT_EQ(c.blocks, window->blockPercent);
        EXPECT_EQ(c.jewels, window->jewelPercent);
        // Closed after each case because Show(true) on an open window changes nothing, and the
        // next case would read stale percentages.
        window->Show(false);
    }
}

TEST_F(GameCompleteTest, OpeningMarksTheProfileAndOnlyTheFirstToCompleteSeesTheScreensaverLines)
{
    player->difficulty = 2;
    window->Show(true);
    EXPECT_EQ(1, window->firstToComplete);
    EXPECT_EQ(1, player->gameCompleted);
    EXPECT_EQ(1, OnDisk(*player)->gameCompleted);
    // The profile is already marked as completed here, so working the flag out again would give 0;
    // staying at 1 shows the second call was ignored.
    window->Show(true);
    EXPECT_EQ(1, window->firstToComplete) << "opening an open window changes nothing";
    window->Show(false);

    // Bob has not completed the game himself, so the 0 expected below can only come from the other
    // profile's completion.
    Corvalid::Profile* bob = Select(u"Bob");
    EXPECT_EQ(0, bob->gameCompleted);
    window->Show(true);
    EXPECT_EQ(0, window->firstToComplete);
    EXPECT_EQ(1, OnDisk(*bob)->gameCompleted);
}

TEST_F(GameCompleteTest, AKeyFirstEndsTheTallyAndOnlyOneFrom3Point2SecondsAfterItCloses)
{
    player->totalTime = 3725.9f;
    window->Show(true);
    Step(0.3f);
    PressKey();
    Step(0.1f);
    ReleaseKey();
    EXPECT_LT(window->tallyTime, 1.0f) << "keys in the first half second do nothing";
    Step(0.2f);
    PressKey();
    Step(0.05f);
    ReleaseKey();
    EXPECT_GT(window->afterTallyTime, 0.0f) << "the key ends the tally";
    EXPECT_EQ(0, window->done);
    // With steps of 0.05 this stops just past 3.0, and the step with the key down ends near 3.1,
    // still short of the 3.2 limit.
    while (window->afterTallyTime <= 3.0f)
        Step();
    PressKey();
    Step();
    ReleaseKey();
    EXPECT_EQ(0, window->done) << "too early after the tally";
    while (window->afterTallyTime <= 3.2f)
        Step();
    // Another 1.5 seconds pass with no key down, so time alone must not close the window.
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(0, window->done) << "done needs a key";
    PressKey();
    Step();
    ReleaseKey();
    EXPECT_EQ(1, window->done);
}

TEST(TallyPainterTest, TimesAndCountUpSteps)
{
    EXPECT_EQ(u"1:05", TallyPainter::FormatTime(65.9f));
    EXPECT_EQ(u"0:00", TallyPainter::FormatTime(0.0f));
    EXPECT_EQ(u"12:00", TallyPainter::FormatTime(720.2f));
    // Hours come with a leading space and do not wrap at a day: 100000 seconds is 27 hours, 46
    // minutes and 40 seconds. Fractions are cut, so 59.99 stays at 59.
    EXPECT_EQ(u" 1:02:05", TallyPainter::FormatHours(3725.9f));
    EXPECT_EQ(u" 0:00:59", TallyPainter::FormatHours(59.99f));
    EXPECT_EQ(u" 27:46:40", TallyPainter::FormatHours(100000.0f));

    // CountUp changes both arguments in place: the amount goes in as the total and comes out as
    // the part shown, the time comes out as what is left. Counting 1000 at 4000 a second takes
    // 0.25, so 1.0 leaves 0.75. False means either finished or not yet begun, as the negative time
    // shows.
    struct Case {
        uint32_t amount;
        float time, rate;
        uint32_t shown;
        float left;
        bool charging;
    };
    const Case cases[] = {
        {1000, 0.1f, 4000.0f, 400, 0.0f, true},      // part way: the time is used up
        {1000, 1.0f, 4000.0f, 1000, 0.75f, false},   // complete: the rest is left over
        {0, 1.0f, 4000.0f, 0, 1.0f, false},          // nothing to count takes no time
        {1000, -0.1f, 4000.0f, 0, -0.1f, false},     // not reached yet
        {15000, 1.25f, 12000.0f, 15000, 0.0f, false} // exactly in time
    };
    for (const Case& c : cases) {
        // Copies, so that the failure messages still give the case's original input.
        uint32_t amount = c.amount;
        float time = c.time;
        EXPECT_EQ(c.charging, TallyPainter::CountUp(amount, time, c.rate)) << c.amount << " in " << c.time;
        EXPECT_EQ(c.shown, amount) << c.amount << " in " << c.time;
        EXPECT_NEAR(c.left, time, 1e-4f) << c.amount << " in " << c.time;
    }
}

} // namespace
} // namespace IngameTest
