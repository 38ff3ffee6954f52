// The game's window on a desktop with a window manager, as a user works it:
// the game runs windowed on an X server of the test's own with openbox
// managing its window, and the X server's own pointer clicks there.
#include "game/widgets/MenuLayout.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PngPicture.h"
#include "tests/support/ProcessStat.h"
#include "tests/support/ScopedEnvironment.h"

#include "platform/folders/Folders.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace {

// The window's client area, which the 800 x 600 interface fills.
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;

// A button of a frame standing at the frame's place (interface units, y up).
struct Button {
    float frameLeft, frameBottom;
    VantorEngine::Vector2 place;
};
// The first start's welcome window and its Exit button; the question whether
// to leave the game and its Yes button.
const Button WelcomeExit{Corvalid::MenuLayout::FrameLeft, 160.0f, Corvalid::MenuLayout::LeftButtonPlace};
const Button LeaveYes{Corvalid::MenuLayout::FrameLeft, 192.0f, Corvalid::MenuLayout::LeftButtonPlace};

class GameWindowManagerTest : public TestSupport::GameWindowFixture {
protected:
    // Starts the game windowed (or full screen) on its first start (no
    // profile yet) and waits until the welcome window stands still over the
    // aquarium, where the window manager put the game's window (full screen:
    // the picture scaled to the screen, the box watched is only somewhere
    // in the welcome window).
    void StartGame(bool fullScreen = false)
    {
        temp.Write(UserFile("Saltmere.ini"), std::string("v_fullscreen ") + (fullScreen ? "1" : "0") +
                                                 "\r\nv_mode 800x600x32\r\nr_graphics_auto_detected 1\r\n");
        ASSERT_NO_FATAL_FAILURE(LaunchGame());
        // The loading screen stands while the game loads; then it fades out
        // and the welcome window fades in where the loading screen was.
        uint64_t loading = 0;
        ASSERT_NO_FATAL_FAILURE(WaitUntilStill(OnScreen(WelcomeExit), 2, loading));
        uint64_t welcome = loading;
        ASSERT_TRUE(WaitFor([&] {
            if (!game->Running())
                return true;
            WaitUntilStill(OnScreen(WelcomeExit), 3, welcome);
            return welcome != loading;
        }));
        ASSERT_TRUE(game->Running()) << Explain();
        SavePicture("game_window_manager_welcome.png");
    }

    // The welcome window's Exit, and the question whether to leave comes.
    void AskToLeave()
    {
        // Where Yes comes, the welcome window shows its frame.
        uint64_t welcome = 0;
        ASSERT_NO_FATAL_FAILURE(WaitUntilStill(OnScreen(LeaveYes), 2, welcome));
        ASSERT_NO_FATAL_FAILURE(Click(OnScreen(WelcomeExit), *game));
        uint64_t question = welcome;
        ASSERT_TRUE(WaitFor([&] {
            WaitUntilStill(OnScreen(LeaveYes), 3, question);
            return question != welcome || !game->Running();
        })) << "the question whether to leave did not come";
    }

    // Where a button is on the screen.
    TestSupport::ScreenBox OnScreen(const Button& button) const
    {
        const VantorEngine::Vector2& size = Corvalid::MenuLayout::SmallButtonSize;
        const int bottom = top + WindowHeight - int(button.frameBottom + button.place.y);
        return {left + int(button.frameLeft + button.place.x), bottom - int(size.y), int(size.x), int(size.y)};
    }
    // Another window takes the focus and the game's window minimises; the
    // window manager brings it back and gives it the focus, and the game
    // shows the button as it did before.
    void LeaveAndComeBack(const TestSupport::ScreenBox& button)
    {
        uint64_t before = 0;
        ASSERT_NO_FATAL_FAILURE(WaitUntilStill(button, 2, before));
        ASSERT_NO_FATAL_FAILURE(FocusAnotherWindow({left, top, WindowWidth, WindowHeight}));
        ASSERT_TRUE(WaitFor([&] { return desktop.FindWindow(GameTools::ProductName) == 0 || !game->Running(); }))
            << "the game's window did not minimise";
        desktop.Activate(window);
        // Brought back with the focus, the game draws the pointer again.
        focusElsewhere = false;
        ASSERT_TRUE(WaitFor([&] {
            return !game->Running() || (desktop.FocusWindow() == window && Look(button) == before);
        })) << "the game's window did not come back";
        ASSERT_TRUE(game->Running()) << Explain();
    }

    // The screen as it is, left in the build folder.
    static void SavePicture(const std::string& name)
    {
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        if (!platform::ScreenImage::Read(rgb, width, height))
            return;
        TestSupport::SaveScreenPng(platform::ProgramFolder() + "/" + name, rgb, width, height);
    }

