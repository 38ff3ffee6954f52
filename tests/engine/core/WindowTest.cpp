/*
 * Drives the engine's window by two routes: messages handed straight to HandleMessage, and events
 * injected through the platform's test seam and dispatched by PumpMessages. Results are read from
 * the window, from the engine variables in the shared configuration, and from ExitIssued, which
 * tells whether the exit command has left its idle state. Injected events need a pump before their
 * effects can be checked. Lost focus and a vanished parent are acted on in Update, so those tests
 * call it themselves.
 */
#include "engine/core/Window.h"

#include "tests/engine/core/WindowTestSupport.h"

#include "platform/seam/ForeignWindow.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace VantorEngine;
using platform::Message;
using platform::MessageResult;
using platform::MessageType;
using platform::SystemCommand;
using platform::TestSeam;
using WindowTestSupport::PumpMessages;
namespace DeviceKey = WindowTestSupport::DeviceKey;

namespace {

class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<Window> MakeWindow(bool fullscreen = false, platform::NativeWindowId parent = 0,
                                       bool minimizeOnFocusLoss = false, int width = 320, int height = 240)
    {
        auto window = std::make_unique<Window>(nullptr, &services.config, &services.log, "Window test", parent, 0, 0,
                                               minimizeOnFocusLoss, width, height, fullscreen);
        // Clears whatever creating the window queued, so that a test's own events are not mixed
        // with it.
        PumpMessages();
        return window;
    }

    EngineVariables& Variables() { return services.config.engineVariables; }

    // The window is given plain pointers to this config and log. Each test holds its window in a
    // local, which is destroyed before the fixture, so the pointers stay valid for the window's
    // whole life.
    WindowTestSupport::Services services;
};

// Builds a message by hand, so that a test can check HandleMessage's return value, which the pump
// does not pass back.
Message Make(MessageType type, SystemCommand command = SystemCommand::None, int key = 0, char16_t character = 0)
{
    Message message;
    message.type = type;
    message.command = command;
    message.key = key;
    message.character = character;
    return message;
}

TEST_F(WindowTest, MessageTable)
{
    struct Case {
        const char* what;
        Message message;
        MessageResult result;
        bool exit;
        bool stopEngine;
    };
    // Three rows ask for exit: close, quit and the close command. Minimise is the one that stops
    // the engine, and it still returns Default.
    const Case cases[] = {
        {"close", Make(MessageType::Close), MessageResult::Handled, true, false},
        {"quit", Make(MessageType::Quit), MessageResult::Handled, true, false},
        {"system key up", Make(MessageType::SystemKeyUp, SystemCommand::None, 0x12), MessageResult::Handled, false,
         false},
        {"key up", Make(MessageType::KeyUp, SystemCommand::None, 0x41), MessageResult::Default, false, false},
        {"minimise", Make(MessageType::SystemCommand, SystemCommand::Minimize), MessageResult::Default, false, true},
        {"maximise", Make(MessageType::SystemCommand, SystemCommand::Maximize), MessageResult::Handled, false, false},
        {"task list", Make(MessageType::SystemCommand, SystemCommand::TaskList), MessageResult::Handled, false, false},
        {"screen saver", Make(MessageType::SystemCommand, SystemCommand::ScreenSave), MessageResult::Handled, false,
         false},
        {"hot key", Make(MessageType::SystemCommand, SystemCommand::HotKey), MessageResult::Handled, false, false},
        {"monitor power", Make(MessageType::SystemCommand, SystemCommand::MonitorPower), MessageResult::Handled, false,
         false},
        {"close command", Make(MessageType::SystemCommand, SystemCommand::Close), MessageResult::Handled, true, false},
        {"focus lost", Make(MessageType::FocusLost), MessageResult::Default, false, false},
    };
    auto window = MakeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One window serves all rows, so both side effects are put back first. Otherwise the exit
        // issued by "close" would still show in the "system key up" row.
        services.config.SetCommandIdle("exit", true);
        Variables().s_stop_engine = false;
        EXPECT_EQ(window->HandleMessage(c.message), c.result);
        EXPECT_EQ(services.ExitIssued(), c.exit);
        EXPECT_EQ(Variables().s_stop_engine, c.stopEngine);
        // No row counts as input, not even the key release.
        EXPECT_FALSE(window->inputPending);
    }
}

