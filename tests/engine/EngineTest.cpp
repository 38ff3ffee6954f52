/*
 * Runs whole engines against a temporary folder and checks what they build, log, save and do on
 * input. A test writes any settings file first, then makes the engine, which reads it while it is
 * constructed. Input is injected into the window and has to be pumped before the engine can see
 * it. What is written at the end, the settings and the closing log lines, can be read only after
 * the engine is destroyed, so those tests keep it in an inner block. The last test needs no engine
 * and checks the error rule of the sound start-up by itself.
 */
#include "engine/Engine.h"

#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/FatalError.h"
#include "engine/core/FileError.h"
#include "engine/core/Log.h"
#include "engine/core/Window.h"
#include "tests/engine/core/WindowTestSupport.h"
#include "tests/support/TempFolder.h"

#include "platform/audio/AudioDevice.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <memory>

using namespace VantorEngine;
using WindowTestSupport::PumpMessages;
namespace DeviceKey = WindowTestSupport::DeviceKey;

namespace {

class EngineTest : public ::testing::Test {
protected:
    // Gives a new set on each call, so a test can change its copy before making an engine. Neither
    // video default is forced, which lets a settings file in the folder decide the mode.
    EngineParams Params() const
    {
        EngineParams params;
        params.appName = "Saltmere";
        params.version = 100;
        params.baseFolder = temp.Path();
        params.saveConfigOnExit = true;
        params.configName = "Saltmere";
        params.logEnabled = true;
        params.logCloseAfterWrite = false;
        params.logFolder = temp.Path();
        params.logName = "";
        params.configFolder = temp.Path();
        params.packFolder = "Data";
        params.parentWindow = 0;
        params.iconId = 101;
        params.cursorId = 1000;
        params.minimizeOnFocusLoss = false;
        params.forceDefaultVideoMode = false;
        params.defaultVideoMode = "640x480x32";
        params.forceDefaultFullscreen = false;
        params.defaultFullscreen = false;
        params.use3DSound = false;
        return params;
    }