    // Another program destroys the game's window while the game stands
    // still wherever it was (stopped from outside, or at a stop point), and
    // the game goes on from there: the step in hand carries on into a window
    // that is gone, as when the game is slow. The X server has carried the
    // destroy out before the game goes on.
    void DestroyWhileStopped(bool stoppedAlready)
    {
        if (!stoppedAlready) {
            ASSERT_EQ(kill(game->Id(), SIGTSTP), 0);
        }
        held = true;
        ASSERT_TRUE(WaitFor([&] { return TestSupport::ReadProcessStat(game->Id()).state == 'T'; }));
        peakBeforeKb = game->PeakMemoryKb();
        desktop.Destroy(window);
        ASSERT_EQ(kill(game->Id(), SIGCONT), 0);
        held = false;
    }

    // Another program destroys the game's window while the game stands
    // still at a stop point where it may hold the X server: nothing may ask
    // the server for an answer now (it would wait for the game), so the
    // destroy is only sent, and carried out once the game, continued, lets
    // the server go.
    void DestroyWhileHeld()
    {
        held = true;
        peakBeforeKb = game->PeakMemoryKb();
        desktop.DestroyWhenFree(window);
        ASSERT_EQ(kill(game->Id(), SIGCONT), 0);
        held = false;
    }

    // Ann's game, windowed at 800 x 600, started (to stop at the point given,
    // if any), from its main menu to a new resolution chosen in Settings.
    void ChangeAnnsModeStoppingAt(ContentKit::ProfileRecord& ann, const char* point)
    {
        WriteAnnsProfile(ann, false, 0);
        temp.Write(UserFile("Saltmere.ini"), "v_fullscreen 0\r\nv_mode 800x600x32\r\nr_graphics_auto_detected 1\r\n");
        if (point) {
            TestSupport::ScopedEnvironment hold("SALTMERE_STOP_AT", point);
            ASSERT_NO_FATAL_FAILURE(LaunchGame());
        } else {
            ASSERT_NO_FATAL_FAILURE(LaunchGame());
        }
        ASSERT_NO_FATAL_FAILURE(ChooseTheNextResolution());
    }

    // Waits until the game has stopped itself at its stop point.
    void WaitUntilStopped()
    {
        ASSERT_TRUE(WaitFor([&] { return TestSupport::ReadProcessStat(game->Id()).state == 'T' || !game->Running(); }));
        ASSERT_TRUE(game->Running()) << Explain();
    }

    // From the main menu, as it fades in after the loading screen: Settings,
    // the screen resolution's right arrow and Done, which has the game
    // change its mode.
    void ChooseTheNextResolution()
    {
        // The main menu's Settings, the screen resolution's right arrow in
        // Settings and its Done, in the window's pixels.
        const TestSupport::ScreenBox settings{left + 336, top + 388, 128, 32};
        const TestSupport::ScreenBox resolutionRight{left + 543, top + 236, 32, 32};
        const TestSupport::ScreenBox done{left + 484, top + 499, 152, 51};
        // The loading screen stands while the game loads; then it fades out
        // and the main menu fades in where the loading screen was.
        uint64_t loading = 0;
        ASSERT_NO_FATAL_FAILURE(WaitUntilStill(settings, 2, loading));
        uint64_t menu = loading;
        ASSERT_TRUE(WaitFor([&] {
            if (!game->Running())
                return true;
            WaitUntilStill(settings, 3, menu);
            return menu != loading;
        }));
        ASSERT_TRUE(game->Running()) << Explain();
        ASSERT_NO_FATAL_FAILURE(Click(settings, *game));
        uint64_t arrow = 0;
        ASSERT_NO_FATAL_FAILURE(WaitUntilStill(resolutionRight, 3, arrow));
        ASSERT_NO_FATAL_FAILURE(Click(resolutionRight, *game));
        uint64_t button = 0;
        ASSERT_NO_FATAL_FAILURE(WaitUntilStill(done, 3, button));
        ASSERT_NO_FATAL_FAILURE(Click(done, *game));
    }

