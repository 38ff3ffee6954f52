// What the player sees of the end-of-level windows, read back from a real
// frame with the data set's fonts, models and pictures: the veil over the
// level, the titles and lines, the turning treasures, the heart and the
// game-complete picture. The frames are left as PNG files in the build
// folder.
#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/GUILevelCompleteWindow.h"
#include "game/ingame/GUIStageCompleteWindow.h"

#include "game/playfield/GameGeometry.h"
#include "gametools/ScoreKeeper.h"
#include "tests/game/ingame/ResultsFixture.h"

#include <gtest/gtest.h>

namespace IngameTest {
namespace {

// Each test brings one end-of-level window to the end of its tally and then measures the drawn
// frame. The fixture supplies the engine and a level in a won state, Step advances the window on
// the manual clock, and the colour tests are counted over rectangles where a line or model should
// be. Only steps with draw set go through Frame, so a measurement has to follow a drawn step.
class ResultsScreensTest : public ResultsFixture {
protected:
    // Real fonts are needed here: the fixture's other fonts have no glyphs, so every count of text
    // pixels would come out empty. The base constructor has started the engine by the time Set is
    // called.
    ResultsScreensTest() : ResultsFixture(true)
    {
        Set("r_particles", "0");
        Set("r_caustic", "0");
    }

