#include "platform/input/MouseDevice.h"

#include "platform/seam/TestSeam.h"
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
    ASSERT_EQ(mouse->ReadBuffered(events, 16), InputResult::Ok);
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

TEST_F(MouseDeviceTest, StateHoldsTheMovementSinceTheLastStateRead)
{
    TestSeam::InjectMouseMotion(*window, 4, 1);
    TestSeam::InjectMouseMotion(*window, -1, 2);
    TestSeam::InjectWheel(*window, 0.5f);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_MIDDLE, true);

    MouseState state;
    ASSERT_EQ(mouse->ReadState(state), InputResult::Ok);
    EXPECT_EQ(state.x, 3);
    EXPECT_EQ(state.y, 3);
    EXPECT_EQ(state.wheel, 60);
    EXPECT_EQ(state.buttons[2], 0x80);
    EXPECT_EQ(state.buttons[0], 0);

    ASSERT_EQ(mouse->ReadState(state), InputResult::Ok);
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
    ASSERT_EQ(mouse->ReadBuffered(events, 16), InputResult::Ok);
    ASSERT_EQ(events.size(), 2u); // the press, then its release when the focus went
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);
    MouseState state;
    ASSERT_EQ(mouse->ReadState(state), InputResult::Ok);
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.buttons[0], 0);
}

} // namespace
