#include "engine/core/Controls_DI7.h"

#include "engine/core/TimeManager.h"
#include "engine/core/Window.h"
#include "tests/engine/core/WindowTestSupport.h"

#include "platform/seam/TestSeam.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VantorEngine;
using platform::TestSeam;
using WindowTestSupport::PumpMessages;
namespace DeviceKey = WindowTestSupport::DeviceKey;
namespace DeviceButton = WindowTestSupport::DeviceButton;

namespace {

// A window with the input focus and the input on it. The window is hidden and
// given the focus through the seam, so tests running side by side on one X
// server cannot take the focus (and with it every held key) from each other.
class ControlsTest : public ::testing::Test {
protected:
    // Q pressed, typing "q", opens a window that blocks the keys.
    void PressQAndBlockIt()
    {
        Key(DeviceKey::Q, true);
        TestSeam::InjectText(*window->handle, "q");
        Frame();
        controls->BlockKeys();
        EndFrame();
    }
    // What reached the window this frame: characters as themselves, key
    // messages as '|'.
    std::string Typed() const
    {
        std::string typed;
        for (const WindowInput& input : window->frameInput)
            typed += input.isChar ? static_cast<char>(input.code) : '|';
        return typed;
    }

    void SetUp() override
    {
        window = std::make_unique<Window>(nullptr, &services.config, &services.log, "Input test", 0, 0, 0, false, 320,
                                          240, false);
        window->handle->Hide();
        PumpMessages();
        TestSeam::InjectFocus(*window->handle, true);
        PumpMessages();
        controls = std::make_unique<Controls_DI7>(&services.config, &timeManager, &services.log, window.get());
    }
    void TearDown() override
    {
        TestSeam::InjectFocus(*window->handle, false);
        PumpMessages();
    }

    // One frame of the program: messages, the input's update; the caller
    // checks, then ends the frame.
    void Frame()
    {
        PumpMessages();
        controls->Update();
    }
    void EndFrame() { controls->EndFrame(); }

    void Key(int deviceCode, bool down, bool repeat = false)
    {
        TestSeam::InjectKey(*window->handle, deviceCode, down, repeat);
    }

