#include "saver/ScreensaverGame.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "game/menus/GUIScreensaverOptionsWindow.h"
#include "game/menus/GUIScreensaverWindow.h"
#include "game/menus/ScreensaverConfigWindow.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "gametools/GameSounds.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/PngPicture.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/TempFolder.h"

#include "platform/capture/FrameReadBack.h"
#include "platform/folders/Folders.h"
#include "platform/registry/Registry.h"
#include "platform/seam/ChildProgram.h"
#include "platform/seam/ForeignWindow.h"
#include "platform/seam/ServerPointer.h"
#include "platform/seam/TestSeam.h"
#include "platform/signal/TerminationSignal.h"
#include "platform/window/MessagePump.h"
#include "platform/window/SystemScreenSaver.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Corvalid;

namespace {

// Device codes of the keys and buttons the tests press.
constexpr int KeyEscape = 1;
constexpr int KeyA = 30;
constexpr int KeyPrintScreen = 183;
constexpr int LeftButton = 0;

// The screensaver over the default data set, with the shared data and the
// user's configuration in the test's own folder.
class ScreensaverGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildFolder = platform::ProgramFolder();
        install = buildFolder + "/../dist";
        ASSERT_TRUE(std::filesystem::exists(install + "/data")) << install;
        platform::OverrideProgramFolder(install);
        platform::OverrideCommonAppDataFolder(temp.File("data"));
        platform::OverrideUserConfigFolder(temp.File("config"));
        platform::SetRegistryFiles(temp.File("registry.txt"), temp.File("config/saltmere/registry.txt"));
        // The test's picture stays small and windowed where the mode allows;
        // the graphics count as checked, as on any start after the first.
        const std::string folder = temp.File(std::string("data/") + GameTools::MakerName + "/Saltmere");
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Saltmere.ini")
            << "v_fullscreen 0\r\nv_mode 640x480x32\r\nr_graphics_auto_detected 1\r\n";
    }
    void TearDown() override
    {
        platform::OverrideProgramFolder("");
        platform::OverrideCommonAppDataFolder("");
        platform::OverrideUserConfigFolder("");
        platform::SetRegistryFiles("", "");
        // The test program ends on the termination signal as any other does.
        platform::TerminationSignal::Uninstall();
    }

    // Runs frames as the program's loop does, until the screensaver is asked
    // to end or the frames are done; true when it was asked to end.
    static bool Pump(ScreensaverGame& game, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            platform::Message message;
            while (platform::MessagePump::Peek(message))
                platform::MessagePump::Dispatch(message);
            game.Frame();
            if (game.engine->IsExitRequested())
                return true;
        }
        return false;
    }
    // Runs frames until the logos and the loading screen are gone; the notice
    // that counted meanwhile starts again, hidden.
    static void PastFirstScreen(ScreensaverGame& game)
    {
        for (int i = 0; i < 3000 && game.firstScreen; ++i)
            Pump(game, 1);
        ASSERT_EQ(game.firstScreen, nullptr);
        game.screensaverWindow->noticeTimer = 0.0f;
        game.screensaverWindow->noticeLayer->flags &= ~VantorEngine::GUIWindowFlags::Visible;
        game.screensaverWindow->noticeLayer->UpdateVisibility();
    }
    static void Focus(ScreensaverGame& game)
    {
        platform::TestSeam::InjectFocus(*game.engine->window->handle, true);
        Pump(game, 2);
    }

    // The picture the saver presented last, as red, green and blue bytes, top row first.
    static bool ReadPicture(ScreensaverGame& game, std::vector<uint8_t>& rgb, int& width, int& height)
    {
        std::vector<uint8_t> pixels;
        uint32_t w = 0, h = 0;
        if (platform::FrameReadBack::Read(*game.engine->renderSystem->device, pixels, w, h) !=
            platform::GraphicsResult::Ok)
            return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        rgb.resize(size_t(w) * h * 3);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* in = &pixels[(size_t(h - 1 - y) * w + x) * 4];
                uint8_t* out = &rgb[(size_t(y) * w + x) * 3];
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        return true;
    }

    // Mean brightness (0 to 255) of a picture of red, green and blue bytes.
    static double Brightness(const std::vector<uint8_t>& rgb)
    {
        double sum = 0.0;
        for (uint8_t value : rgb)
            sum += value;
        return rgb.empty() ? 0.0 : sum / static_cast<double>(rgb.size());
    }

    // Leaves the picture in the build folder for a person to look at.
    void Keep(const std::string& name, const std::vector<uint8_t>& rgb, int width, int height)
    {
        // As the device reads back: bottom row first, blue, green, red, alpha.
        std::vector<uint8_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* in = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                uint8_t* out = &frame[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
        TestSupport::SavePng(buildFolder + "/" + name + ".png", frame, static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height));
    }

    TestSupport::TempFolder temp;
    std::string install;
    std::string buildFolder;
};