TEST_F(WindowTest, EveryWayOfClosingIssuesExitAndLeavesTheWindow)
{
    struct Case {
        const char* what;
        std::function<void(const platform::Window&)> close;
    };
    const Case cases[] = {
        {"close button",
         [](const platform::Window& w) { TestSeam::InjectWindowEvent(w, platform::InjectedWindowEvent::Close); }},
        {"quit", [](const platform::Window&) { TestSeam::InjectQuit(); }},
        {"Alt+F4",
         [](const platform::Window& w) {
             // F4 must go down while Alt is held to make the chord. Both are released afterwards
             // so that no key stays down.
             TestSeam::InjectKey(w, DeviceKey::LeftAlt, true);
             TestSeam::InjectKey(w, DeviceKey::F4, true);
             TestSeam::InjectKey(w, DeviceKey::F4, false);
             TestSeam::InjectKey(w, DeviceKey::LeftAlt, false);
         }},
    };
    auto window = MakeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to idle before each way of closing, or the first one would make the later checks
        // pass by itself.
        services.config.SetCommandIdle("exit", true);
        c.close(*window->handle);
        PumpMessages();
        EXPECT_TRUE(services.ExitIssued());
        // Closing issues a command and does not destroy the window: it stays visible, its id still
        // leads to the same object, and the next row uses it again.
        EXPECT_TRUE(window->handle->IsVisible());
        EXPECT_EQ(platform::Window::FromId(window->handle->Id()), window->handle.get());
    }
}

TEST_F(WindowTest, KeysAndCharactersSetTheLastInput)
{
    auto window = MakeWindow();
    // A key followed in the same frame by its character: the character wins.
    TestSeam::InjectKey(*window->handle, DeviceKey::A, true);
    TestSeam::InjectText(*window->handle, "a");
    PumpMessages();
    EXPECT_TRUE(window->inputPending);
    EXPECT_TRUE(window->isChar);
    EXPECT_EQ(window->lastKey, u'a');

    // Control characters change nothing; their key messages do.
    window->inputPending = false;
    // Handed over directly, so that no key message comes with it and the character's effect is
    // seen alone.
    window->HandleMessage(Make(MessageType::Character, SystemCommand::None, 0, u'\b'));
    EXPECT_FALSE(window->inputPending);
    EXPECT_EQ(window->lastKey, u'a');
    TestSeam::InjectKey(*window->handle, DeviceKey::Backspace, true);
    PumpMessages();
    EXPECT_TRUE(window->inputPending);
    // Backspace has the value 0x08 both as a key and as a character, so isChar is what tells the
    // two apart.
    EXPECT_FALSE(window->isChar);
    EXPECT_EQ(window->lastKey, 0x08);

    // A key with Alt held arrives as a system key and still counts.
    TestSeam::InjectKey(*window->handle, DeviceKey::LeftAlt, true);
    TestSeam::InjectKey(*window->handle, DeviceKey::X, true);
    PumpMessages();
    TestSeam::InjectKey(*window->handle, DeviceKey::X, false);
    TestSeam::InjectKey(*window->handle, DeviceKey::LeftAlt, false);
    PumpMessages();
    // The key's code is kept, hence the capital letter, and the releases of X and Alt that
    // followed have not replaced it.
    EXPECT_EQ(window->lastKey, 'X');
    EXPECT_FALSE(services.ExitIssued());
}