    WindowTestSupport::Services services;
    TimeManager timeManager;
    std::unique_ptr<Window> window;
    std::unique_ptr<Controls_DI7> controls;
};

TEST_F(ControlsTest, KeysAreAskedByNameInAnyCase)
{
    struct Case {
        int deviceCode;
        const char* asked;
        const char* name;
    };
    const Case cases[] = {
        {DeviceKey::A, "a", "A"},
        {DeviceKey::Numpad0, "numpad_0", "NUMPAD_0"},
        {DeviceKey::Semicolon, ";", ";"},
        {DeviceKey::Digit1, "1", "1"},
        {DeviceKey::Escape, "Escape", "ESCAPE"},
        {DeviceKey::Backslash, "\\", "\\"},
        {DeviceKey::RightAlt, "ralt", "RALT"},
        {DeviceKey::PrintScreen, "PrintScrn", "PRINTSCRN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key(c.deviceCode, true);
        Frame();
        EXPECT_TRUE(controls->IsKeyDown(c.asked));
        EXPECT_TRUE(controls->WasKeyPressed(c.name));
        EXPECT_TRUE(controls->keysHeld.at(c.name));
        EndFrame();
        Key(c.deviceCode, false);
        Frame();
        EXPECT_FALSE(controls->IsKeyDown(c.asked));
        EndFrame();
    }
    EXPECT_FALSE(controls->IsKeyDown("ESC"));
    EXPECT_FALSE(controls->WasKeyPressed("NOSUCHKEY"));
}

TEST_F(ControlsTest, KeyWithoutANameSetsNothing)
{
    Key(DeviceKey::LeftSystem, true);
    Frame();
    EXPECT_FALSE(controls->IsAnyKeyDown());
    EXPECT_FALSE(controls->IsAnyKeyPressed());
    EndFrame();
    Key(DeviceKey::LeftSystem, false);
}

// Each named key, pressed on the device, is down under its own name and no
// other, and up again after its release.
TEST_F(ControlsTest, EveryNamedKeyIsDownUnderItsOwnNameOnly)
{
    ASSERT_FALSE(controls->keyCodes.empty());
    for (const auto& [name, code] : controls->keyCodes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(controls->keyNames.at(code), name);
        EXPECT_EQ(controls->keysHeld.count(name), 1u);
        Key(code, true);
        Frame();
        std::vector<std::string> down;
        for (const std::string& other : Controls::KeyNames())
            if (controls->IsKeyDown(other))
                down.push_back(other);
        EXPECT_EQ(down, std::vector<std::string>{name});
        EXPECT_TRUE(controls->WasKeyPressed(name));
        EndFrame();
        Key(code, false);
        Frame();
        EXPECT_FALSE(controls->IsAnyKeyDown());
        EndFrame();
    }
}

TEST_F(ControlsTest, HeldKeyIsPressedOnlyInItsFirstFrame)
{
    Key(DeviceKey::Space, true);
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_TRUE(controls->IsKeyDown("SPACE"));
        EXPECT_EQ(controls->WasKeyPressed("SPACE"), frame == 0);
        EXPECT_EQ(controls->IsAnyKeyPressed(), frame == 0);
        EndFrame();
    }
    Key(DeviceKey::Space, false);
    Frame();
    EXPECT_FALSE(controls->IsAnyKeyDown());
    EndFrame();
}

TEST_F(ControlsTest, KeyPressedAndReleasedBetweenFramesIsPressedNotHeld)
{
    Key(DeviceKey::P, true);
    Key(DeviceKey::P, false);
    Frame();
    EXPECT_TRUE(controls->WasKeyPressed("P"));
    EXPECT_TRUE(controls->IsKeyDown("P"));
    EXPECT_FALSE(controls->keysHeld.at("P"));
    EndFrame();
    Frame();
    EXPECT_FALSE(controls->IsKeyDown("P"));
    EndFrame();
}

TEST_F(ControlsTest, ImmediateModeReadsTheStateAndMissesAQuickPress)
{
    controls->keyboardBuffered = false;
    Key(DeviceKey::Digit1, true);
    Frame();
    EXPECT_TRUE(controls->WasKeyPressed("1"));
    EndFrame();
    Key(DeviceKey::Digit1, false);
    Frame();
    EXPECT_FALSE(controls->IsKeyDown("1"));
    EndFrame();

    Key(DeviceKey::Digit2, true);
    Key(DeviceKey::Digit2, false);
    Frame();
    EXPECT_FALSE(controls->IsAnyKeyPressed());
    EndFrame();
}

// A name typed fast, Enter, and a click, all between two frames (a slow
// frame): far more than the device buffers hold, and nothing is lost. Each
// press comes in a frame of its own, in the order they were made, with the
// releases that followed it; the window's keys and characters come in the
// same frame as their press.
TEST_F(ControlsTest, EveryPressComesInOrderInAFrameOfItsOwn)
{
    const struct {
        int code;
        const char* name;
        const char* text;
        int virtualKey;
    } typed[] = {
        {DeviceKey::A, "A", "a", 'A'}, {DeviceKey::B, "B", "b", 'B'}, {DeviceKey::C, "C", "c", 'C'},
        {DeviceKey::D, "D", "d", 'D'}, {DeviceKey::E, "E", "e", 'E'}, {DeviceKey::F, "F", "f", 'F'},
        {DeviceKey::G, "G", "g", 'G'}, {DeviceKey::H, "H", "h", 'H'}, {DeviceKey::Enter, "ENTER", "", 0x0D},
    };
    for (const auto& key : typed) {
        Key(key.code, true);
        if (*key.text)
            TestSeam::InjectText(*window->handle, key.text);
        Key(key.code, false);
    }
    for (int i = 0; i < 12; ++i)
        TestSeam::InjectMouseMotion(*window->handle, 2, 0);
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true);
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false);

    std::vector<std::string> pressed;
    std::string characters;
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        if (frame == 0) {
            EXPECT_EQ(controls->mouseDelta.x, 24.0f); // movement counts at once
        }
        std::vector<std::string> now;
        for (const std::string& name : Controls::KeyNames())
            if (controls->WasKeyPressed(name))
                now.push_back(name);
        EXPECT_LE(now.size(), 1u);
        pressed.insert(pressed.end(), now.begin(), now.end());
        EXPECT_FALSE(controls->IsAnyKeyDown() && now.empty());
        for (const WindowInput& input : window->frameInput) {
            if (input.isChar)
                characters += static_cast<char>(input.code);
            else
                EXPECT_TRUE(now.size() == 1 && input.code == typed[pressed.size() - 1].virtualKey) << input.code;
        }
        EndFrame();
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "ENTER", "MOUSE1"}));
    EXPECT_EQ(characters, "abcdefgh");
    EXPECT_FALSE(window->inputPending);
}

