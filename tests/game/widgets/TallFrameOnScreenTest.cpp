// The windows that stand in the tall frame (settings, help, high scores,
// continue game, profiles, the screensaver's settings and the in-game menu),
// each opened as its owner opens it, full screen on desktops of 800 x 600,
// 1280 x 1024 and 1920 x 1080 (each on an X server of its own). On what the
// screen shows, the frame is whole: black all round it inside the picture,
// and its four rounded corners drawn. Its rim closes just above the window's
// title, with no empty band over it. Every screen is left as a picture.
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/ingame/GUIInGameWindow.h"
#include "game/menus/GUIContinueGameWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIScreensaverOptionsWindow.h"
#include "game/session/HighScores.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuWindow.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/PngPicture.h"

#include "platform/seam/ScreenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MenusTest {

using namespace Corvalid;
using GUITest::Rgb;

namespace {

// A window opened and shown whole (its fade done), and how it draws.
struct Opened {
    std::unique_ptr<GUIMenuWindow> window;
    std::function<void()> render;
};

template <class Window>
Opened Open(std::unique_ptr<Window> window)
{
    window->control->elapsed = 1.0f;
    Window* drawn = window.get();
    return {std::move(window), [drawn] { drawn->Render(); }};
}

// A screen's picture, rows from the top, and where the 800 x 600 interface
// lies on it: scaled to fit, its shape kept, centred.
struct Screen {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    double scale = 1.0;
    int left = 0, top = 0, right = 0, bottom = 0; // the interface's edge pixels

    void Place()
    {
        scale = std::min(width / 800.0, height / 600.0);
        const int w = int(std::lround(800 * scale)), h = int(std::lround(600 * scale));
        left = (width - w) / 2;
        top = (height - h) / 2;
        right = left + w - 1;
        bottom = top + h - 1;
    }
    Rgb At(int x, int y) const
    {
        const uint8_t* pixel = rgb.data() + (size_t(y) * width + size_t(x)) * 3;
        return {pixel[0], pixel[1], pixel[2]};
    }
    // Anything drawn over the black background.
    bool Drawn(int x, int y) const
    {
        const Rgb c = At(x, y);
        return std::max({c.r, c.g, c.b}) > 24;
    }
    // The titles' sand: light and warm, where the frame's water and rim and
    // the white body text are blue or neutral.
    bool Sand(int x, int y) const
    {
        const Rgb c = At(x, y);
        return c.r > 150 && c.g > 100 && c.r > c.b + 20;
    }
    // A screen row as a height in the interface (y up).
    double InterfaceY(int row) const { return 600.0 - (row - top + 0.5) / scale; }
};

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

} // namespace

class TallFrameOnScreenFixture : public MenusFixture {
protected:
    TallFrameOnScreenFixture(int screenWidth, int screenHeight)
        : expectedWidth(screenWidth), expectedHeight(screenHeight)
    {
        fullScreen = true;
    }

    void SetUp() override
    {
        // Outside CTest the program runs on whatever display is at hand.
        if (!std::getenv("SALTMERE_OWN_X_SERVER"))
            GTEST_SKIP() << "needs the X server of its screen size that CTest starts for it";
        MenusFixture::SetUp();
        if (!engine)
            return;
        // The owners' roots: empty windows at the screen's corner.
        parent = helper->CreateWindow(VantorEngine::GUIWindowFlags::Visible, VantorEngine::Vector2(0.0f, 0.0f),
                                      VantorEngine::Vector2(0.0f, 0.0f), "", "", nullptr);
        profiles = std::make_unique<ProfileManager>(temp.Path() + "/user\\Maker\\Product", engine->log,
                                                    engine->fileManager, engine->config, nullptr);
        profiles->activeProfile = profiles->SelectOrCreate(u"Marina");
        profiles->activeProfile->SetSavedGame(1, 2, 3, 12345, 60.0f);
        profiles->Save();
        highScores =
            std::make_unique<HighScores>(temp.Path() + "/user\\Maker\\Product", engine->log, engine->fileManager);
        engine->window->handle->Show();
        Pump();
        platform::TestSeam::InjectFocus(*engine->window->handle, true);
    }
    void TearDown() override
    {
        opened = Opened{};
        highScores.reset();
        profiles.reset();
        if (parent)
            helper->DestroyWindow(parent);
        MenusFixture::TearDown();
    }
    void BeforeEngine() override
    {
        if (opened.render)
            opened.render();
    }