    // Pixels of a rectangle in GUI units (origin bottom-left) that pass a test.
    template <typename Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const
    {
        // GUI rows count up from the bottom and picture rows down from the top, hence 599 - y: GUI
        // row 0 is picture row 599. The upper bounds x1 and y1 are left out.
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += test(At(uint32_t(x), uint32_t(599 - y))) ? 1 : 0;
        return count;
    }
    // The faces of the fonts are light, tinted white; the values are golden.
    static bool White(const SceneryTest::Rgb& c) { return c.r + c.g + c.b > 560; }
    // The plain sum of the channels, 0 to 765 for 8-bit colours, good only for comparing two
    // means.
    static int Brightness(const SceneryTest::Rgb& c) { return c.r + c.g + c.b; }
    SceneryTest::Rgb MeanGui(int x0, int y0, int x1, int y1) const
    {
        // The vertical bounds swap when the axis is flipped: GUI 300 to 400 becomes picture rows
        // 200 to 300.
        return Mean(uint32_t(x0), uint32_t(600 - y1), uint32_t(x1), uint32_t(600 - y0));
    }
};

TEST_F(ResultsScreensTest, TheLevelCompleteTallyDarkensTheLevelAndShowsItsLinesAndTreasures)
{
    // The window is a local of the test, so it is destroyed before the fixture releases the texts,
    // fonts and sounds it was given.
    Corvalid::GUILevelCompleteWindow window(texts.get(), engine.get(), helper.get(), fonts.get(), sounds.get(),
                                            profiles.get(), nullptr);
    // Won at 20 seconds against a reference time of 40, with the score starting at 0. The treasure
    // totals 2 + 3 + 1 add up to the 6 in treasureInChests.
    Corvalid::GameLogic& level = Won(0, 1, 20.0f, 1, 3, 0);
    level.levelInfo.referenceTime = 40.0f;
    level.geometry->treasureTotals[0] = 2;
    level.geometry->treasureTotals[1] = 3;
    level.geometry->treasureTotals[2] = 1;
    level.treasureInChests = 6;
    auto update = [&] { window.Update(); };
    auto render = [&] { window.Render(); };
    // Drawn before Show, these frames give the brightness that the veil is compared with.
    for (int i = 0; i < 3; ++i)
        Step(update, render, 0.05f, true);
    const SceneryTest::Rgb before = MeanGui(0, 0, 800, 600);
    SavePicture("results_level_before");

    window.Show(&level, true, true);
    // At most 300 steps of 0.05, or 15 seconds of game time. The draw flag is worked out before
    // each step, so the long tally runs undrawn and only its end is rendered.
    for (int i = 0; i < 300 && window.afterTallyTime <= 2.0f; ++i)
        Step(update, render, 0.05f, window.afterTallyTime > 1.8f);
    ASSERT_GT(window.afterTallyTime, 1.5f);
    SavePicture("results_level_complete");
    for (int i = 0; i < 2; ++i) {
        // Six steps move the clock on by 0.3 seconds and only the last is drawn, so the two
        // pictures catch the treasures at different moments.
        for (int k = 0; k < 6; ++k)
            Step(update, render, 0.05f, k == 5);
        SavePicture("results_level_complete_" + std::to_string(i));
    }
    const SceneryTest::Rgb after = MeanGui(0, 0, 800, 600);
    EXPECT_LT(Brightness(after), Brightness(before)) << "the veil darkens the level";

    // The title at 485 above the upper panel (13), the time lines at 450 and 427.
    EXPECT_GT(Count(250, 498, 550, 530, White), 100) << "the title";
    EXPECT_GT(Count(100, 463, 340, 480, White), 50) << "your time";
    EXPECT_GT(Count(435, 463, 700, 480, White), 50) << "the best time";
    EXPECT_GT(Count(200, 410, 600, 430, White), 50) << "the time bonus";
    EXPECT_GT(Count(200, 260, 600, 285, White), 50) << "the treasure bonus";
    EXPECT_GT(Count(200, 200, 600, 232, White), 50) << "the expert bonus";
    auto golden = [](const SceneryTest::Rgb& c) { return c.r > 180 && c.g > 150 && c.r > c.b + 70; };
    EXPECT_GT(Count(300, 78, 500, 98, golden), 50) << "press any key";

    // The treasures turn around (250 + 150 i, 320) of the middle panel:
    // silver, gold, gems.
    auto gold = [](const SceneryTest::Rgb& c) { return c.r > 120 && c.r > c.b + 60 && c.g > c.b + 20; };
    // Gold needs red more than 60 above blue and silver less than 45 apart, so no pixel counts as
    // both.
    auto silver = [](const SceneryTest::Rgb& c) { return c.r > 90 && std::abs(c.r - c.b) < 45 && c.g > 90; };
    // Any strong hue passes, gold included, so the rectangle is what singles out the gems.
    auto gem = [](const SceneryTest::Rgb& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 70; };
    EXPECT_GT(Count(370, 300, 420, 345, gold), 40) << "the gold coin";
    EXPECT_GT(Count(220, 300, 270, 345, silver), 40) << "the silver coin";
    EXPECT_GT(Count(510, 300, 580, 345, gem), 40) << "the gems";
}

TEST_F(ResultsScreensTest, TheStageCompleteTallyShowsTheHeartAndItsLines)
{
    Corvalid::GUIStageCompleteWindow window(texts.get(), engine.get(), helper.get(), fonts.get(), sounds.get(),
                                            profiles.get(), levels.get(), nullptr);
    Corvalid::GameLogic& level = Won(0, 4, 20.0f);
    const uint32_t counters[6] = {0, 0, 10, 10, 0, 0};
    // All five levels of stage 0 get a result of 50 seconds in the active profile before the
    // window is shown.
    for (int32_t l = 0; l < 5; ++l)
        player->UpdateLastResult(0, l, 50.0f, counters);
    window.Show(true, level.scoreKeeper, 0, 3, false);
    auto update = [&] { window.Update(); };
    auto render = [&] { window.Render(); };
    // The limit is 200 seconds of game time; the assertion below fails if the tally has not
    // finished by then.
    for (int i = 0; i < 4000 && window.afterTallyTime <= 2.5f; ++i)
        Step(update, render, 0.05f, window.afterTallyTime > 2.3f);
    ASSERT_GT(window.afterTallyTime, 2.3f);
    SavePicture("results_stage_complete");
    EXPECT_GT(Count(250, 498, 550, 530, White), 100) << "the title";
    EXPECT_GT(Count(200, 410, 600, 430, White), 50) << "the time bonus";
    EXPECT_GT(Count(200, 255, 600, 280, White), 50) << "the lives bonus";
    // Red must lead green by more than 60, which keeps a golden pixel such as 200, 150, 80 out.
    auto red = [](const SceneryTest::Rgb& c) { return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 40; };
    EXPECT_GT(Count(355, 295, 415, 355, red), 60) << "the heart";
    EXPECT_GT(Count(413, 311, 460, 340, White), 10) << "X2 beside the heart";
}

TEST_F(ResultsScreensTest, TheGameCompletePictureFadesInUnderTheTypedCongratulations)
{
    Corvalid::GUIGameCompleteWindow window(texts.get(), engine.get(), helper.get(), fonts.get(), sounds.get(),
                                           profiles.get(), nullptr);
    Won(1, 4, 20.0f);
    // 3725.9 seconds is 1 hour, 2 minutes and 5.9 seconds.
    player->totalTime = 3725.9f;
    window.LoadBackground(true);
    window.Show(true);
    auto update = [&] { window.Update(); };
    auto render = [&] { window.Render(); };
    // One drawn step right after Show, to have the picture's colour near the start of its fade.
    Step(update, render, 0.05f, true);
    const SceneryTest::Rgb start = MeanGui(0, 300, 800, 400);
    for (int i = 0; i < 600 && window.afterTallyTime <= 2.5f; ++i)
        Step(update, render, 0.05f, window.afterTallyTime > 2.3f);
    ASSERT_GT(window.afterTallyTime, 2.3f);
    SavePicture("results_game_complete");
    const SceneryTest::Rgb water = MeanGui(0, 300, 800, 400);
    EXPECT_GT(water.b, start.b + 30) << "the blue water of the picture";
    EXPECT_GT(water.b, water.r);
    auto sand = [](const SceneryTest::Rgb& c) { return c.r > 120 && c.r > c.b + 30; };
    // The strip holds 800 x 50 = 40000 pixels, so more than an eighth must look like sand.
    EXPECT_GT(Count(0, 0, 800, 50, sand), 5000) << "the sand at the bottom";
    EXPECT_GT(Count(250, 498, 550, 530, White), 100) << "the title";
    EXPECT_GT(Count(150, 440, 650, 470, White), 100) << "the typed lines";
    EXPECT_GT(Count(200, 250, 600, 275, White), 50) << "the total time";

    // Released, the picture is plain white under the veil's colour no more.
    window.Show(false);
    // The background goes only after the window is hidden, the reverse of the order at the start.
    window.LoadBackground(false);
    Step(update, render, 0.05f, true);
    EXPECT_LT(MeanGui(0, 300, 800, 400).b, water.b);
}

} // namespace
} // namespace IngameTest