// Escape closes a dialog, Enter 30 ms later: at a slow frame both arrive
// together. Escape acts alone first, and the dialog it closed blocks the
// keys; Escape was let go before Enter came, so Enter acts in the next frame
// on the window in front then, as it does at full speed.
TEST_F(ControlsTest, EscapeThenEnterInOneFrameActAsEscapeFirstThenEnter)
{
    Key(DeviceKey::Escape, true);
    Key(DeviceKey::Escape, false);
    Key(DeviceKey::Enter, true);
    Key(DeviceKey::Enter, false);
    Frame();
    EXPECT_TRUE(controls->WasKeyPressed("ESCAPE"));
    EXPECT_FALSE(controls->WasKeyPressed("ENTER"));
    ASSERT_EQ(window->frameInput.size(), 1u);
    EXPECT_EQ(window->frameInput[0].code, 0x1B);
    EXPECT_EQ(window->heldInput.size(), 1u); // Enter's key waits
    // The dialog closes on Escape.
    controls->BlockKeys();
    EXPECT_FALSE(controls->WasKeyPressed("ESCAPE"));
    EXPECT_TRUE(controls->AllKeysBlocked());
    EndFrame();

    Frame();
    EXPECT_FALSE(controls->KeysBlocked());
    EXPECT_TRUE(controls->WasKeyPressed("ENTER"));
    ASSERT_EQ(window->frameInput.size(), 1u);
    EXPECT_EQ(window->frameInput[0].code, 0x0D);
    EndFrame();
    Frame();
    EXPECT_FALSE(controls->IsAnyKeyDown());
    EndFrame();
}

TEST_F(ControlsTest, MouseButtonsHaveTheirNames)
{
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true);
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Right, true);
    Frame();
    EXPECT_TRUE(controls->WasKeyPressed("mouse1"));
    EndFrame();
    Frame();
    EXPECT_TRUE(controls->IsKeyDown("MOUSE1"));
    EXPECT_TRUE(controls->WasKeyPressed("MOUSE2"));
    EndFrame();
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false);
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Right, false);
    Frame();
    EXPECT_FALSE(controls->IsAnyKeyDown());
    EndFrame();
}

// Two whole clicks and a key between two frames: each press and release is
// kept in order, the button's with the time the X server gave it, the key's
// with the time it was taken from the queue; each press comes in a frame of
// its own with the release that followed it. The next frame starts without
// them, and a block hides them.
TEST_F(ControlsTest, EveryPressAndReleaseIsKeptInOrderWithItsTime)
{
    const uint32_t server[] = {70000, 70090, 70150, 70240};
    for (int i = 0; i < 4; ++i) {
        TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, i % 2 == 0, server[i]);
        if (i == 1)
            Key(DeviceKey::A, true);
    }
    std::vector<KeyTransition> clicks;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        const std::vector<KeyTransition> buttons = controls->KeyTransitions("mouse1");
        const std::vector<KeyTransition> keys = controls->KeyTransitions("A");
        clicks.insert(clicks.end(), buttons.begin(), buttons.end());
        // The click, the key, the click.
        EXPECT_EQ(buttons.size(), frame == 1 ? 0u : 2u);
        ASSERT_EQ(keys.size(), frame == 1 ? 1u : 0u);
        if (frame == 1) {
            EXPECT_TRUE(keys[0].down);
            EXPECT_TRUE(keys[0].timed);
            EXPECT_EQ(keys[0].clock, platform::EventClock::Taken);
        } else {
            // The frame's key presses as before: the button went down, is not held.
            EXPECT_TRUE(controls->WasKeyPressed("MOUSE1"));
            EXPECT_FALSE(controls->IsKeyHeld("MOUSE1"));
        }
        EndFrame();
    }
    ASSERT_EQ(clicks.size(), 4u);
    for (size_t i = 0; i < clicks.size(); ++i) {
        EXPECT_EQ(clicks[i].name, "MOUSE1");
        EXPECT_EQ(clicks[i].down, i % 2 == 0) << i;
        EXPECT_TRUE(clicks[i].timed) << i;
        EXPECT_EQ(clicks[i].clock, platform::EventClock::Server) << i;
        EXPECT_EQ(clicks[i].timeMs, server[i]) << i;
    }

    Key(DeviceKey::A, false);
    Frame();
    EXPECT_TRUE(controls->KeyTransitions("MOUSE1").empty());
    ASSERT_EQ(controls->KeyTransitions("A").size(), 1u);
    EXPECT_FALSE(controls->KeyTransitions("A")[0].down);
    EndFrame();

    // A button read from the state (immediate mode) changes untimed.
    controls->mouseBuffered = false;
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true, 80000);
    Frame();
    ASSERT_EQ(controls->KeyTransitions("MOUSE1").size(), 1u);
    EXPECT_FALSE(controls->KeyTransitions("MOUSE1")[0].timed);
    controls->BlockKeys();
    EXPECT_TRUE(controls->KeyTransitions("MOUSE1").empty());
    EndFrame();
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false, 80100);
    Frame();
    EXPECT_FALSE(controls->KeysBlocked());
    EndFrame();
}

