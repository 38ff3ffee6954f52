// The X server's own pointer on a window of ours, as a hand works it: the
// presses and releases reach the mouse devices as the server made them,
// whatever became of a press's release while the window was gone.
#include "platform/input/InputEvent.h"
#include "platform/input/InputHub.h"
#include "platform/input/MouseDevice.h"
#include "platform/seam/ServerDesktop.h"
#include "platform/seam/ServerPointer.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/support/Deadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

class MessagePumpPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pointer.Available() && desktop.Available()) << "no X server with the test extension";
        WindowSettings settings;
        settings.title = "pointer";
        settings.x = 100;
        settings.y = 100;
        settings.width = 320;
        settings.height = 240;
        std::string error;
        window = Window::Create(settings, &error);
        ASSERT_TRUE(window) << error;
        mouse = MouseDevice::Open();
        ASSERT_TRUE(mouse);
        mouse->SetBufferSize(64);
        mouse->StartReading();
        ASSERT_NO_FATAL_FAILURE(ShowWithTheFocus());
    }

    // Pumps the window's messages until the state holds; false once the
    // deadline passed.
    bool PumpUntil(const std::function<bool()>& state)
    {
        TestSupport::Deadline deadline(std::chrono::seconds(10));
        for (;;) {
            Message message;
            while (MessagePump::Peek(message))
                MessagePump::Dispatch(message);
            if (state())
                return true;
            if (deadline.Passed())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The window shows and takes the system's focus, as a window manager
    // gives it; the pointer in its middle.
    void ShowWithTheFocus()
    {
        window->Show();
        window->TakeFocus();
        ASSERT_TRUE(PumpUntil([&] { return InputHub::IsFocused(window->Id()); })) << "the window has no focus";
        int x = window->ClientWidth() / 2, y = window->ClientHeight() / 2;
        window->ClientToScreen(x, y);
        pointer.MoveTo(x, y);
    }

    // The buttons the mouse device read since the last call: +1 a press of
    // the left button, -1 its release.
    std::vector<int> LeftButton()
    {
        std::vector<int> seen;
        std::vector<MouseEvent> events;
        mouse->ReadBuffered(events, 64);
        for (const MouseEvent& event : events)
            if (event.object == MouseObject::Button && event.button == 0)
                seen.push_back(event.down ? 1 : -1);
        return seen;
    }

    // Pumps until the device read the left button's presses and releases,
    // or the deadline passed; what it read.
    std::vector<int> PumpForLeftButton(size_t count)
    {
        std::vector<int> seen;
        PumpUntil([&] {
            for (int change : LeftButton())
                seen.push_back(change);
            return seen.size() >= count;
        });
        return seen;
    }

    ServerPointer pointer;
    ServerDesktop desktop;
    std::unique_ptr<Window> window;
    std::unique_ptr<MouseDevice> mouse;
};

// The left button is pressed in the window, the window goes (its press's
// hold on the pointer with it) and the button is let go elsewhere, where
// the window's program never hears of it; the window comes back with the
// focus. The next press counts, and its release.
TEST_F(MessagePumpPointerTest, AfterAReleaseElsewhereTheFirstPressCounts)
{
    pointer.Press(1, true);
    EXPECT_EQ(PumpForLeftButton(1), std::vector<int>({1}));

    window->Hide();
    ASSERT_TRUE(PumpUntil([&] { return !InputHub::IsFocused(window->Id()); })) << "the hidden window kept the focus";
    EXPECT_EQ(LeftButton(), std::vector<int>({-1})) << "the focus went, and the button with it";
    pointer.MoveTo(5, 5);
    pointer.Press(1, false);

    ASSERT_NO_FATAL_FAILURE(ShowWithTheFocus());
    pointer.Press(1, true);
    pointer.Press(1, false);
    EXPECT_EQ(PumpForLeftButton(2), std::vector<int>({1, -1})) << "the first click after the window came back";
    EXPECT_EQ(InputHub::ButtonState()[0], 0);
}

} // namespace