TEST_F(ScreensaverGameTest, ThePreviewDrawsTheAquariumInsideAForeignWindowAndEndsWhenItIsDestroyed)
{
    platform::ForeignWindow host(320, 240);
    ASSERT_NE(host.Id(), 0u);
    ScreensaverGame game(GameModeSaverPreview, host.Id());
    EXPECT_TRUE(platform::SystemScreenSaver::IsAllowed());
    EXPECT_EQ(game.engine->window->handle->Kind(), platform::WindowKind::Child);
    EXPECT_EQ(game.engine->window->handle->Parent(), host.Id());
    // The embedded window takes the whole of the other program's window; the
    // picture drawn into it keeps the mode's size, which the cameras and the
    // pointer count in.
    int nativeWidth = 0, nativeHeight = 0;
    ASSERT_TRUE(
        platform::Window::GetNativeWindowSize(game.engine->window->handle->NativeId(), nativeWidth, nativeHeight));
    EXPECT_EQ(nativeWidth, 320);
    EXPECT_EQ(nativeHeight, 240);
    EXPECT_EQ(game.engine->window->width, 640);
    EXPECT_EQ(game.engine->window->height, 480);
    ASSERT_NE(game.screensaverWindow, nullptr);
    // The preview has no notice: no profiles, fonts or texts.
    EXPECT_EQ(game.screensaverWindow->profileManager, nullptr);
    EXPECT_EQ(game.fonts, nullptr);
    // Frames until the window shows a picture (a loaded machine draws slowly).
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    TestSupport::Deadline drawn(std::chrono::seconds(120));
    do {
        ASSERT_FALSE(Pump(game, 5));
        ASSERT_TRUE(ReadPicture(game, rgb, width, height));
    } while (Brightness(rgb) <= 30.0 && !drawn.Passed());
    Keep("saver_preview", rgb, width, height);
    // Water: more blue than red over the window, and far from black.
    double red = 0.0, blue = 0.0;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        red += rgb[i];
        blue += rgb[i + 2];
    }
    EXPECT_GT(blue, red);
    EXPECT_GT(Brightness(rgb), 30.0);

    // The next frame finds the window gone and ends the preview.
    host.Destroy();
    EXPECT_TRUE(Pump(game, 1));
}

// The other program may destroy its window at any moment: before the first
// frame, after a few, or while frames follow one another. The next frame
// ends the preview each time, as after "exit".
TEST_F(ScreensaverGameTest, ThePreviewEndsAtTheNextFrameWhenItsWindowGoesAtAnyMoment)
{
    for (int frames : {0, 1, 3, 12}) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE("destroyed after " + std::to_string(frames) + " frames, try " + std::to_string(attempt));
            platform::ForeignWindow host(320, 240);
            ASSERT_NE(host.Id(), 0u);
            ScreensaverGame game(GameModeSaverPreview, host.Id());
            ASSERT_FALSE(Pump(game, frames));
            host.Destroy();
            EXPECT_TRUE(Pump(game, 1));
            game.ShutDown();
        }
    }
}