// A window opened by Escape while the left button is held: neither reads as
// down in it, nor does either's release (a release over a button clicks
// it), each until it is let go; any other key acts at once, and a blocked
// key pressed again after its release is a new press.
TEST_F(ControlsTest, ABlockHoldsTheKeysDownWhenItActsEachUntilItIsReleased)
{
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true);
    Frame();
    EndFrame();
    Key(DeviceKey::Escape, true);
    Frame();
    ASSERT_TRUE(controls->WasKeyPressed("ESCAPE"));
    controls->BlockKeys();
    // The rest of the frame reads nothing, so no later window takes Escape too.
    EXPECT_FALSE(controls->IsAnyKeyDown());
    EXPECT_FALSE(controls->WasKeyPressed("ESCAPE"));
    EndFrame();

    Key(DeviceKey::X, true);
    Frame();
    EXPECT_TRUE(controls->KeysBlocked());
    EXPECT_FALSE(controls->IsKeyDown("ESCAPE"));
    EXPECT_FALSE(controls->IsKeyHeld("MOUSE1"));
    EXPECT_TRUE(controls->WasKeyPressed("X"));
    EXPECT_TRUE(controls->IsAnyKeyPressed());
    EndFrame();

    Key(DeviceKey::X, false);
    Key(DeviceKey::Escape, false);
    Frame();
    EXPECT_TRUE(controls->KeysBlocked()); // the left button still is
    EXPECT_TRUE(controls->KeyTransitions("ESCAPE").empty());
    EXPECT_EQ(controls->KeyTransitions("X").size(), 1u);
    EXPECT_FALSE(controls->IsAnyKeyDown());
    EndFrame();

    // Let go and clicked again between two frames.
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false);
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true);
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false);
    Frame();
    EXPECT_FALSE(controls->KeysBlocked());
    EXPECT_EQ(controls->blockTime, 0.0f);
    EXPECT_TRUE(controls->WasKeyPressed("MOUSE1"));
    const std::vector<KeyTransition> click = controls->KeyTransitions("MOUSE1");
    ASSERT_EQ(click.size(), 2u);
    EXPECT_TRUE(click[0].down);
    EXPECT_FALSE(click[1].down);
    EndFrame();
}

// Presses queued behind the one that blocks the keys, in one slow frame, act
// each in its own frame on the window in front then, as they would a moment
// later at full speed: a click on the menu after Escape closed a question,
// and a second Escape after the first opened a menu.
TEST_F(ControlsTest, PressesQueuedBehindABlockingPressActInTheirOwnFrames)
{
    const struct {
        const char* name;
        int second; // a device key, or -1 for the left button
        const char* secondName;
    } cases[] = {
        {"click after Escape", -1, "MOUSE1"},
        {"Escape after Escape", DeviceKey::Escape, "ESCAPE"},
    };
    for (const auto& gesture : cases) {
        SCOPED_TRACE(gesture.name);
        Key(DeviceKey::Escape, true);
        Key(DeviceKey::Escape, false);
        if (gesture.second < 0) {
            TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true);
            TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false);
        } else {
            Key(gesture.second, true);
            Key(gesture.second, false);
        }
        Frame();
        ASSERT_TRUE(controls->WasKeyPressed("ESCAPE"));
        controls->BlockKeys();
        EndFrame();
        Frame();
        EXPECT_TRUE(controls->WasKeyPressed(gesture.secondName));
        EXPECT_EQ(controls->KeyTransitions(gesture.secondName).size(), 2u);
        EXPECT_FALSE(controls->KeysBlocked());
        EndFrame();
    }
}

