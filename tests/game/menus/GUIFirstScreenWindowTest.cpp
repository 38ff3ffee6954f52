// The first screen: the logos one after another on black, the loading screen
// with its text, the quality detection behind it on a machine's first start,
// and its fade-out once its owner starts it. The logo sequence runs inside the
// constructor; a movie recorded meanwhile shows what was on screen.
#include "game/menus/GUIFirstScreenWindow.h"

#include "engine/core/Config.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/gui/GUIWindow.h"
#include "game/session/GraphicsQualityDetector.h"
#include "tests/game/menus/FirstScreenPictures.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/AviReadBack.h"
#include "tests/support/PngPicture.h"
#include "tools/contentkit/writers/JpegWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MenusTest {

using Corvalid::GUIFirstScreenWindow;

class FirstScreenTest : public MenusFixture {
protected:
    // Seconds on the platform's clock, exact to the millisecond.
    static float ClockNow() { return float(platform::TickCount()) / 1000.0f; }
    void Set(const std::string& name, const std::string& value) { engine->config->SetValue(name, value); }
};

TEST_F(FirstScreenTest, TheLogosComeOneAfterAnotherThenTheLoadingScreenStandsWithItsText)
{
    struct Case {
        const char* name;
        bool logos;
        bool portal;
        std::vector<std::string> shown;
        float seconds;
    };
    const Case cases[] = {
        {"game", true, false, {"studio", "game", "loading"}, 7.0f + 1.5f},
        {"game_with_portal", true, true, {"portal", "studio", "game", "loading"}, 10.5f + 1.5f},
        {"screensaver", false, true, {"loading"}, 1.5f},
    };
    // The pictures read once beforehand: the windows share them. Each frame
    // moves the clock on by 50 ms, so the clock measures the sequence's own
    // length in its frames, whatever the machine's pace.
    std::vector<VantorEngine::GUIWindow*> preloaded;
    for (const std::string& picture :
         {GUIFirstScreenWindow::LoadingScreenPicture, GUIFirstScreenWindow::PublisherLogoPicture,
          GUIFirstScreenWindow::MakerLogoPicture})
        preloaded.push_back(helper->CreateWindow(0, {0.0f, 0.0f}, {8.0f, 8.0f}, picture, "32bit", nullptr));
    int movie = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.portal) {
            ContentKit::Picture red(64, 64, 3);
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                    red.Set(x, y, ContentKit::Rgba{230, 20, 20, 255});
            ASSERT_TRUE(ContentKit::SaveJpeg(temp.File("data/textures/ui/loader/portal_logo.jpg"), red));
        }
        const size_t windowsBefore = helper->windowHandles.size();
        // The frames before ended any block asked in them.
        ASSERT_FALSE(engine->controls->AllKeysBlocked());
        std::unique_ptr<GUIFirstScreenWindow> screen;
        float took = 0.0f;
        {
            FrameClock clock;
            engine->config->SetCommandIdle("sc_start_movie_record", false);
            const float start = ClockNow();
            screen =
                std::make_unique<GUIFirstScreenWindow>(texts.get(), engine.get(), helper.get(), fonts.get(), c.logos);
            took = ClockNow() - start;
            // No key acts until every key is up.
            EXPECT_TRUE(engine->controls->AllKeysBlocked());
            // The frame that stays on screen while the game loads:
            // "Loading..." centred in white over the loading screen's water.
            ASSERT_EQ(platform::GraphicsResult::Ok,
                      platform::FrameReadBack::Read(*engine->renderSystem->device, frame, width, height));
            SaveScreen(std::string("first_screen_loading_") + c.name);
            EXPECT_GT(CountBright(330, 285, 470, 320), 40);
            EXPECT_EQ(CountBright(0, 400, 800, 600, 245), 0);
            const GUITest::Rgb water = At(20, 560);
            EXPECT_GT(water.b, water.r) << water;
            engine->config->SetCommandIdle("sc_stop_movie_record", false);
            GameFrame();
        }
        // The sequence's designed length and the one frame that shows the
        // loading text: nothing lingers. Its length in real time is a figure
        // of the start-up benchmark.
        EXPECT_GE(took, c.seconds);
        EXPECT_LE(took, c.seconds + 0.06f);

        // What the movie saw, in order, leaving out the dark frames between.
        char name[64];
        std::snprintf(name, sizeof name, "ScreenCaptures/movie%03d.avi", movie++);
        const TestSupport::AviMovie recorded = TestSupport::ReadAvi(temp.File(name));
        ASSERT_TRUE(recorded.valid) << recorded.error;
        std::vector<std::string> shown;
        // The brightest frame of each picture is left in the build folder.
        std::map<std::string, std::pair<long, std::vector<uint8_t>>> brightest;
        for (size_t i = 0; i < recorded.frames.size(); ++i) {
            std::vector<uint8_t> pixels = recorded.Decode(i);
            const std::string kind = FirstScreenPicture(pixels);
            if (kind.empty())
                continue;
            if (shown.empty() || shown.back() != kind)
                shown.push_back(kind);
            long sum = 0;
            for (size_t p = 0; p < pixels.size(); p += 97)
                sum += pixels[p];
            if (sum > brightest[kind].first)
                brightest[kind] = {sum, std::move(pixels)};
        }
        EXPECT_EQ(shown, c.shown);
        for (const auto& [kind, best] : brightest)
            TestSupport::SavePng(std::string("menus_first_screen_") + c.name + "_" + kind + ".png", best.second, 800,
                                 600);

        // Only the black root and the loading screen are left, the black no
        // longer seen.
        EXPECT_EQ(helper->windowHandles.size(), windowsBefore + 2);
        EXPECT_TRUE(screen->loadingWindow->IsShown());
        EXPECT_EQ(screen->root->size.x, 0.0f);
        // Detected on an earlier start: done at once, no fade running yet.
        EXPECT_TRUE(screen->done);
        EXPECT_EQ(screen->detector, nullptr);
        EXPECT_EQ(screen->fadeTime, -1.0f);

        screen.reset();
        EXPECT_EQ(helper->windowHandles.size(), windowsBefore);
    }
    for (VantorEngine::GUIWindow* window : preloaded)
        helper->DestroyWindow(window);
}