    // Belongs to the fixture, so it outlives an engine local to a test body, and its files can
    // still be read once that engine is gone.
    TestSupport::TempFolder temp;
};

TEST_F(EngineTest, WindowTitleCarriesTheVersion)
{
    Engine engine(Params());
    EXPECT_EQ(engine.GetWindowTitle(), "Saltmere 1.00");
    struct Case {
        int version;
        const char* title;
    };
    // The version counts hundredths, and the part after the point keeps two digits: 5 gives 0.05,
    // not 0.5, and 210 gives 2.10.
    for (Case c : {Case{5, "Saltmere 0.05"}, Case{67, "Saltmere 0.67"}, Case{1234, "Saltmere 12.34"},
                   Case{210, "Saltmere 2.10"}}) {
        // The title is put together from the parameters at each call, so the running engine needs
        // no restart to show the new number.
        engine.params.version = c.version;
        EXPECT_EQ(engine.GetWindowTitle(), c.title);
    }
}

TEST_F(EngineTest, BuildsTheServicesOfThisBuildAndTheWindowFromTheSettings)
{
    // Differs from the default 640x480x32, so a width of 800 below proves that the file was read.
    temp.Write("Saltmere.ini", "v_mode 800x600x16\r\nv_fullscreen 0\r\n");
    Engine engine(Params());
    // The checks that stop the test come first, because the window is dereferenced further down.
    ASSERT_NE(engine.log, nullptr);
    ASSERT_NE(engine.memoryManager, nullptr);
    ASSERT_NE(engine.fileManager, nullptr);
    ASSERT_NE(engine.timeManager, nullptr);
    ASSERT_NE(engine.config, nullptr);
    ASSERT_NE(engine.window, nullptr);
    ASSERT_NE(engine.controls, nullptr);
    ASSERT_NE(engine.renderSystem, nullptr);
    ASSERT_NE(engine.cameraManager, nullptr);
    ASSERT_NE(engine.lightManager, nullptr);
    ASSERT_NE(engine.shaderManager, nullptr);
    ASSERT_NE(engine.modelManager, nullptr);
    ASSERT_NE(engine.spriteManager, nullptr);
    ASSERT_NE(engine.particleSystemManager, nullptr);
    ASSERT_NE(engine.screenCapture, nullptr);
    EXPECT_NE(engine.guiManager, nullptr);
    // This build has no console, so the two updates below also show that a frame copes with the
    // null pointer.
    EXPECT_EQ(engine.console, nullptr);
    EXPECT_EQ(engine.window->width, 800);
    EXPECT_EQ(engine.window->height, 600);
    EXPECT_EQ(engine.window->handle->ClientWidth(), 800);
    EXPECT_FALSE(engine.window->fullscreen);
    // Frames run without the services that are not there.
    engine.Update();
    engine.Update();
    EXPECT_FALSE(engine.IsExitRequested());
}

TEST_F(EngineTest, EmptyAppNameFallsBackToTheEnginesOwnName)
{
    EngineParams params = Params();
    params.appName = "";
    params.configName = "";
    // With the name empty the engine replaces the version too: 300 becomes 67, hence the title's
    // 0.67.
    params.version = 300;
    {
        Engine engine(params);
        EXPECT_EQ(engine.params.appName, "Vantor Engine");
        EXPECT_EQ(engine.params.version, 67);
        EXPECT_EQ(engine.GetWindowTitle(), "Vantor Engine 0.67");
    }
    // Both files are named after the replaced name, not after the empty one that was given.
    EXPECT_NE(temp.Read("Vantor Engine.html").find("Vantor Engine Log"), std::string::npos);
    EXPECT_NE(temp.Read("Vantor Engine.ini").find("v_mode 640x480x32"), std::string::npos);
}

TEST_F(EngineTest, ExitRequestIsLoggedByTheNextUpdate)
{
    Engine engine(Params());
    EXPECT_FALSE(engine.IsExitRequested());
    engine.RequestExit();
    EXPECT_TRUE(engine.IsExitRequested());
    // The request counts at once, while its log line waits for this update, which must leave the
    // request standing.
    engine.Update();
    EXPECT_TRUE(engine.IsExitRequested());
    bool logged = false;
    for (const LogMessage& message : engine.log->FrameMessagesCopy())
        logged = logged || message.text.find("\nExiting...\n") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EngineTest, ClosingTheWindowRequestsExit)
{
    Engine engine(Params());
    platform::TestSeam::InjectWindowEvent(*engine.window->handle, platform::InjectedWindowEvent::Close);
    // Handling the close message is enough to request the exit; no engine update is needed.
    PumpMessages();
    EXPECT_TRUE(engine.IsExitRequested());
}

TEST_F(EngineTest, PrintScreenTakesOneScreenshotInItsFrame)
{
    Engine engine(Params());
    platform::TestSeam::InjectFocus(*engine.window->handle, true);
    platform::TestSeam::InjectKey(*engine.window->handle, DeviceKey::PrintScreen, true);
    PumpMessages();
    // The order matters: pumping delivers the key, the controls turn it into the command, and the
    // engine's update then carries the command out.
    engine.controls->Update();
    engine.Update();
    // The screen capture handled the command in the same frame.
    EXPECT_TRUE(engine.config->IsCommandIdle("sc_take_screenshot"));
    EXPECT_FALSE(temp.Read("ScreenCaptures/picture000.tga").empty());
    // Still held in the next frame: no second picture.
    engine.controls->Update();
    engine.Update();
    EXPECT_TRUE(temp.Read("ScreenCaptures/picture001.tga").empty());
    platform::TestSeam::InjectKey(*engine.window->handle, DeviceKey::PrintScreen, false);
    platform::TestSeam::InjectFocus(*engine.window->handle, false);
    PumpMessages();
}

TEST_F(EngineTest, SettingsAreSavedOnExitOnlyWhenAsked)
{
    // The comment and the unknown variable make any rewriting visible when the file is compared
    // whole.
    const std::string original = "// kept as found\r\nv_vsync 0\r\nsome_later_variable 5\r\n";
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        // Written again for each pass, so both start from the same text.
        temp.Write("Saltmere.ini", original);
        EngineParams params = Params();
        params.saveConfigOnExit = save;
        {
            Engine engine(params);
            EXPECT_FALSE(engine.config->engineVariables.v_vsync);
            // Changed only in memory, so the value can reach the file through the save at the end
            // alone. It is written with six decimals, as 1.500000.
            engine.config->engineVariables.v_gamma = 1.5f;
        }
        const std::string after = temp.Read("Saltmere.ini");
        if (save) {
            EXPECT_NE(after.find("v_gamma 1.500000\r\n"), std::string::npos);
            EXPECT_NE(after.find("v_vsync 0\r\n"), std::string::npos);
        } else {
            EXPECT_EQ(after, original);
        }
    }
}