    // The game ends as a close of its window ends it: with 0, its settings
    // saved in full and its log closed. Its window is said gone once in its
    // output, by its id, and nothing else of its X errors is said. When the
    // window went while the game stood still, its memory stayed near what it
    // was then.
    void ExpectEndedAsAClose()
    {
        int status = -2;
        ASSERT_TRUE(game->WaitForEnd(int(std::chrono::milliseconds(HangLimit).count()), status))
            << "the game did not end\n"
            << Explain();
        EXPECT_EQ(status, 0) << Explain();
        const std::string settings = temp.Read(UserFile("Saltmere.ini"));
        EXPECT_NE(settings.find("g_music_volume"), std::string::npos) << settings;
        const std::string log = temp.Read(UserFile("Saltmere.html"));
        const std::string closing = "</FONT></BODY></HTML>";
        EXPECT_EQ(log.size() - std::min(log.size(), log.rfind(closing)), closing.size()) << Explain();
        EXPECT_EQ(log.find("PROGRAM ABORTING"), std::string::npos) << Explain();
        ExpectOneXErrorLineNaming(temp.Read("game.txt"), window);
        if (peakBeforeKb > 0) {
            EXPECT_LT(game->PeakMemoryKb(), peakBeforeKb + peakGrowthLimitKb)
                << "peak " << game->PeakMemoryKb() << " kB, " << peakBeforeKb << " kB when the window went";
        }
    }

    // What the game's memory may grow by after its window went: a picture
    // buffer of the desktop's size is 5 MB, one sized from a request that
    // failed is gigabytes. A game that still loads or rebuilds its textures
    // when its window goes (its first device, a new mode) does that work
    // before it ends, and takes more.
    static constexpr long PeakGrowthLimitKb = 64 * 1024;
    static constexpr long PeakGrowthWhileItWorksKb = 256 * 1024;
    long peakGrowthLimitKb = PeakGrowthLimitKb;
    long peakBeforeKb = 0;

    // Ann's profile and the list naming her, the profile asking for full
    // screen or not, with the exit rule given (7 is one the game puts right
    // as it reads it).
    void WriteAnnsProfile(ContentKit::ProfileRecord& ann, bool fullScreen, int32_t exitMode)
    {
        const std::string users = UserFile("usersdata/");
        ContentKit::ProfileListRecord list;
        list.activeName = u"Ann";
        temp.Write(users + "profiles.pmf", ContentKit::WriteProfileList(list));
        ann.name = u"Ann";
        ann.fullscreen = fullScreen ? 1 : 0;
        ann.exitMode = exitMode;
        temp.Write(users + AnnsProfile, ContentKit::WriteProfile(ann));
    }
    // The profile holds the exit rule (put right when it was out of range).
    void ExpectAnnsProfileSaved(ContentKit::ProfileRecord ann)
    {
        if (ann.exitMode > 4)
            ann.exitMode = 2;
        EXPECT_EQ(temp.Read(UserFile("usersdata/") + AnnsProfile), ContentKit::WriteProfile(ann));
    }
    static constexpr const char* AnnsProfile = "profiles/ann_12345678.prf";
};

// The game's window, windowed as well, minimises when another window takes
// the focus. Brought back as a task bar does, the first click in it counts:
// on the welcome window's Exit, which asks whether to leave, and on Yes,
// which ends the game.
TEST_F(GameWindowManagerTest, AfterAnotherWindowHadTheFocusTheFirstClickCounts)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(LeaveAndComeBack(OnScreen(WelcomeExit)));
    ASSERT_NO_FATAL_FAILURE(AskToLeave());
    SavePicture("game_window_manager_question.png");
    ASSERT_NO_FATAL_FAILURE(LeaveAndComeBack(OnScreen(LeaveYes)));
    ASSERT_NO_FATAL_FAILURE(Click(OnScreen(LeaveYes), *game));
    int status = -1;
    EXPECT_TRUE(game->WaitForEnd(int(std::chrono::milliseconds(HangLimit).count()), status)) << "the game did not end\n"
                                                                                             << Explain();
    EXPECT_EQ(status, 0) << Explain();
}

// Another program drags something over the game's window, and the window it
// drags from is gone before the game asks about it (its program ended): the
// game's questions to that window fail, each said once, and the game goes
// on. Its Exit and Yes then end it with 0.
TEST_F(GameWindowManagerTest, ADragWhoseSourceWindowIsGoneNeitherEndsNorStopsTheGame)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    platform::NativeWindowId source = 0;
    {
        platform::ForeignWindow gone(OtherSize, OtherSize);
        source = gone.Id();
    }
    ASSERT_NE(source, 0u);
    for (const char* message : {"XdndEnter", "XdndPosition", "XdndEnter", "XdndPosition"})
        desktop.SendDragMessage(window, message, source);
    ASSERT_NO_FATAL_FAILURE(AskToLeave());
    ASSERT_NO_FATAL_FAILURE(Click(OnScreen(LeaveYes), *game));
    int status = -1;
    ASSERT_TRUE(game->WaitForEnd(int(std::chrono::milliseconds(HangLimit).count()), status)) << "the game did not end\n"
                                                                                             << Explain();
    EXPECT_EQ(status, 0) << Explain();
    // Reading the kinds of data listed on the source and answering where
    // the drag may drop: one line each.
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(source));
    const std::string output = temp.Read("game.txt");
    std::istringstream lines(output);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);)
        if (line.find("X error") != std::string::npos)
            said.push_back(line);
    ASSERT_EQ(said.size(), 2u) << output;
    for (const std::string& line : said)
        EXPECT_NE(line.find(id), std::string::npos) << output;
    EXPECT_NE(output.find("X_GetProperty"), std::string::npos) << output;
    EXPECT_NE(output.find("X_SendEvent"), std::string::npos) << output;
}

