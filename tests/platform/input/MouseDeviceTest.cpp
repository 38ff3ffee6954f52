#include "platform/input/MouseDevice.h"

#include "platform/seam/TestSeam.h"
#include "platform/window/MessagePump.h"
#include "tests/platform/window/WindowFixture.h"

#include <SDL.h>

using namespace platform;

namespace {

class MouseDeviceTest : public PlatformTest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        mouse = MouseDevice::Open();
        ASSERT_TRUE(mouse);
        mouse->SetBufferSize(16);
        mouse->StartReading();
    }
    // Each read as a frame makes it: after the frame's collection of events.
    InputResult ReadBuffered(std::vector<MouseEvent>& events, std::size_t maxEvents)
    {
        MessagePump::CollectSystemEvents();
        return mouse->ReadBuffered(events, maxEvents);
    }
    InputResult ReadState(MouseState& state)
    {
        MessagePump::CollectSystemEvents();
        return mouse->ReadState(state);
    }
    std::unique_ptr<MouseDevice> mouse;
};

TEST_F(MouseDeviceTest, EventsInOrderWithWheelNotchesOf120)
{
    TestSeam::InjectMouseMotion(*window, 3, -5);
    TestSeam::InjectWheel(*window, 1.0f);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_RIGHT, true);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_RIGHT, false);
    TestSeam::InjectWheel(*window, -2.0f);

    std::vector<MouseEvent> events;
    ASSERT_EQ(ReadBuffered(events, 16), InputResult::Ok);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].object, MouseObject::AxisX);
    EXPECT_EQ(events[0].value, 3);
    EXPECT_EQ(events[1].object, MouseObject::AxisY);
    EXPECT_EQ(events[1].value, -5);
    EXPECT_EQ(events[2].object, MouseObject::Wheel);
    EXPECT_EQ(events[2].value, 120);
    EXPECT_EQ(events[3].object, MouseObject::Button);
    EXPECT_EQ(events[3].button, 1);
    EXPECT_TRUE(events[3].down);
    EXPECT_FALSE(events[4].down);
    EXPECT_EQ(events[5].value, -240);
}

// A click right after the pointer moved, and one made while the mouse
// moves on, all between two reads of a slow frame: far more movement than
// the buffer holds. The presses and releases all come, in order, between
// the movements that came before and after them; the movement adds up to
// what the mouse did, and the buffer holds little more than its size.
TEST_F(MouseDeviceTest, NoButtonIsDroppedAndMovementIsMergedPastTheBuffersSize)
{
    int movedX = 0, movedY = 0;
    auto move = [&](int dx, int dy) {
        TestSeam::InjectMouseMotion(*window, dx, dy);
        movedX += dx;
        movedY += dy;
    };
    for (int i = 0; i < 30; ++i)
        move(3, -2);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_LEFT, true);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_LEFT, false);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_LEFT, true);
    for (int i = 0; i < 10; ++i)
        move(1, 0);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_LEFT, false);
    for (int i = 0; i < 40; ++i)
        move(-1, 1);
    TestSeam::InjectWheel(*window, 1.0f);
    TestSeam::InjectWheel(*window, 1.0f);

    std::vector<MouseEvent> events;
    ASSERT_EQ(ReadBuffered(events, 1000), InputResult::Ok);
    EXPECT_LE(events.size(), 16u + 4u * 3u);
    int x = 0, y = 0, wheel = 0;
    std::vector<bool> buttons;
    std::vector<int> xBeforeButton;
    for (const MouseEvent& event : events) {
        if (event.object == MouseObject::AxisX)
            x += event.value;
        else if (event.object == MouseObject::AxisY)
            y += event.value;
        else if (event.object == MouseObject::Wheel)
            wheel += event.value;
        else {
            EXPECT_EQ(event.button, 0);
            buttons.push_back(event.down);
            xBeforeButton.push_back(x);
        }
    }
    EXPECT_EQ(x, movedX);
    EXPECT_EQ(y, movedY);
    EXPECT_EQ(wheel, 240);
    EXPECT_EQ(buttons, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(xBeforeButton, (std::vector<int>{90, 90, 90, 100}));
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_LT(events[i - 1].sequence, events[i].sequence) << i;
}

// A button's event says where the pointer was on the screen when it
// happened, by the X server's event or by SDL's, whatever the pointer did
// before the events are read.
TEST_F(MouseDeviceTest, AButtonSaysWhereThePointerWas)
{
    int x = 0, y = 0;
    window->WindowToScreen(x, y);
    SDL_WarpMouseGlobal(x + 10, y + 20);
    TestSeam::InjectMouseButton(*window, 0, true, 5000u);
    SDL_WarpMouseGlobal(x + 30, y + 40);
    TestSeam::InjectMouseButton(*window, 0, false);
    SDL_WarpMouseGlobal(x + 50, y + 60);

    std::vector<MouseEvent> events;
    ASSERT_EQ(ReadBuffered(events, 16), InputResult::Ok);
    std::vector<MouseEvent> buttons;
    for (const MouseEvent& event : events)
        if (event.object == MouseObject::Button)
            buttons.push_back(event);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].clock, EventClock::Server);
    EXPECT_EQ(buttons[1].clock, EventClock::Taken);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(buttons[i].placed);
        EXPECT_EQ(buttons[i].screenX, x + 10 + 20 * int(i));
        EXPECT_EQ(buttons[i].screenY, y + 20 + 20 * int(i));
    }
}

TEST_F(MouseDeviceTest, StateHoldsTheMovementSinceTheLastStateRead)
{
    TestSeam::InjectMouseMotion(*window, 4, 1);
    TestSeam::InjectMouseMotion(*window, -1, 2);
    TestSeam::InjectWheel(*window, 0.5f);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_MIDDLE, true);

    MouseState state;
    ASSERT_EQ(ReadState(state), InputResult::Ok);
    EXPECT_EQ(state.x, 3);
    EXPECT_EQ(state.y, 3);
    EXPECT_EQ(state.wheel, 60);
    EXPECT_EQ(state.buttons[2], 0x80);
    EXPECT_EQ(state.buttons[0], 0);

    ASSERT_EQ(ReadState(state), InputResult::Ok);
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.wheel, 0);
    EXPECT_EQ(state.buttons[2], 0x80);
}

TEST_F(MouseDeviceTest, NothingIsReadWithoutTheFocus)
{
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_LEFT, true);
    TestSeam::InjectFocus(*window, false);
    TestSeam::InjectMouseMotion(*window, 10, 10);
    TestSeam::InjectWheel(*window, 1.0f);

    std::vector<MouseEvent> events;
    ASSERT_EQ(ReadBuffered(events, 16), InputResult::Ok);
    ASSERT_EQ(events.size(), 2u); // the press, then its release when the focus went
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);
    MouseState state;
    ASSERT_EQ(ReadState(state), InputResult::Ok);
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.buttons[0], 0);
}

} // namespace