TEST_F(EngineTest, LogIsWrittenAndClosedInTheLogFolder)
{
    {
        Engine engine(Params());
        engine.Update();
    }
    const std::string log = temp.Read("Saltmere.html");
    EXPECT_NE(log.find("Window creation:"), std::string::npos);
    EXPECT_NE(log.find("Initialization of DirectInput devices..."), std::string::npos);
    // This line and the next are logged while the engine is being destroyed.
    EXPECT_NE(log.find("Window destroying:"), std::string::npos);
    EXPECT_NE(log.find("Saltmere Log end"), std::string::npos);
}

TEST_F(EngineTest, RunsSilentWithoutASoundDeviceAndWithSoundOtherwise)
{
    struct Case {
        platform::AudioBackend backend;
        bool sound;
    };
    for (Case c : {Case{platform::AudioBackend::None, false}, Case{platform::AudioBackend::ReadBack, true}}) {
        platform::AudioDeviceOptions options;
        options.backend = c.backend;
        // Set before the engine is made, since the engine opens its sound device during
        // construction.
        platform::AudioDevice::SetDefaultOptions(options);
        {
            Engine engine(Params());
            EXPECT_EQ(engine.soundSystem != nullptr, c.sound);
            EXPECT_EQ(engine.soundManager != nullptr, c.sound);
            engine.Update(); // skips or updates the sound services
        }
        const std::string log = temp.Read("Saltmere.html");
        // Both passes use one log file, so the second finds no failure only because a new engine
        // starts the log afresh. Without a device the text is found and both sides are true; with
        // one both are false.
        EXPECT_EQ(log.find("Failed to create a device") != std::string::npos, !c.sound);
    }
    // The options are shared by the whole process, so they are put back for the tests that follow.
    platform::AudioDevice::SetDefaultOptions(platform::AudioDeviceOptions{});
}

TEST(SoundStartUpTest, SoundFailuresLeaveTheProgramSilentButFatalErrorsPass)
{
    // An ordinary error and a file error are swallowed, which costs only the sound; a fatal error
    // has to reach the caller.
    EXPECT_NO_THROW(RunSoundStartUp([] { throw Error("Failed to create a device"); }));
    EXPECT_NO_THROW(RunSoundStartUp([] { throw FileError("Failed to open \"x.wav\" file"); }));
    EXPECT_THROW(RunSoundStartUp([] { throw FatalError("Out of memory"); }), FatalError);

    // A sound manager that fails leaves the sound system in place.
    int soundSystem = 0, soundManager = 0;
    // The numbers stand in for the two objects. The throw skips the last assignment and nothing
    // undoes the first, which leaves 1 and 0.
    RunSoundStartUp([&] {
        soundSystem = 1;
        if (soundSystem)
            throw Error("no manager");
        soundManager = 1;
    });
    EXPECT_EQ(soundSystem, 1);
    EXPECT_EQ(soundManager, 0);
}

} // namespace