TEST_F(FirstScreenTest, OnceStartedTheFadeOutTakesTwoSecondsTheFirstThirdOpaque)
{
    std::unique_ptr<GUIFirstScreenWindow> screen;
    {
        FrameClock clock;
        screen = std::make_unique<GUIFirstScreenWindow>(texts.get(), engine.get(), helper.get(), fonts.get(), false);
    }
    // Nothing fades until the owner starts it.
    for (int i = 0; i < 3; ++i) {
        screen->Update();
        GameFrame();
    }
    EXPECT_TRUE(screen->loadingWindow->IsShown());
    EXPECT_TRUE(screen->done);
    const GUITest::Rgb opaque = At(20, 560);

    // Frames of 0.1 s each on the manual clock.
    StartManualFrames();
    auto step = [&] {
        platform::AdvanceManualClock(100000000ull);
        screen->Update();
        screen->Render();
        GameFrame();
    };
    screen->fadeTime = 0.0001f;
    step();
    EXPECT_FALSE(screen->done) << "cleared by the first update of the fade";
    step();
    // Still opaque a quarter of a second in.
    EXPECT_TRUE(GUITest::Near(opaque, At(20, 560), 6));
    int frames = 2;
    while (screen->loadingWindow->IsShown() && frames < 40) {
        step();
        ++frames;
    }
    platform::SetManualClock(false);
    EXPECT_FALSE(screen->loadingWindow->IsShown());
    // Gone at 2 s: the frame time counts from the frame after the start.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 21);
    EXPECT_FALSE(screen->done);
}

TEST_F(FirstScreenTest, OnTheFirstStartTheQualityIsDetectedBehindTheLoadingScreenAndItsPresetApplied)
{
    Set("r_graphics_auto_detected", "0");
    Set("r_graphics_quality", "7");
    std::unique_ptr<GUIFirstScreenWindow> screen;
    {
        FrameClock clock;
        screen = std::make_unique<GUIFirstScreenWindow>(texts.get(), engine.get(), helper.get(), fonts.get(), false);
    }
    ASSERT_NE(screen->detector, nullptr);
    EXPECT_FALSE(screen->done);

    // The detection's lines over the loading screen while it measures.
    screen->Update();
    screen->Render();
    GameFrame();
    SaveScreen("first_screen_detecting");
    for (int line : {307, 287, 267, 247})
        EXPECT_GT(CountBright(200, line, 600, line + 16), 10) << line;

    {
        FrameClock clock;
        for (int i = 0; i < 4000 && !screen->done; ++i) {
            ASSERT_FALSE(engine->controls->AllKeysBlocked());
            screen->Update();
            // No key may act while the measurement runs.
            EXPECT_TRUE(engine->controls->AllKeysBlocked());
            screen->Render();
            GameFrame();
        }
    }
    ASSERT_TRUE(screen->done);
    EXPECT_EQ(screen->detector, nullptr);
    EXPECT_EQ(engine->config->GetInt("r_graphics_auto_detected"), 1);
    const int quality = engine->config->GetInt("r_graphics_quality");
    EXPECT_GE(quality, 0);
    EXPECT_LE(quality, 2);
    // The chosen preset's values are in place (the low preset alone turns the
    // fish behind a level off).
    EXPECT_EQ(engine->config->GetInt("r_fish"), quality == 0 ? 0 : 1);
    // No fade yet: the owner starts it.
    EXPECT_TRUE(screen->loadingWindow->IsShown());
}

} // namespace MenusTest