// A load runs on the worker for as long as the machine needs. A host that
// takes the preview's window away meanwhile has the preview asked to end while
// the worker still runs: the program's watcher cuts the end short from there.
TEST_F(ScreensaverGameTest, ThePreviewIsAskedToEndWhenItsWindowGoesWhileAWorkerLoads)
{
    platform::ForeignWindow host(320, 240);
    ASSERT_NE(host.Id(), 0u);
    ScreensaverGame game(GameModeSaverPreview, host.Id());
    ASSERT_FALSE(game.engine->IsExitRequested());
    // The load goes on until the main thread's wait has seen the window go
    // (only a hang of the wait outlasts the thirty seconds).
    game.worker.Run(game.engine, "LoadGameObjects", [&host, &game] {
        host.Destroy();
        const TestSupport::Deadline hang(std::chrono::seconds(30));
        while (!game.engine->IsExitRequested() && !hang.Passed())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(game.engine->IsExitRequested());
    game.ShutDown();
}

// The moment a host can never aim at from outside: its window goes half-way
// through showing a picture, after the picture is read back and before it
// reaches the window.
TEST_F(ScreensaverGameTest, ThePreviewEndsWhenItsWindowGoesWhileAPictureIsShown)
{
    for (int frames : {1, 5}) {
        SCOPED_TRACE("after " + std::to_string(frames) + " frames");
        platform::ForeignWindow host(320, 240);
        ASSERT_NE(host.Id(), 0u);
        ScreensaverGame game(GameModeSaverPreview, host.Id());
        ASSERT_FALSE(Pump(game, frames));
        bool destroyed = false;
        platform::TestSeam::DuringNextEmbeddedPresent([&] {
            host.Destroy();
            destroyed = true;
        });
        // The frame whose picture is being shown, then the next one, which
        // finds the window gone.
        const bool ended = Pump(game, 2);
        EXPECT_TRUE(destroyed);
        EXPECT_TRUE(ended);
        game.ShutDown();
    }
}

// The saver program previewing in another program's window, which that
// program destroys at a moment of the preview's life: as soon as the preview's
// own window is inside it (before the first frame), while the data loads, or
// after frames have followed one another for a while (mostly in the middle of
// presenting one). The program is watched from outside as a host would: it
// exits with status 0, and its memory stays as a preview's. Only a hang
// outlasts the thirty seconds it is given; how soon it ends is a figure of
// bench/saver_ending.sh.
struct WindowGoneMoment {
    const char* name;
    int afterMilliseconds; // after the preview's window appeared
};

class ThePreviewProgramEndsWhenItsWindowGoes : public ::testing::TestWithParam<WindowGoneMoment> {
protected:
    // Runs the preview until the moment, destroys its window and waits for
    // the end; the peak memory seen, in kilobytes. What the program said
    // (its log and output) is left in `explained`.
    static long Run(int afterMilliseconds, bool& ended, int& status, std::string& explained)
    {
        TestSupport::TempFolder home;
        const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
        platform::ForeignWindow host(320, 240);
        EXPECT_NE(host.Id(), 0u);
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(host.Id()));
        platform::ChildProgram saver(platform::ProgramFolder() + "/../dist/saltmere_saver",
                                     {"--root", "--window-id", id}, home.File("output.txt"));
        TestSupport::Deadline started(std::chrono::seconds(60));
        while (!host.HasChild() && saver.Running() && !started.Passed())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto explain = [&] {
            return TestSupport::ProgramLogs::Explain(home.File("data/") + GameTools::MakerName + "/Saltmere",
                                                     {home.File("output.txt")});
        };
        EXPECT_TRUE(host.HasChild()) << explain();
        long peak = 0;
        TestSupport::Deadline moment{std::chrono::milliseconds(afterMilliseconds)};
        do {
            peak = std::max(peak, saver.PeakMemoryKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (!moment.Passed());
        host.Destroy();
        TestSupport::Deadline deadline(std::chrono::seconds(30));
        ended = false;
        while (!ended && !deadline.Passed()) {
            peak = std::max(peak, saver.PeakMemoryKb());
            ended = saver.HasExited();
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Its status comes once the system has taken its memory apart.
        saver.WaitForEnd(ended ? 30000 : 0, status);
        explained = explain();
        return peak;
    }
};

TEST_P(ThePreviewProgramEndsWhenItsWindowGoes, WithStatusZeroAndAPreviewsMemory)
{
    // A normal preview's peak: the aquarium running for a few seconds.
    bool ended = false;
    int status = -1;
    std::string explained;
    const long normalPeak = Run(4000, ended, status, explained);
    ASSERT_GT(normalPeak, 0);
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt));
        const long peak = Run(GetParam().afterMilliseconds, ended, status, explained);
        EXPECT_TRUE(ended) << explained;
        EXPECT_EQ(status, 0) << explained;
        EXPECT_LT(peak, 2 * normalPeak);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, ThePreviewProgramEndsWhenItsWindowGoes,
                         ::testing::Values(WindowGoneMoment{"BeforeTheFirstFrame", 0},
                                           WindowGoneMoment{"WhileLoading", 150},
                                           WindowGoneMoment{"AfterAFewFrames", 1500},
                                           WindowGoneMoment{"WhileFramesArePresented", 2500}),
                         [](const ::testing::TestParamInfo<WindowGoneMoment>& moment) { return moment.param.name; });

struct ExitCase {
    int exitMode;
    const char* input;
    bool exits;
};

// Run mode ends by the exit rule of "ss_exit_mode" and by nothing else; a
// rule beyond the five is the default rule, Escape, so that some input ends it.
TEST_F(ScreensaverGameTest, RunModeEndsByEachExitRule)
{
    ScreensaverGame game(GameModeSaverRun, 0);
    EXPECT_TRUE(platform::SystemScreenSaver::IsAllowed());
    ASSERT_NE(game.screensaverWindow, nullptr);
    EXPECT_NE(game.screensaverWindow->profileManager, nullptr);
    EXPECT_NE(game.gameSounds->FindMusicTrack(0), nullptr);
    EXPECT_EQ(game.engine->screenCapture, nullptr);
    PastFirstScreen(game);
    Focus(game);

    const ExitCase cases[] = {
        {0, "move", true},    {0, "escape", false}, {0, "click", false}, {1, "click", true},  {1, "move", false},
        {1, "key", false},    {2, "escape", true},  {2, "move", false},  {2, "key", false},   {2, "print", false},
        {3, "key", true},     {3, "click", true},   {3, "move", false},  {4, "move", true},   {4, "key", true},
        {4, "click", true},   {7, "move", false},   {7, "key", false},   {7, "click", false}, {7, "escape", true},
        {-1, "escape", true},
    };
    // Screenshots would go to the installation folder.
    const auto captures = [&] {
        std::error_code error;
        int count = 0;
        for (auto it = std::filesystem::directory_iterator(install + "/ScreenCaptures", error);
             !error && it != std::filesystem::directory_iterator(); ++it)
            ++count;
        return count;
    };
    const int capturesBefore = captures();
    platform::Window& window = *game.engine->window->handle;
    for (const ExitCase& c : cases) {
        SCOPED_TRACE("exit mode " + std::to_string(c.exitMode) + ", " + c.input);
        game.engine->config->SetValue("ss_exit_mode", std::to_string(c.exitMode));
        game.engine->config->SetCommandIdle("exit", true);
        ASSERT_FALSE(Pump(game, 3)) << "ended before any input";
        const std::string input = c.input;
        const int key = input == "escape" ? KeyEscape : input == "key" ? KeyA : KeyPrintScreen;
        // Other programs' windows on a shared display may take the focus
        // between two frames: an input that should end the saver is given
        // again, with the focus, a few times before it counts as ignored.
        bool ended = false;
        for (int attempt = 0; attempt < (c.exits ? 4 : 1) && !ended; ++attempt) {
            platform::TestSeam::InjectWindowEvent(window, platform::InjectedWindowEvent::Restored);
            platform::TestSeam::InjectFocus(window, true);
            if (input == "move")
                platform::TestSeam::InjectMouseMotion(window, 6, 4);
            else if (input == "click")
                platform::TestSeam::InjectMouseButton(window, LeftButton, true);
            else
                platform::TestSeam::InjectKey(window, key, true);
            ended = Pump(game, 3);
            if (input == "click")
                platform::TestSeam::InjectMouseButton(window, LeftButton, false);
            else if (input != "move")
                platform::TestSeam::InjectKey(window, key, false);
            if (!ended)
                Pump(game, 2);
        }
        EXPECT_EQ(ended, c.exits);
        game.engine->config->SetCommandIdle("exit", true);
        Pump(game, 3);
    }
    // Print Screen asks for a screenshot, and nothing in the screensaver takes it.
    EXPECT_FALSE(game.engine->config->IsCommandIdle("sc_take_screenshot"));
    EXPECT_EQ(captures(), capturesBefore);
}

// A full-screen saver started with an exit rule beyond the five in the
// settings file (which once let no input end it): the rule is said once in
// its log and Escape, the default rule, ends it; other input does not.
TEST_F(ScreensaverGameTest, AnExitRuleBeyondTheFiveInTheSettingsFileIsSaidAndEscapeEndsTheSaver)
{
    const std::string folder = temp.File(std::string("data/") + GameTools::MakerName + "/Saltmere/");
    std::ofstream(folder + "Saltmere.ini", std::ios::app) << "ss_exit_mode 5\r\n";
    ScreensaverGame game(GameModeSaverRun, 0);
    EXPECT_EQ(game.variables.ss_exit_mode, GUIScreensaverOptionsWindow::ExitOnEscape);
    PastFirstScreen(game);
    Focus(game);
    std::ifstream file(folder + "Saltmere Screensaver.html");
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string said = "Console variable \"ss_exit_mode\" 5 is out of range, 2 is used";
    ASSERT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said), log.rfind(said)) << "said once";

    platform::Window& window = *game.engine->window->handle;
    platform::TestSeam::InjectMouseMotion(window, 6, 4);
    platform::TestSeam::InjectKey(window, KeyA, true);
    EXPECT_FALSE(Pump(game, 3));
    platform::TestSeam::InjectKey(window, KeyA, false);
    Pump(game, 2);
    // As in the table above, the input is given again with the focus when
    // another window on a shared display took it.
    bool ended = false;
    for (int attempt = 0; attempt < 4 && !ended; ++attempt) {
        platform::TestSeam::InjectWindowEvent(window, platform::InjectedWindowEvent::Restored);
        platform::TestSeam::InjectFocus(window, true);
        platform::TestSeam::InjectKey(window, KeyEscape, true);
        ended = Pump(game, 3);
        platform::TestSeam::InjectKey(window, KeyEscape, false);
        if (!ended)
            Pump(game, 2);
    }
    EXPECT_TRUE(ended);
}