// The device reset blocks the keys between two frames: the key held through
// it stays blocked, one pressed in the next frame acts.
TEST_F(ControlsTest, ABlockAskedBetweenFramesHoldsOnlyTheKeysAlreadyDown)
{
    Key(DeviceKey::Enter, true);
    Frame();
    EndFrame();
    controls->BlockKeys();
    Key(DeviceKey::Y, true);
    Frame();
    EXPECT_FALSE(controls->IsKeyDown("ENTER"));
    EXPECT_TRUE(controls->WasKeyPressed("Y"));
    EndFrame();
    Key(DeviceKey::Y, false);
    Key(DeviceKey::Enter, false);
    Frame();
    EXPECT_TRUE(controls->KeyTransitions("ENTER").empty());
    EXPECT_FALSE(controls->KeysBlocked());
    EndFrame();
}

// A blocked key types nothing into the window as it repeats; a key pressed
// after the block types as usual, with its characters.
TEST_F(ControlsTest, ABlockedKeyTypesNothingAKeyPressedAfterItTypes)
{
    PressQAndBlockIt();

    Key(DeviceKey::Q, true, true);
    TestSeam::InjectText(*window->handle, "q");
    Frame();
    EXPECT_TRUE(window->frameInput.empty());
    EXPECT_FALSE(window->inputPending);
    EndFrame();

    Key(DeviceKey::A, true);
    TestSeam::InjectText(*window->handle, "a");
    Key(DeviceKey::Q, true, true);
    TestSeam::InjectText(*window->handle, "q");
    Frame();
    EXPECT_TRUE(controls->WasKeyPressed("A"));
    EXPECT_EQ(Typed(), "|a");
    EndFrame();
    Key(DeviceKey::A, false);
    Key(DeviceKey::Q, false);
    Frame();
    EXPECT_FALSE(controls->KeysBlocked());
    EndFrame();
}

// Escape opened a window and, held, repeats: in the frame its release is
// read, the repeats before the release type nothing either; pressed again
// after it, the key types as usual.
TEST_F(ControlsTest, ABlockedKeysRepeatsTypeNothingInTheFrameOfItsReleaseEither)
{
    PressQAndBlockIt();

    Key(DeviceKey::Q, true, true);
    TestSeam::InjectText(*window->handle, "q");
    Key(DeviceKey::Q, false);
    Key(DeviceKey::Q, true);
    TestSeam::InjectText(*window->handle, "q");
    Frame();
    EXPECT_TRUE(controls->WasKeyPressed("Q"));
    EXPECT_EQ(Typed(), "|q");
    EndFrame();
    Key(DeviceKey::Q, false);
    Frame();
    EXPECT_FALSE(controls->KeysBlocked());
    EndFrame();
}

// The windows read a click in the frame after the one that read its
// release, and open or close what it asks then: a key pressed after the
// click, with the window's key message, waits until then, whether it came in the
// click's frame or the next. A click after the click does not wait: it is
// decided after the windows' step of its own frame.
TEST_F(ControlsTest, AKeyPressedAfterAClickWaitsUntilTheWindowsHaveReadTheClick)
{
    const struct {
        const char* name;
        bool pressBefore; // the click's press read in a frame before
        bool keyInNextFrame;
    } cases[] = {
        {"click and key in one frame", false, false},
        {"the release and the key in one frame", true, false},
        {"the key in the frame after the click", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true);
        if (c.pressBefore) {
            Frame();
            EndFrame();
        }
        TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false);
        const auto enter = [&] {
            Key(DeviceKey::Enter, true);
            Key(DeviceKey::Enter, false);
        };
        if (!c.keyInNextFrame)
            enter();
        Frame();
        EXPECT_EQ(controls->KeyTransitions("MOUSE1").size(), c.pressBefore ? 1u : 2u);
        EXPECT_FALSE(controls->IsAnyKeyPressed() && !controls->WasKeyPressed("MOUSE1"));
        EXPECT_TRUE(window->frameInput.empty());
        // The interface decided the click.
        controls->HoldKeysAfterClick();
        EndFrame();
        if (c.keyInNextFrame)
            enter();
        Frame();
        EXPECT_FALSE(controls->IsAnyKeyPressed());
        EXPECT_TRUE(window->frameInput.empty());
        EXPECT_TRUE(window->inputPending);
        EndFrame();
        Frame();
        EXPECT_TRUE(controls->WasKeyPressed("ENTER"));
        EXPECT_EQ(controls->KeyTransitions("ENTER").size(), 2u);
        ASSERT_EQ(window->frameInput.size(), 1u);
        EXPECT_EQ(window->frameInput[0].code, 0x0D);
        EndFrame();
    }

    // Two clicks: the second comes in the frame after the first.
    for (int i = 0; i < 2; ++i) {
        TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true);
        TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false);
    }
    Frame();
    EXPECT_EQ(controls->KeyTransitions("MOUSE1").size(), 2u);
    controls->HoldKeysAfterClick();
    EndFrame();
    Frame();
    EXPECT_EQ(controls->KeyTransitions("MOUSE1").size(), 2u);
    EndFrame();
}