TEST_F(WindowTest, MinimiseStopsTheEngineAndRestoreClampsTheDisplayValuesInFullScreen)
{
    auto window = MakeWindow();
    TestSeam::InjectWindowEvent(*window->handle, platform::InjectedWindowEvent::Minimized);
    PumpMessages();
    EXPECT_TRUE(Variables().s_stop_engine);

    // The window was made windowed; setting the variable is enough to make the restore clamp.
    Variables().v_fullscreen = true;
    Variables().v_gamma = 3.5f;
    Variables().v_contrast = -1.0f;
    Variables().v_brightness = 1.5f;
    TestSeam::InjectWindowEvent(*window->handle, platform::InjectedWindowEvent::Restored);
    PumpMessages();
    EXPECT_FALSE(Variables().s_stop_engine);
    // Gamma is cut from 3.5 to 2 and contrast raised from -1 to 0, while brightness 1.5 is within
    // its range and stays.
    EXPECT_EQ(Variables().v_gamma, 2.0f);
    EXPECT_EQ(Variables().v_contrast, 0.0f);
    EXPECT_EQ(Variables().v_brightness, 1.5f);
}

TEST_F(WindowTest, RestoreInAWindowLeavesTheDisplayValues)
{
    auto window = MakeWindow();
    // The full-screen variable is left at its default here, so a value that would be cut to 2 in
    // full screen survives the restore.
    Variables().v_gamma = 3.5f;
    window->HandleMessage(Make(MessageType::SystemCommand, SystemCommand::Restore));
    EXPECT_EQ(Variables().v_gamma, 3.5f);
}

TEST_F(WindowTest, FullScreenWindowClampsTheDisplayValuesAtCreation)
{
    // Set before the window exists, because the clamping under test happens while it is being
    // made.
    Variables().v_gamma = 3.5f;
    Variables().v_contrast = -1.0f;
    auto window = MakeWindow(true);
    EXPECT_TRUE(window->fullscreen);
    EXPECT_TRUE(window->handle->IsFullScreen());
    EXPECT_EQ(Variables().v_gamma, 2.0f);
    EXPECT_EQ(Variables().v_contrast, 0.0f);
}

TEST_F(WindowTest, LosingTheFocusMinimisesWhenAsked)
{
    auto window = MakeWindow(false, 0, true);
    TestSeam::InjectFocus(*window->handle, false);
    PumpMessages();
    // Stops here if the focus is still held, since Update would then have nothing to act on.
    ASSERT_FALSE(window->HasFocus());
    // Update reacts to the lost focus, and the pump after it delivers the messages that follow
    // from minimising.
    window->Update();
    PumpMessages();
    EXPECT_TRUE(Variables().s_stop_engine);
}

TEST_F(WindowTest, WithoutTheSettingLosingTheFocusChangesNothing)
{
    // The steps match the previous test, so the setting alone makes the difference.
    auto window = MakeWindow(false, 0, false);
    TestSeam::InjectFocus(*window->handle, false);
    PumpMessages();
    window->Update();
    PumpMessages();
    EXPECT_FALSE(Variables().s_stop_engine);
}

TEST_F(WindowTest, WindowedWindowIsCentredOnTheDesktopEvenWhenLarger)
{
    int desktopWidth = 0, desktopHeight = 0;
    ASSERT_TRUE(platform::Window::GetDesktopSize(desktopWidth, desktopHeight));
    // The excess is fixed, so the expected corner does not depend on the desktop: centring gives
    // -320 / 2 = -160 and -176 / 2 = -88.
    const int width = desktopWidth + 320, height = desktopHeight + 176;
    auto window = MakeWindow(false, 0, false, width, height);
    int x = 0, y = 0;
    // Converts in place: the client area's corner (0, 0) goes in and its desktop position comes
    // out.
    window->handle->ClientToScreen(x, y);
    EXPECT_EQ(x, -160);
    EXPECT_EQ(y, -88);
    EXPECT_EQ(window->handle->ClientWidth(), width);
}