// Another program destroys the game's window (any program on the X server
// may) while the game shows its first window: the game ends as when its
// window is closed, rather than running on without a window.
TEST_F(GameWindowManagerTest, AWindowDestroyedByAnotherProgramEndsTheGameAsAClose)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    desktop.Destroy(window);
    ExpectEndedAsAClose();
}

// The same while the game loads, held after it read its player's profile,
// which holds a value the game puts right as it reads it: the profile is
// written back, as at any end.
TEST_F(GameWindowManagerTest, AWindowDestroyedWhileTheGameLoadsEndsItWithTheProfileSaved)
{
    ContentKit::ProfileRecord ann;
    WriteAnnsProfile(ann, false, 7);
    temp.Write(UserFile("Saltmere.ini"), "v_fullscreen 0\r\nv_mode 800x600x32\r\nr_graphics_auto_detected 1\r\n");
    // The window comes, the game shows its logos and starts loading, and
    // stops itself after the profiles' step.
    {
        TestSupport::ScopedEnvironment hold("SALTMERE_STOP_AT", "loading-high-scores");
        ASSERT_NO_FATAL_FAILURE(LaunchGame());
    }
    ASSERT_TRUE(WaitFor([&] { return TestSupport::ReadProcessStat(game->Id()).state == 'T' || !game->Running(); }));
    ASSERT_TRUE(game->Running()) << Explain();
    desktop.Destroy(window);
    ASSERT_EQ(kill(game->Id(), SIGCONT), 0);
    ExpectEndedAsAClose();
    ExpectAnnsProfileSaved(ann);
}