// Keys and clicks that come after the frame's messages were handed on wait
// for the next frame whole: a key with its characters, the keyboard and the
// mouse in the order they were made.
TEST_F(ControlsTest, InputAfterTheFramesMessagesWaitsWholeForTheNextFrame)
{
    PumpMessages();
    Key(DeviceKey::B, true);
    TestSeam::InjectText(*window->handle, "b");
    Key(DeviceKey::B, false);
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, true);
    TestSeam::InjectMouseButton(*window->handle, DeviceButton::Left, false);
    controls->Update();
    EXPECT_FALSE(controls->IsAnyKeyPressed());
    EXPECT_TRUE(window->frameInput.empty());
    EndFrame();

    Frame();
    EXPECT_TRUE(controls->WasKeyPressed("B"));
    EXPECT_FALSE(controls->WasKeyPressed("MOUSE1"));
    ASSERT_EQ(window->frameInput.size(), 2u);
    EXPECT_EQ(window->frameInput[1].code, u'b');
    EndFrame();
    Frame();
    EXPECT_TRUE(controls->WasKeyPressed("MOUSE1"));
    EndFrame();
}

TEST_F(ControlsTest, BlockHeldByAKeyTheSystemNoLongerHasLiftsAfterTwoSeconds)
{
    // The input believes "A" is held, the system knows of no key down.
    controls->keysHeld["A"] = true;
    controls->BlockKeys();
    timeManager.frameTime = 0.5f;
    for (int frame = 1; frame <= 4; ++frame) {
        Frame();
        EXPECT_TRUE(controls->KeysBlocked()) << frame;
        EndFrame();
    }
    Frame();
    EXPECT_FALSE(controls->KeysBlocked());
    EXPECT_EQ(controls->blockTime, 0.0f);
    EndFrame();
}

TEST_F(ControlsTest, BlockHeldByAKeyStillDownOutlastsTwoSeconds)
{
    Key(DeviceKey::Enter, true);
    Frame();
    EndFrame();
    controls->BlockKeys();
    timeManager.frameTime = 0.5f;
    for (int frame = 1; frame <= 8; ++frame) {
        Frame();
        EXPECT_TRUE(controls->KeysBlocked()) << frame;
        EndFrame();
    }
    Key(DeviceKey::Enter, false);
    Frame();
    EXPECT_FALSE(controls->KeysBlocked());
    EndFrame();
}

TEST_F(ControlsTest, WheelCountsOnlyInTheFrameOfItsMovement)
{
    // Turned in two consecutive frames: the second frame's value is dropped.
    TestSeam::InjectWheel(*window->handle, 1.0f);
    Frame();
    EXPECT_EQ(controls->wheel, 120);
    EndFrame();
    TestSeam::InjectWheel(*window->handle, -1.0f);
    Frame();
    EXPECT_EQ(controls->wheel, 0);
    EndFrame();
    Frame();
    EXPECT_EQ(controls->wheel, 0);
    EndFrame();

    // Turned every other frame: every movement counts.
    for (int turn = 0; turn < 3; ++turn) {
        TestSeam::InjectWheel(*window->handle, -2.0f);
        Frame();
        EXPECT_EQ(controls->wheel, -240) << turn;
        EndFrame();
        Frame();
        EXPECT_EQ(controls->wheel, 0) << turn;
        EndFrame();
    }
}

