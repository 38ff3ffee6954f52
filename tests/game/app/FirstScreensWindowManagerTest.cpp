// The game asked to end while its first screens run, as a user or a session
// does: the real game runs windowed on an X server of the test's own with
// openbox managing its window. The game holds itself still at the moment the
// test names (SALTMERE_STOP_AT: a logo at its full brightness, the opaque
// loading screen, the graphics check's notice, a step of its loading), so
// that no moment depends on how fast the machine draws; the test reads the
// screen from the window's pixels, asks the game to end (SIGTERM, or its
// window asked to close as the window manager's close button does) and lets
// it go. It ends with 0 and its settings saved, without showing any screen
// that comes after the one it was asked on: the logos, the loading screen,
// the loading and the graphics check each give way to the end at once. How
// long the end took is printed.
#include "gametools/RegistryAccess.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PngPicture.h"
#include "tests/support/ProcessStat.h"
#include "tests/support/ScopedEnvironment.h"

#include "platform/folders/Folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace {

// The height of the window's client area, which the 800 x 600 interface
// fills.
constexpr int WindowHeight = 600;

// The first screens in the order they come.
enum class Screen {
    None,        // black, or nothing of ours yet
    StudioLogo,  // the first logo
    GameLogo,    // the second logo
    Loading,     // the loading screen fading in
    LoadingText, // the loading screen with its text, while the game loads
    Check,       // the graphics check's notice over the loading screen
};

const char* NameOf(Screen screen)
{
    switch (screen) {
    case Screen::StudioLogo:
        return "the first logo";
    case Screen::GameLogo:
        return "the second logo";
    case Screen::Loading:
        return "the loading screen";
    case Screen::LoadingText:
        return "the loading screen's text";
    case Screen::Check:
        return "the graphics check";
    default:
        return "nothing";
    }
}

// An area of the interface (units from its bottom-left corner, y up) and how
// bright its brightest colour channel must be for the area to count as lit.
struct ScreenArea {
    int left, bottom, right, top;
    int lit;
};
// The loading screen's title, high above anything of the logos.
const ScreenArea LoadingTitle{100, 470, 700, 510, 20};
// The top of the studio's ring, above the middle of the first logo.
const ScreenArea StudioRing{360, 445, 440, 470, 60};
// The game's name begins at the left edge of the second logo.
const ScreenArea GameName{0, 330, 100, 410, 60};
// The white "Loading..." in the middle of the loading screen's dark box.
const ScreenArea LoadingWord{350, 292, 450, 308, 200};
// The graphics check's lowest line of white text, below where the loading
// text stands.
const ScreenArea CheckLine{250, 249, 550, 260, 200};

struct Moment {
    const char* name;
    // Where the game holds itself.
    const char* stopAt;
    // The screen that is up when the game is asked to end.
    Screen screen;
    // Asked by closing its window rather than by SIGTERM.
    bool closeWindow;
    // The game's first start on this machine: the graphics check runs.
    bool firstStart;
};

const Moment Moments[] = {
    {"SigtermDuringTheFirstLogo", "studio-logo", Screen::StudioLogo, false, false},
    {"SigtermDuringTheSecondLogo", "game-logo", Screen::GameLogo, false, false},
    {"SigtermDuringTheLoadingScreen", "loading-screen", Screen::Loading, false, false},
    {"SigtermDuringTheLoading", "loading-main-menu", Screen::LoadingText, false, false},
    {"SigtermDuringTheGraphicsCheck", "graphics-check", Screen::Check, false, true},
    {"WindowClosedDuringTheFirstLogo", "studio-logo", Screen::StudioLogo, true, false},
    {"WindowClosedDuringTheSecondLogo", "game-logo", Screen::GameLogo, true, false},
    {"WindowClosedDuringTheLoading", "loading-profiles", Screen::LoadingText, true, false},
};

void PrintTo(const Moment& moment, std::ostream* out)
{
    *out << moment.name;
}