TEST_F(WindowTest, SetFullScreenSwitchesATopLevelWindowBothWays)
{
    auto window = MakeWindow();
    // Out of range on purpose, so that the switch to full screen has to clamp it as creation does.
    Variables().v_gamma = 5.0f;
    window->SetFullScreen(1280, 1024, true, 640, 480);
    PumpMessages();
    EXPECT_TRUE(window->fullscreen);
    EXPECT_TRUE(window->handle->IsFullScreen());
    EXPECT_EQ(Variables().v_gamma, 2.0f);

    // The last pair is the size used in a window, so the width becomes 400 and not 1280.
    window->SetFullScreen(1280, 1024, false, 400, 300);
    PumpMessages();
    EXPECT_FALSE(window->handle->IsFullScreen());
    EXPECT_EQ(window->width, 400);
    EXPECT_EQ(window->handle->ClientWidth(), 400);
}

TEST_F(WindowTest, ChildWindowEndsTheProgramWhenItsParentVanishes)
{
    platform::ForeignWindow parent(300, 200);
    // An id of 0 is what MakeWindow passes for a window without a parent, so the rest would test
    // the wrong kind.
    ASSERT_NE(parent.Id(), 0u);
    // Asks for full screen, minimising on focus loss and 800x600. Having a parent overrules all
    // three: the child stays windowed, is not minimised and takes the parent's 300x200.
    auto window = MakeWindow(true, parent.Id(), true, 800, 600);
    EXPECT_EQ(window->handle->Kind(), platform::WindowKind::Child);
    EXPECT_FALSE(window->fullscreen);
    EXPECT_EQ(window->width, 300);
    EXPECT_EQ(window->height, 200);
    // Must hold before front() is called, which is undefined on an empty container.
    ASSERT_FALSE(window->parentChain.empty());
    EXPECT_EQ(window->parentChain.front(), parent.Id());

    // A child is never minimised, and it does not minimise on losing the focus.
    EXPECT_EQ(window->HandleMessage(Make(MessageType::SystemCommand, SystemCommand::Minimize)), MessageResult::Handled);
    // The parent still exists, so this Update must not issue exit; the one after Destroy must.
    window->Update();
    PumpMessages();
    EXPECT_FALSE(Variables().s_stop_engine);
    EXPECT_FALSE(services.ExitIssued());

    parent.Destroy();
    // Nothing is pumped in between: Update itself finds that the parent is gone.
    window->Update();
    EXPECT_TRUE(services.ExitIssued());
}

TEST(CharToWideTest, ConvertsOneCharacterInTheCurrentLocale)
{
    EXPECT_EQ(CharToWide('z'), u'z');
    EXPECT_EQ(CharToWide(' '), u' ');
    EXPECT_EQ(CharToWide('\0'), u'A');
}

} // namespace

namespace {

// A size the display cannot give (a settings file asking for more than any
// screen) does not end the program: the window takes the default mode, says
// so in the log, and "v_mode" holds the mode it stands in.
TEST_F(WindowTest, ASizeTheDisplayCannotGiveFallsBackToTheDefaultMode)
{
    // Names the same impossible size as the window is asked for, so the later check shows that the
    // variable was rewritten.
    Variables().v_mode = "99999x99999x32";
    auto window = MakeWindow(false, 0, false, 99999, 99999);
    ASSERT_TRUE(window->handle);
    EXPECT_EQ(window->width, 800);
    EXPECT_EQ(window->height, 600);
    EXPECT_EQ(Variables().v_mode, "800x600x32");
    bool logged = false;
    // Looks through all the messages, since others may be logged around the warning; type and text
    // must match in the same one.
    for (const LogMessage& message : services.log.FrameMessagesCopy())
        logged = logged || (message.type == LogMessageType::Warning &&
                            message.text.find("the default mode 800x600x32 is used") != std::string::npos);
    EXPECT_TRUE(logged);
}

} // namespace