// The same in the middle of the game's frames in its first window, whatever
// step the frame was at (a few tries, windowed and full screen): the frame
// in hand neither clears nor draws a picture sized from a window that is
// gone, and the window is said gone once.
TEST_F(GameWindowManagerTest, AWindowDestroyedMidFrameEndsTheGameAsACloseWithItsMemoryAsItWas)
{
    for (const bool fullScreen : {false, true, false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        ASSERT_NO_FATAL_FAILURE(StartGame(fullScreen));
        ASSERT_NO_FATAL_FAILURE(DestroyWhileStopped(false));
        ExpectEndedAsAClose();
        game.reset();
        temp.Write(UserFile("Saltmere.html"), "");
    }
}

// In Settings the player steps the screen resolution up and presses Done:
// the game changes its mode. The window is destroyed while the device is being reset
// (held there, the old device released and the new one not yet made): no
// device is made for a window that is gone, and the game ends as a close,
// its profile saved.
TEST_F(GameWindowManagerTest, AWindowDestroyedWhileTheModeChangesEndsTheGameAsAClose)
{
    ContentKit::ProfileRecord ann;
    ASSERT_NO_FATAL_FAILURE(ChangeAnnsModeStoppingAt(ann, "device-reset"));
    ASSERT_NO_FATAL_FAILURE(WaitUntilStopped());
    ASSERT_NE(temp.Read(UserFile("Saltmere.html")).find("Reseting Direct3D device"), std::string::npos) << Explain();
    ASSERT_NO_FATAL_FAILURE(DestroyWhileStopped(true));
    ExpectEndedAsAClose();
    // Written back with the settings in play, the settings file's (the
    // game's own defaults, as nobody changed them).
    ann.soundVolume = 0.9f;
    ann.musicVolume = 0.225f;
    ann.batSpeed = 0.4f;
    ExpectAnnsProfileSaved(ann);
}

// The window destroyed as the notice of the new mode comes (held there),
// where the game waits three seconds for the player to read it: the wait
// ends at once, and the game as a close.
TEST_F(GameWindowManagerTest, AWindowDestroyedAsTheModeNoticeComesEndsItsWaitAndTheGame)
{
    ContentKit::ProfileRecord ann;
    ASSERT_NO_FATAL_FAILURE(ChangeAnnsModeStoppingAt(ann, "mode-notice"));
    ASSERT_NO_FATAL_FAILURE(WaitUntilStopped());
    // The game's main thread may be stopped where it holds the X server.
    peakGrowthLimitKb = PeakGrowthWhileItWorksKb;
    ASSERT_NO_FATAL_FAILURE(DestroyWhileHeld());
    ExpectEndedAsAClose();
    EXPECT_NE(temp.Read(UserFile("Saltmere.html")).find("the notice's wait ends"), std::string::npos) << Explain();
}

// The window destroyed at moments where the game reads it: as the game makes
// its first device and the device for a new resolution (the toolkit reads
// the window's attributes, the driver its size), and as a frame has the
// driver take the window's size after a swap. There the game holds the X
// server from its check that the window is there: stopped there, the
// destroy another program asks for waits until the game lets the server go,
// and is carried out right after what the game read. Also between a frame's
// message loop and its first clear, where the frame's check finds it gone.
// Each time the game ends as a close, its memory as it was.
TEST_F(GameWindowManagerTest, AWindowDestroyedWhereTheGameReadsItEndsTheGameAsAClose)
{
    struct Moment {
        const char* stopAt;
        bool newResolution;
        bool serverHeld;
        long peakGrowthLimitKb;
    };
    const Moment moments[] = {
        {"device-window-held", false, true, PeakGrowthWhileItWorksKb},
        {"device-window-held:2", true, true, PeakGrowthWhileItWorksKb},
        {"frame-window-held:40", false, true, PeakGrowthLimitKb},
        {"frame-after-messages:10", false, false, PeakGrowthLimitKb},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.stopAt);
        ContentKit::ProfileRecord ann;
        WriteAnnsProfile(ann, false, 0);
        temp.Write(UserFile("Saltmere.ini"), "v_fullscreen 0\r\nv_mode 800x600x32\r\nr_graphics_auto_detected 1\r\n");
        temp.Write(UserFile("Saltmere.html"), "");
        // Stopped first as its window shows, before the game holds the
        // server: the window is found while the test may still ask the
        // server about it.
        {
            const std::string points = std::string("window-shown,") + moment.stopAt;
            TestSupport::ScopedEnvironment hold("SALTMERE_STOP_AT", points.c_str());
            ASSERT_NO_FATAL_FAILURE(StartProgram());
        }
        ASSERT_NO_FATAL_FAILURE(WaitUntilStopped());
        ASSERT_EQ(kill(game->Id(), SIGCONT), 0);
        if (moment.newResolution) {
            ASSERT_NO_FATAL_FAILURE(LaunchGame(false));
            ASSERT_NO_FATAL_FAILURE(ChooseTheNextResolution());
        }
        ASSERT_NO_FATAL_FAILURE(WaitUntilStopped());
        peakGrowthLimitKb = moment.peakGrowthLimitKb;
        if (moment.serverHeld) {
            ASSERT_NO_FATAL_FAILURE(DestroyWhileHeld());
        } else {
            ASSERT_NO_FATAL_FAILURE(DestroyWhileStopped(true));
        }
        ExpectEndedAsAClose();
        game.reset();
        peakBeforeKb = 0;
    }
}

// The window destroyed as another program does, unheld, at moments from
// the start of the game's device for a new resolution to its first frames
// (milliseconds after the log says the device is being made): whatever
// the moment, the game ends as a close, its memory near what it was (it
// still rebuilds its textures for the new mode).
TEST_F(GameWindowManagerTest, AWindowDestroyedAsTheDeviceIsMadeAnewEndsTheGameAsAClose)
{
    for (const int delay : {0, 5, 10, 25, 50, 150}) {
        SCOPED_TRACE(std::to_string(delay) + " ms after the device's making began");
        ContentKit::ProfileRecord ann;
        temp.Write(UserFile("Saltmere.html"), "");
        ASSERT_NO_FATAL_FAILURE(ChangeAnnsModeStoppingAt(ann, nullptr));
        const std::string making = "Creating Direct3D device";
        const auto madeTwice = [&] {
            const std::string log = temp.Read(UserFile("Saltmere.html"));
            const std::string::size_type first = log.find(making);
            return first != std::string::npos && log.find(making, first + 1) != std::string::npos;
        };
        ASSERT_TRUE(WaitFor([&] { return madeTwice() || !game->Running(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        peakBeforeKb = game->PeakMemoryKb();
        peakGrowthLimitKb = PeakGrowthWhileItWorksKb;
        desktop.Destroy(window);
        ExpectEndedAsAClose();
        game.reset();
        peakBeforeKb = 0;
    }
}

} // namespace