class FirstScreensWindowManagerTest : public TestSupport::GameWindowFixture,
                                      public ::testing::WithParamInterface<Moment> {
protected:
    // Starts the game windowed, to hold itself at the point, and waits for
    // its window.
    void StartGame(bool firstStart, const char* stopAt)
    {
        temp.Write(UserFile("Saltmere.ini"), std::string("v_fullscreen 0\r\nv_mode 800x600x32\r\n") +
                                                 "r_graphics_auto_detected " + (firstStart ? "0" : "1") + "\r\n");
        TestSupport::ScopedEnvironment hold("SALTMERE_STOP_AT", stopAt);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }

    // What the window shows; None once the window is gone.
    Screen Showing(std::vector<uint8_t>* picture = nullptr)
    {
        // The window manager may still be placing the window.
        int left = 0, top = 0;
        if (!desktop.ScreenOrigin(window, left, top))
            return Screen::None;
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        if (!platform::ScreenImage::Read(rgb, width, height))
            return Screen::None;
        // Read while the window was there, where it was: it cannot come back
        // once gone.
        int leftAfter = 0, topAfter = 0;
        if (desktop.FindWindow(GameTools::ProductName) != window ||
            !desktop.ScreenOrigin(window, leftAfter, topAfter) || leftAfter != left || topAfter != top)
            return Screen::None;
        const auto brightness = [&](const ScreenArea& area) {
            int brightest = 0;
            for (int y = top + WindowHeight - area.top; y < top + WindowHeight - area.bottom; ++y)
                for (int x = left + area.left; x < left + area.right; ++x) {
                    if (x < 0 || y < 0 || x >= width || y >= height)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        brightest =
                            std::max<int>(brightest, rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)]);
                }
            return brightest;
        };
        const auto lit = [&](const ScreenArea& area) { return brightness(area) > area.lit; };
        if (picture)
            *picture = rgb;
        pictureWidth = width;
        pictureHeight = height;
        if (lit(LoadingTitle)) {
            if (lit(CheckLine))
                return Screen::Check;
            return lit(LoadingWord) ? Screen::LoadingText : Screen::Loading;
        }
        if (lit(GameName))
            return Screen::GameLogo;
        return lit(StudioRing) ? Screen::StudioLogo : Screen::None;
    }

    void Signal(int signal)
    {
        ASSERT_EQ(kill(game->Id(), signal), 0);
        held = signal == SIGSTOP;
    }

    void SavePicture(const std::string& name, const std::vector<uint8_t>& rgb) const
    {
        if (!rgb.empty())
            TestSupport::SaveScreenPng(platform::ProgramFolder() + "/" + name, rgb, pictureWidth, pictureHeight);
    }

    int pictureWidth = 0, pictureHeight = 0;
};

TEST_P(FirstScreensWindowManagerTest, TheGameEndsThereWithItsSettingsSaved)
{
    const Moment& moment = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame(moment.firstStart, moment.stopAt));
    // Every run passes the point, however slow its frames; only a hang takes
    // this long.
    TestSupport::Deadline deadline(std::chrono::minutes(4));
    while (TestSupport::ReadProcessStat(game->Id()).state != 'T' && game->Running() && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(game->Running()) << Explain();
    ASSERT_EQ(TestSupport::ReadProcessStat(game->Id()).state, 'T') << "never held at " << moment.stopAt << "\n"
                                                                   << Explain();
    held = true;
    // The held game has shown its frame and sent it to the X server, which
    // may still be drawing it.
    Screen seen = Screen::None;
    std::vector<uint8_t> picture;
    const ::testing::AssertionResult shown = WaitFor([&] {
        seen = Showing(&picture);
        return seen == moment.screen;
    });
    SavePicture(std::string("first_screens_") + moment.name + ".png", picture);
    ASSERT_TRUE(shown) << "held at " << moment.stopAt << ", the game shows " << NameOf(seen);
    const std::map<long, unsigned long long> started = TestSupport::RunningDescendants(game->Id());
    if (moment.closeWindow)
        desktop.Close(window);
    else
        game->Terminate();
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(Signal(SIGCONT));

    // Every screen it shows until it has ended.
    Screen latest = seen;
    bool ended = false;
    int status = -2;
    ASSERT_TRUE(WaitFor([&] {
        ended = game->WaitForEnd(0, status);
        if (!ended) {
            const Screen now = Showing(&picture);
            if (now > latest) {
                latest = now;
                SavePicture(std::string("first_screens_") + moment.name + "_after.png", picture);
            }
        }
        return ended;
    })) << "still running after the request to end";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    std::cout << moment.name << ": ended " << took.count() << " ms after the request\n";

    EXPECT_EQ(status, 0) << Explain();
    EXPECT_EQ(latest, seen) << "showed " << NameOf(latest) << " after it was asked to end during " << NameOf(seen);
    const std::vector<long> remaining = TestSupport::StillRunning(started);
    EXPECT_TRUE(remaining.empty()) << remaining.size() << " process(es) of the game left";
    // Saved in full, as at any end: the values it read and all the others.
    const std::string settings = temp.Read(UserFile("Saltmere.ini"));
    EXPECT_NE(settings.find("v_fullscreen 0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("g_music_volume"), std::string::npos) << settings;
    // A check cut short has chosen nothing: the next start makes it again.
    EXPECT_NE(settings.find(std::string("r_graphics_auto_detected ") + (moment.firstStart ? "0" : "1")),
              std::string::npos)
        << settings;
    EXPECT_EQ(temp.Read(UserFile("Saltmere.html")).find("PROGRAM ABORTING"), std::string::npos) << Explain();
}

INSTANTIATE_TEST_SUITE_P(Moments, FirstScreensWindowManagerTest, ::testing::ValuesIn(Moments),
                         [](const ::testing::TestParamInfo<Moment>& param) { return std::string(param.param.name); });

} // namespace