// The host ends its display program with SIGTERM: the saver takes it as "exit".
TEST_F(ScreensaverGameTest, TheTerminationSignalEndsEveryModeAsExitDoes)
{
    for (GameMode mode : {GameModeSaverRun, GameModeSaverPreview, GameModeSaverSettings}) {
        SCOPED_TRACE(mode);
        ScreensaverGame game(mode, 0);
        ASSERT_FALSE(Pump(game, 2));
        std::raise(SIGTERM);
        EXPECT_TRUE(Pump(game, 1));
    }
}

// After 7 s of display the run mode darkens the aquarium and shows its two
// lines while no profile has completed the game.
TEST_F(ScreensaverGameTest, TheRunModesNoticeDarkensTheAquarium)
{
    ScreensaverGame game(GameModeSaverRun, 0);
    // The default rule: only Escape ends the saver, and the notice says so.
    game.engine->config->SetValue("ss_exit_mode", "2");
    PastFirstScreen(game);
    Pump(game, 5);
    // The presented picture, 640 x 480, bottom row first, blue, green, red, alpha.
    const auto picture = [&] {
        std::vector<uint8_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_EQ(platform::FrameReadBack::Read(*game.engine->renderSystem->device, pixels, width, height),
                  platform::GraphicsResult::Ok);
        EXPECT_EQ(width, 640u);
        EXPECT_EQ(height, 480u);
        return pixels;
    };
    const auto brightness = [](const std::vector<uint8_t>& pixels, uint32_t firstRow, uint32_t endRow, bool white) {
        double sum = 0.0;
        int count = 0;
        for (uint32_t row = firstRow; row < endRow; ++row)
            for (uint32_t x = 0; x < 640; ++x) {
                const uint8_t* p = &pixels[(size_t(row) * 640 + x) * 4];
                if (white)
                    count += p[0] > 170 && p[1] > 170 && p[2] > 170;
                else
                    sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return white ? double(count) : sum / ((endRow - firstRow) * 640.0);
    };
    const std::vector<uint8_t> before = picture();
    ASSERT_FALSE(game.screensaverWindow->noticeLayer->IsShown());
    game.screensaverWindow->noticeTimer = 20.0f;
    Pump(game, 3);
    EXPECT_TRUE(game.screensaverWindow->noticeLayer->IsShown());
    EXPECT_EQ(game.screensaverWindow->noticeExitRule, 2);
    const std::vector<uint8_t> after = picture();
    TestSupport::SavePng(buildFolder + "/saver_run_notice.png", after, 640, 480);
    // The sand below the lines is darkened to 40 %.
    EXPECT_LT(brightness(after, 0, 200, false), brightness(before, 0, 200, false) * 0.6);
    // The lines' white letters stand at 291 and 314 of the 600 high interface.
    // A pale fish or the light may leave white pixels there before; darkened,
    // none of those stays white, so every white pixel after is the letters'.
    // (Counting on the letters to add to what was there failed whenever a
    // fish had filled the band before with more white than the letters.)
    EXPECT_GT(brightness(after, 225, 270, true), 40.0);
}

// The notice's second line names only input that ends the screensaver.
TEST(ScreensaverNoticeTest, TheSecondLineNamesOnlyInputThatEndsTheSaver)
{
    const struct {
        int32_t rule;
        const char* key;
    } cases[] = {
        {GUIScreensaverWindow::AnyInputEnds, "SCREENSAVER_PROTECT_TEXT_1"},
        {GUIScreensaverOptionsWindow::ExitOnMouseMove, "SCREENSAVER_PROTECT_TEXT_1_0"},
        {GUIScreensaverOptionsWindow::ExitOnMouseClick, "SCREENSAVER_PROTECT_TEXT_1_1"},
        {GUIScreensaverOptionsWindow::ExitOnEscape, "SCREENSAVER_PROTECT_TEXT_1_2"},
        {GUIScreensaverOptionsWindow::ExitOnAnyKey, "SCREENSAVER_PROTECT_TEXT_1_3"},
        {GUIScreensaverOptionsWindow::ExitOnAnyAction, "SCREENSAVER_PROTECT_TEXT_1"},
        {7, ""},
        {-5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUIScreensaverWindow::NoticeActionKey(c.rule), c.key) << c.rule;
}

// The settings mode's window: a top-level window of 495 x 392 that hosts
// the engine's window; closing it ends the program.
TEST_F(ScreensaverGameTest, TheSettingsAreShownInTheirHostWindowAndEndWhenItCloses)
{
    ScreensaverGame game(GameModeSaverSettings, 12345);
    EXPECT_TRUE(platform::SystemScreenSaver::IsAllowed());
    ASSERT_NE(game.configWindow, nullptr);
    const platform::Window* host = game.configWindow->GetWindow();
    EXPECT_EQ(host->Kind(), platform::WindowKind::Windowed);
    EXPECT_EQ(host->ClientWidth(), 495);
    EXPECT_EQ(host->ClientHeight(), 392);
    EXPECT_EQ(game.engine->window->handle->Kind(), platform::WindowKind::Child);
    EXPECT_EQ(game.engine->window->handle->Parent(), game.configWindow->GetWindowId());
    EXPECT_EQ(game.engine->guiManager->camera->width, 495.0f);
    ASSERT_NE(game.optionsWindow, nullptr);
    EXPECT_TRUE(game.optionsWindow->root->IsShown());
    EXPECT_FALSE(Pump(game, 10));

    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadPicture(game, rgb, width, height));
    Keep("saver_settings", rgb, width, height);
    EXPECT_GT(Brightness(rgb), 20.0);

    // Maximising is refused; closing only asks the program to end.
    platform::TestSeam::InjectWindowEvent(*host, platform::InjectedWindowEvent::Maximized);
    EXPECT_FALSE(Pump(game, 2));
    platform::TestSeam::InjectWindowEvent(*host, platform::InjectedWindowEvent::Close);
    EXPECT_TRUE(Pump(game, 3));
}

// Done writes the four settings to the console variables and to the active
// profile, on the profile's file as the game left it meanwhile.
TEST_F(ScreensaverGameTest, DoneSavesTheSettingsInTheActiveProfileBesideTheGamesProgress)
{
    ScreensaverGame game(GameModeSaverSettings, 0);
    Profile* active = game.profileManager->SelectOrCreate(u"Marina");
    ASSERT_NE(active, nullptr);
    game.profileManager->activeProfile = active;
    game.engine->config->SetValue("ss_aquarium_index", "0");
    game.engine->config->SetValue("ss_exit_mode", "2");
    GUIScreensaverOptionsWindow& options = *game.optionsWindow;
    options.Show(true);
    ASSERT_EQ(options.profile, active);
    Pump(game, 2);

    // The game, running beside the settings, records progress in the same profile.
    {
        Profile gameCopy(active->log, active->fileManager, active->fileName, active->UserDataFolder);
        gameCopy.reachedStage = 3;
        ASSERT_TRUE(gameCopy.Save());
    }

    // Left from tank 0 is random; exit mode one step right; the cursor off.
    const auto click = [&](VantorEngine::GUIButton* button) {
        button->clicked = true;
        return Pump(game, 1);
    };
    EXPECT_FALSE(click(options.aquariumLeft));
    EXPECT_EQ(options.aquariumIndex, GUIScreensaverOptionsWindow::RandomAquarium);
    EXPECT_FALSE(click(options.aquariumRight));
    EXPECT_FALSE(click(options.aquariumRight));
    EXPECT_EQ(options.aquariumIndex, 1);
    EXPECT_FALSE(click(options.exitModeRight));
    EXPECT_EQ(options.exitMode, 3);
    options.showCursorBox->checked = false;
    // Nothing is applied before Done.
    EXPECT_EQ(game.engine->config->GetInt("ss_aquarium_index"), 0);
    EXPECT_TRUE(click(options.doneButton));

    EXPECT_EQ(game.engine->config->GetInt("ss_aquarium_index"), 1);
    EXPECT_EQ(game.engine->config->GetInt("ss_exit_mode"), 3);
    EXPECT_EQ(game.engine->config->GetInt("ss_show_cursor"), 0);
    Profile saved(active->log, active->fileManager, active->fileName, active->UserDataFolder);
    EXPECT_EQ(saved.settings.aquariumIndex, 1);
    EXPECT_EQ(saved.settings.exitMode, 3);
    EXPECT_EQ(saved.settings.showCursor, 0);
    EXPECT_EQ(saved.reachedStage, 3);
}

// Cancel and Escape close the window without applying anything; Defaults
// only shows the default values.
TEST_F(ScreensaverGameTest, CancelEscapeAndDefaultsApplyNothing)
{
    ScreensaverGame game(GameModeSaverSettings, 0);
    game.engine->config->SetValue("ss_aquarium_index", "2");
    game.engine->config->SetValue("ss_exit_mode", "0");
    GUIScreensaverOptionsWindow& options = *game.optionsWindow;
    options.Show(true);
    Focus(game);
    options.defaultsButton->clicked = true;
    EXPECT_FALSE(Pump(game, 1));
    EXPECT_EQ(options.aquariumIndex, 4);
    EXPECT_EQ(options.exitMode, 2);
    EXPECT_EQ(game.engine->config->GetInt("ss_aquarium_index"), 2);

    options.cancelButton->clicked = true;
    EXPECT_TRUE(Pump(game, 1));
    EXPECT_EQ(game.engine->config->GetInt("ss_aquarium_index"), 2);

    game.engine->config->SetCommandIdle("exit", true);
    options.Show(true);
    Pump(game, 2);
    platform::TestSeam::InjectFocus(*game.engine->window->handle, true);
    platform::TestSeam::InjectKey(*game.engine->window->handle, KeyEscape, true);
    EXPECT_TRUE(Pump(game, 3));
    platform::TestSeam::InjectKey(*game.engine->window->handle, KeyEscape, false);
    EXPECT_EQ(game.engine->config->GetInt("ss_exit_mode"), 0);
}

// Run mode saves no settings; the settings mode does, and the screensaver's
// music plays at its own volume.
TEST_F(ScreensaverGameTest, RunModeSavesNoSettingsAndTheSettingsModeDoes)
{
    const std::string settings = temp.File(std::string("data/") + GameTools::MakerName + "/Saltmere/Saltmere.ini");
    for (GameMode mode : {GameModeSaverRun, GameModeSaverSettings}) {
        SCOPED_TRACE(mode);
        std::ofstream(settings) << "v_fullscreen 0\r\nv_mode 640x480x32\r\n";
        {
            ScreensaverGame game(mode, 0);
            game.engine->config->SetValue("ss_exit_mode", "1");
            EXPECT_FLOAT_EQ(game.gameSounds->musicVolume, game.variables.ss_music_volume);
            Pump(game, 2);
            game.engine->RequestExit();
            game.ShutDown();
        }
        std::ifstream file(settings);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("ss_exit_mode") != std::string::npos, mode != GameModeSaverRun) << text;
    }
}