    bool ReadScreen(Screen& screen) const
    {
        if (!platform::ScreenImage::Read(screen.rgb, screen.width, screen.height))
            return false;
        screen.Place();
        return true;
    }
    // Frames until the screen holds still showing what is drawn now: the same
    // picture twice in a row, drawn at the interface's middle or not as asked.
    // Bounded only against a hang.
    bool SettledScreen(Screen& screen, bool windowShown)
    {
        std::vector<uint8_t> before;
        for (int attempt = 0; attempt < 400; ++attempt) {
            GameFrame();
            if (!ReadScreen(screen))
                return false;
            const bool middle = screen.Drawn((screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2);
            if (middle == windowShown && screen.rgb == before)
                return true;
            before = screen.rgb;
        }
        return false;
    }
    void SaveScreen(const Screen& screen, const std::string& name) const
    {
        std::vector<uint8_t> bgra(size_t(screen.width) * screen.height * 4);
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x) {
                const Rgb c = screen.At(x, y);
                uint8_t* out = bgra.data() + (size_t(screen.height - 1 - y) * screen.width + size_t(x)) * 4;
                out[0] = uint8_t(c.b);
                out[1] = uint8_t(c.g);
                out[2] = uint8_t(c.r);
                out[3] = 255;
            }
        TestSupport::SavePng(name, bgra, uint32_t(screen.width), uint32_t(screen.height));
    }