TEST_F(ControlsTest, VerticalMovementIsPositiveAwayFromTheUserUnlessInverted)
{
    struct Case {
        bool invert;
        float sign;
    };
    for (Case c : {Case{false, 1.0f}, Case{true, -1.0f}}) {
        SCOPED_TRACE(c.invert);
        services.config.engineVariables.c_invert_mouse = c.invert;
        // The device reports (3, -5): right and towards the top of the screen.
        TestSeam::InjectMouseMotion(*window->handle, 3, -5);
        Frame();
        EXPECT_EQ(controls->mouseDelta.x, 3.0f);
        EXPECT_EQ(controls->mouseDelta.y, 5.0f * c.sign);
        EndFrame();

        // The system cursor moves 10 pixels up and 4 to the left.
        int x = 0, y = 0;
        ASSERT_TRUE(platform::Cursor::GetScreenPosition(x, y));
        platform::Cursor::SetScreenPosition(x - 4, y - 10);
        Frame();
        EXPECT_EQ(controls->cursorDelta.x, -4.0f);
        EXPECT_EQ(controls->cursorDelta.y, 10.0f * c.sign);
        EndFrame();
    }
}

TEST_F(ControlsTest, CapturedCursorReturnsToTheMiddleOfTheClientArea)
{
    controls->captureCursor = true;
    int middleX = window->handle->ClientWidth() / 2, middleY = window->handle->ClientHeight() / 2;
    window->handle->ClientToScreen(middleX, middleY);
    for (int frame = 0; frame < 3; ++frame) {
        platform::Cursor::SetScreenPosition(middleX + 7, middleY + 4);
        Frame();
        int x = 0, y = 0;
        ASSERT_TRUE(platform::Cursor::GetScreenPosition(x, y));
        EXPECT_EQ(x, middleX);
        EXPECT_EQ(y, middleY);
        if (frame > 0) {
            // Each frame's own movement, from the middle.
            EXPECT_EQ(controls->cursorDelta.x, 7.0f);
            EXPECT_EQ(controls->cursorDelta.y, -4.0f);
        }
        EXPECT_EQ(controls->GetCursorPosition().x, window->handle->ClientWidth() / 2);
        EndFrame();
    }
}

TEST_F(ControlsTest, SensitivityScalesTheCursorButNotTheReportedMovement)
{
    int x = 0, y = 0;
    platform::Cursor::SetScreenPosition(100, 100);
    Frame();
    EndFrame();
    controls->cursorSensitivity = Vector2(2.0f, 0.5f);
    platform::Cursor::SetScreenPosition(110, 107);
    Frame();
    EXPECT_EQ(controls->cursorDelta.x, 10.0f);
    EXPECT_EQ(controls->cursorDelta.y, -7.0f);
    ASSERT_TRUE(platform::Cursor::GetScreenPosition(x, y));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 103);
    EndFrame();
}

TEST_F(ControlsTest, CursorVisibilityBringsTheDisplayCounterInLine)
{
    while (platform::Cursor::DisplayCounter() > -3)
        platform::Cursor::Show(false);
    while (platform::Cursor::DisplayCounter() < -3)
        platform::Cursor::Show(true);
    controls->cursorVisible = true;
    controls->ApplyCursorVisibility();
    EXPECT_EQ(platform::Cursor::DisplayCounter(), 0);

    controls->cursorVisible = false;
    controls->ApplyCursorVisibility();
    EXPECT_EQ(platform::Cursor::DisplayCounter(), -1);

    // A counter far out of line is brought back within ten.
    while (platform::Cursor::DisplayCounter() > -15)
        platform::Cursor::Show(false);
    controls->ApplyCursorVisibility();
    EXPECT_EQ(platform::Cursor::DisplayCounter(), -15);
    controls->cursorVisible = true;
    controls->ApplyCursorVisibility();
    EXPECT_EQ(platform::Cursor::DisplayCounter(), 0);
}

TEST_F(ControlsTest, EndFrameClearsTheWindowsPendingInput)
{
    Key(DeviceKey::Q, true);
    Frame();
    EXPECT_TRUE(window->inputPending);
    EndFrame();
    EXPECT_FALSE(window->inputPending);
    EXPECT_FALSE(controls->WasKeyPressed("Q"));
    EXPECT_TRUE(controls->IsKeyDown("Q"));
    Key(DeviceKey::Q, false);
}

} // namespace