// Done writes the music volume as it was read while the slider was not
// moved (its 999 steps would make 0.225 into 0.225325), the default as it is
// after Defaults, and the slider's value once it was moved: in the settings
// file, and in the active profile.
TEST_F(ScreensaverGameTest, DoneWritesTheMusicVolumeTheSliderShows)
{
    const std::string settings = temp.File(std::string("data/") + GameTools::MakerName + "/Saltmere/Saltmere.ini");
    const auto written = [&] {
        std::ifstream file(settings);
        for (std::string line; std::getline(file, line);)
            if (line.rfind("ss_music_volume ", 0) == 0)
                return line.substr(16, line.find_last_not_of("\r") - 15);
        return std::string();
    };
    enum Step { Nothing, Defaults, Moved };
    const struct {
        const char* what;
        const char* read;
        Step step;
        const char* written;
        float inProfile;
    } cases[] = {
        {"not moved", "0.225", Nothing, "0.225", 0.225f},
        {"not moved, more digits", "0.7071", Nothing, "0.7071", 0.7071f},
        {"defaults", "0.9", Defaults, "0.225000", 0.225f},
        {"moved", "0.225", Moved, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(settings) << "v_fullscreen 0\r\nv_mode 640x480x32\r\nr_graphics_auto_detected 1\r\n"
                                << "ss_music_volume " << c.read << "\r\n";
        std::string expected = c.written ? c.written : "";
        {
            ScreensaverGame game(GameModeSaverSettings, 0);
            Profile* active = game.profileManager->SelectOrCreate(u"Marina");
            ASSERT_NE(active, nullptr);
            game.profileManager->activeProfile = active;
            active->settings.saverMusicVolume = game.engine->config->GetFloat("ss_music_volume");
            ASSERT_TRUE(active->Save());
            GUIScreensaverOptionsWindow& options = *game.optionsWindow;
            options.Show(true);
            Pump(game, 2);
            if (c.step == Defaults) {
                options.defaultsButton->clicked = true;
                EXPECT_FALSE(Pump(game, 1));
            }
            float inProfile = c.inProfile;
            if (c.step == Moved) {
                // Where a drag to the middle of the track leaves it.
                options.musicSlider->SetValue(0.5f);
                inProfile = options.musicSlider->value;
                char text[32];
                std::snprintf(text, sizeof text, "%.6f", static_cast<double>(inProfile));
                expected = text;
                ASSERT_NE(expected, "0.225");
            }
            options.doneButton->clicked = true;
            EXPECT_TRUE(Pump(game, 1));
            Profile saved(active->log, active->fileManager, active->fileName, active->UserDataFolder);
            EXPECT_FLOAT_EQ(saved.settings.saverMusicVolume, inProfile);
            game.ShutDown();
        }
        EXPECT_EQ(written(), expected);
    }
}

// The settings window as a user's mouse works it: the X server's own pointer
// moves to where each control is drawn on the screen and presses there.
class ScreensaverSettingsPointerTest : public ScreensaverGameTest {
protected:
    // The screen position of a point of the interface (495 x 392 units, y up)
    // as the picture shows it: interface to picture pixels, then the
    // picture's place in the window on the screen.
    static void ToScreen(ScreensaverGame& game, VantorEngine::Vector2 point, int& x, int& y)
    {
        const platform::Window& window = *game.engine->window->handle;
        const float units = game.engine->guiManager->camera->width;
        const float unitsHigh = game.engine->guiManager->camera->height;
        x = int(point.x / units * float(window.ClientWidth()));
        y = int((unitsHigh - point.y) / unitsHigh * float(window.ClientHeight()));
        window.ClientToScreen(x, y);
    }
    static VantorEngine::Vector2 Middle(const VantorEngine::GUIWindow* widget)
    {
        const VantorEngine::Vector2 at = widget->GetAbsolutePosition();
        return VantorEngine::Vector2(at.x + widget->size.x / 2.0f, at.y + widget->size.y / 2.0f);
    }
    // Moves there, presses and lets go, a few frames apart as a hand would.
    bool Click(ScreensaverGame& game, VantorEngine::Vector2 point)
    {
        int x = 0, y = 0;
        ToScreen(game, point, x, y);
        pointer.MoveTo(x, y);
        if (Pump(game, 3))
            return true;
        pointer.Press(1, true);
        if (Pump(game, 3))
            return true;
        pointer.Press(1, false);
        return Pump(game, 3);
    }

    platform::ServerPointer pointer;
};

TEST_F(ScreensaverSettingsPointerTest, ArrowsSliderDefaultsAndDoneAnswerTheServersPointer)
{
    ASSERT_TRUE(pointer.Available()) << "no X server with the test extension";
    ScreensaverGame game(GameModeSaverSettings, 0);
    ASSERT_NE(game.configWindow, nullptr);
    Profile* active = game.profileManager->SelectOrCreate(u"Marina");
    ASSERT_NE(active, nullptr);
    game.profileManager->activeProfile = active;
    game.engine->config->SetValue("ss_aquarium_index", "2");
    game.engine->config->SetValue("ss_exit_mode", "0");
    game.engine->config->SetValue("ss_music_volume", "0.9");
    GUIScreensaverOptionsWindow& options = *game.optionsWindow;
    options.Show(true);
    // The host window has the focus from its start, and hands it on to the
    // engine's window inside it, where the pointer's buttons count.
    TestSupport::Deadline focused(std::chrono::seconds(120));
    while (!game.engine->window->handle->HasFocus() && !focused.Passed())
        Pump(game, 1);
    ASSERT_TRUE(game.engine->window->handle->HasFocus());
    Pump(game, 20);

    // Defaults shows the default values.
    ASSERT_FALSE(Click(game, Middle(options.defaultsButton)));
    EXPECT_EQ(options.aquariumIndex, GUIScreensaverOptionsWindow::RandomAquarium);
    EXPECT_EQ(options.exitMode, 2);
    EXPECT_NEAR(options.musicSlider->value, 0.225f, 0.002f);
    // Random, then one step right is tank 0, another tank 1.
    ASSERT_FALSE(Click(game, Middle(options.aquariumRight)));
    ASSERT_FALSE(Click(game, Middle(options.aquariumRight)));
    EXPECT_EQ(options.aquariumIndex, 1);
    ASSERT_FALSE(Click(game, Middle(options.exitModeLeft)));
    EXPECT_EQ(options.exitMode, 1);

    // The knob is dragged to three quarters of the track, in small steps
    // between which no button changes.
    VantorEngine::GUISlider& slider = *options.musicSlider;
    const VantorEngine::Vector2 track = slider.GetAbsolutePosition();
    const auto along = [&](float value) {
        return VantorEngine::Vector2(track.x + slider.trackStart.x + slider.thumbSize.x / 2.0f +
                                         value * (slider.trackEnd.x - slider.trackStart.x),
                                     track.y + slider.size.y / 2.0f);
    };
    int x = 0, y = 0;
    ToScreen(game, along(slider.value), x, y);
    pointer.MoveTo(x, y);
    Pump(game, 3);
    pointer.Press(1, true);
    Pump(game, 3);
    ToScreen(game, along(0.75f), x, y);
    pointer.DragTo(x, y, 10);
    Pump(game, 3);
    EXPECT_NEAR(slider.value, 0.75f, 0.03f);
    pointer.Press(1, false);
    Pump(game, 3);

    EXPECT_TRUE(Click(game, Middle(options.doneButton)));
    EXPECT_EQ(game.engine->config->GetInt("ss_aquarium_index"), 1);
    EXPECT_EQ(game.engine->config->GetInt("ss_exit_mode"), 1);
    EXPECT_NEAR(std::atof(game.engine->config->GetValueString("ss_music_volume").c_str()), 0.75, 0.03);
    Profile saved(active->log, active->fileManager, active->fileName, active->UserDataFolder);
    EXPECT_EQ(saved.settings.aquariumIndex, 1);
    EXPECT_EQ(saved.settings.exitMode, 1);
    EXPECT_NEAR(saved.settings.saverMusicVolume, 0.75f, 0.03f);
}

} // namespace