    // Each window, shown on the screen alone, keeps its whole frame on the
    // screen and its rim just above its title.
    void EveryTallFrameIsWholeAndClosesAboveItsTitle()
    {
        int desktopWidth = 0, desktopHeight = 0;
        ASSERT_TRUE(platform::Window::GetDesktopSize(desktopWidth, desktopHeight));
        ASSERT_EQ(expectedWidth, desktopWidth);
        ASSERT_EQ(expectedHeight, desktopHeight);
        ASSERT_TRUE(engine->window->handle->IsFullScreen());

        const struct {
            const char* name;
            std::function<Opened()> open;
        } windows[] = {
            {"settings",
             [this] {
                 auto window = std::make_unique<GUIOptionsWindow>(engine.get(), helper.get(), fonts.get(), texts.get(),
                                                                  sounds.get(), profiles.get(), parent);
                 window->Show(true);
                 return Open(std::move(window));
             }},
            {"help",
             [this] {
                 auto window =
                     std::make_unique<GUIHelpWindow>(texts.get(), engine.get(), helper.get(), fonts.get(), parent);
                 window->Show(true);
                 window->pageFade->elapsed = 1.0f;
                 return Open(std::move(window));
             }},
            {"high_scores",
             [this] {
                 auto window = std::make_unique<GUIHighScoresWindow>(engine.get(), helper.get(), highScores.get(),
                                                                     parent, fonts.get(), texts.get());
                 window->Show(true, nullptr);
                 return Open(std::move(window));
             }},
            {"continue_game",
             [this] {
                 auto window = std::make_unique<GUIContinueGameWindow>(engine.get(), helper.get(), fonts.get(),
                                                                       texts.get(), profiles.get(), parent);
                 window->Show(true);
                 return Open(std::move(window));
             }},
            {"profiles",
             [this] {
                 auto window = std::make_unique<GUIProfilesWindow>(engine.get(), helper.get(), fonts.get(), texts.get(),
                                                                   profiles.get(), parent);
                 window->Show(true);
                 return Open(std::move(window));
             }},
            {"screensaver_settings",
             [this] {
                 auto window = std::make_unique<GUIScreensaverOptionsWindow>(
                     parent, texts.get(), engine.get(), helper.get(), fonts.get(), profiles.get(), nullptr);
                 window->Show(true);
                 return Open(std::move(window));
             }},
            {"game_menu",
             [this] {
                 auto window = std::make_unique<GUIInGameWindow>(engine.get(), helper.get(), fonts.get(), texts.get(),
                                                                 sounds.get(), profiles.get(), parent);
                 window->Show(true);
                 return Open(std::move(window));
             }},
        };
        const std::string size = std::to_string(expectedWidth) + "x" + std::to_string(expectedHeight);
        for (const auto& entry : windows) {
            SCOPED_TRACE(entry.name);
            Screen screen;
            opened = Opened{};
            ASSERT_TRUE(SettledScreen(screen, false)) << "the screen did not clear";
            opened = entry.open();
            ASSERT_TRUE(SettledScreen(screen, true)) << "the window did not show";
            SaveScreen(screen, "tall_frame_" + size + "_" + entry.name + ".png");

            Box frame;
            for (int y = 0; y < screen.height; ++y)
                for (int x = 0; x < screen.width; ++x)
                    if (screen.Drawn(x, y)) {
                        frame.left = std::min(frame.left, x);
                        frame.right = std::max(frame.right, x);
                        frame.top = std::min(frame.top, y);
                        frame.bottom = std::max(frame.bottom, y);
                    }
            ASSERT_FALSE(frame.Empty());
            // Black between the frame and each edge of the picture.
            EXPECT_GT(frame.left, screen.left);
            EXPECT_LT(frame.right, screen.right);
            EXPECT_GT(frame.top, screen.top) << "the frame runs off the top";
            EXPECT_LT(frame.bottom, screen.bottom);
            // Each corner is rounded off: from the corner of the frame's box
            // inwards, black comes before the frame. Where the screen's edge
            // cut the frame, its straight side would reach the box's corner.
            const struct {
                const char* corner;
                int x, y, dx, dy;
            } corners[] = {{"top left", frame.left, frame.top, 1, 1},
                           {"top right", frame.right, frame.top, -1, 1},
                           {"bottom left", frame.left, frame.bottom, 1, -1},
                           {"bottom right", frame.right, frame.bottom, -1, -1}};
            for (const auto& c : corners) {
                SCOPED_TRACE(c.corner);
                int step = 0;
                while (step < 100 && !screen.Drawn(c.x + step * c.dx, c.y + step * c.dy))
                    ++step;
                EXPECT_GE(step, 2);
                EXPECT_LT(step, 100);
            }

            // The title is the highest sand on the window.
            int titleTop = -1;
            for (int y = frame.top; y <= frame.bottom && titleTop < 0; ++y) {
                int sand = 0;
                for (int x = frame.left; x <= frame.right; ++x)
                    sand += screen.Sand(x, y) ? 1 : 0;
                if (sand >= 2)
                    titleTop = y;
            }
            ASSERT_GE(titleTop, 0) << "no title";
            const double above = screen.InterfaceY(frame.top) - screen.InterfaceY(titleTop);
            // Clear of the 6-unit rim, and no empty band over the title.
            EXPECT_GE(above, 8.0) << "units from the title's top to the frame's top";
            EXPECT_LE(above, 48.0) << "units from the title's top to the frame's top";
        }
        opened = Opened{};
    }

    int expectedWidth, expectedHeight;
    VantorEngine::GUIWindow* parent = nullptr;
    std::unique_ptr<ProfileManager> profiles;
    std::unique_ptr<HighScores> highScores;
    Opened opened;
};

class TallFrameAt800x600Test : public TallFrameOnScreenFixture {
protected:
    TallFrameAt800x600Test() : TallFrameOnScreenFixture(800, 600) {}
};
class TallFrameAt1280x1024Test : public TallFrameOnScreenFixture {
protected:
    TallFrameAt1280x1024Test() : TallFrameOnScreenFixture(1280, 1024) {}
};
class TallFrameAt1920x1080Test : public TallFrameOnScreenFixture {
protected:
    TallFrameAt1920x1080Test() : TallFrameOnScreenFixture(1920, 1080) {}
};

TEST_F(TallFrameAt800x600Test, EveryWindowsFrameIsWholeAndClosesAboveItsTitle)
{
    EveryTallFrameIsWholeAndClosesAboveItsTitle();
}

TEST_F(TallFrameAt1280x1024Test, EveryWindowsFrameIsWholeAndClosesAboveItsTitle)
{
    EveryTallFrameIsWholeAndClosesAboveItsTitle();
}

TEST_F(TallFrameAt1920x1080Test, EveryWindowsFrameIsWholeAndClosesAboveItsTitle)
{
    EveryTallFrameIsWholeAndClosesAboveItsTitle();
}

} // namespace MenusTest