// The mouse's movement is what the hand did, whatever the program does with
// the system cursor afterwards (holding it in the middle, or speeding it up).
// The window system reports the program's cursor moves as pointer motion too,
// in the frame after they were made.
TEST_F(ControlsTest, MouseMovementIgnoresTheProgramsOwnCursorMoves)
{
    struct Case {
        const char* what;
        bool capture;
        Vector2 sensitivity;
    };
    platform::Window& handle = *window->handle;
    for (const Case& c : {Case{"captured", true, {1.0f, 1.0f}}, Case{"sensitivity 2", false, {2.0f, 2.0f}},
                          Case{"plain", false, {1.0f, 1.0f}}}) {
        SCOPED_TRACE(c.what);
        controls->captureCursor = false;
        controls->cursorSensitivity = Vector2(1.0f, 1.0f);
        int x = handle.ClientWidth() / 2 - 40, y = handle.ClientHeight() / 2;
        handle.ClientToScreen(x, y);
        TestSeam::ReportPointer(handle);
        platform::Cursor::SetScreenPosition(x, y);
        for (int settle = 0; settle < 2; ++settle) {
            TestSeam::ReportPointer(handle);
            Frame();
            EndFrame();
        }
        controls->captureCursor = c.capture;
        controls->cursorSensitivity = c.sensitivity;
        float sum = 0.0f;
        for (int move = 0; move < 3; ++move) {
            TestSeam::ReportPointer(handle);
            TestSeam::MovePointer(handle, 10, 0);
            Frame();
            sum += controls->mouseDelta.x;
            EndFrame();
        }
        TestSeam::ReportPointer(handle);
        Frame();
        sum += controls->mouseDelta.x;
        EndFrame();
        EXPECT_EQ(sum, 30.0f);
    }
    controls->captureCursor = false;
    controls->cursorSensitivity = Vector2(1.0f, 1.0f);
}

// At the edge of the screen the system cursor stops, and with it the movement
// the window system reports; in relative mode the hand's movement goes on.
// The request stands through a loss of the focus, which gives the pointer
// back until the focus returns.
TEST_F(ControlsTest, RelativeMouseMovesOnPastTheScreenEdgeAndYieldsToTheFocus)
{
    platform::Window& handle = *window->handle;
    const auto MovedRight = [&](int steps) {
        float sum = 0.0f;
        for (int i = 0; i < steps; ++i) {
            TestSeam::MovePointer(handle, 25, 0);
            Frame();
            sum += controls->mouseDelta.x;
            EndFrame();
        }
        return sum;
    };
    // Against the right edge of the screen.
    int y = handle.ClientHeight() / 2, x = 0;
    handle.ClientToScreen(x, y);
    TestSeam::ReportPointer(handle);
    // Beyond any screen; the window system stops the pointer at the edge.
    platform::Cursor::SetScreenPosition(30000, y);
    for (int settle = 0; settle < 2; ++settle) {
        TestSeam::ReportPointer(handle);
        Frame();
        EndFrame();
    }
    EXPECT_EQ(MovedRight(3), 0.0f) << "the cursor stands at the edge";

    controls->SetRelativeMouse(true);
    Frame();
    EndFrame();
    EXPECT_TRUE(controls->IsRelativeMouse());
    EXPECT_TRUE(platform::Cursor::IsRelativeMode());
    EXPECT_EQ(MovedRight(3), 75.0f);
    TestSeam::MovePointer(handle, -12, 0);
    Frame();
    EXPECT_EQ(controls->cursorDelta.x, -12.0f) << "the cursor delta follows the mouse while the cursor is held";
    EndFrame();

    TestSeam::InjectFocus(handle, false);
    Frame();
    EndFrame();
    EXPECT_FALSE(platform::Cursor::IsRelativeMode()) << "the pointer is given back with the focus";
    EXPECT_TRUE(controls->IsRelativeMouse());
    TestSeam::InjectFocus(handle, true);
    Frame();
    EndFrame();
    EXPECT_TRUE(platform::Cursor::IsRelativeMode());

    controls->SetRelativeMouse(false);
    Frame();
    EndFrame();
    EXPECT_FALSE(platform::Cursor::IsRelativeMode());
    EXPECT_FALSE(controls->IsRelativeMouse());
    // Leaving relative mode puts the pointer back over the window, in the
    // middle of the shared display: park it in a corner, where it hands no
    // other test's window the focus.
    platform::Cursor::SetScreenPosition(0, 0);
    Frame();
    EndFrame();
}
