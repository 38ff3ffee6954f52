#pragma once
// A hidden top-level window for one test, with the message queue emptied and
// the window given the focus through the test seam (a hidden window never
// takes the real focus, so tests running side by side on one X server cannot
// take it from each other).
#include "platform/seam/TestSeam.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PlatformTest {

inline std::vector<platform::Message> DrainMessages()
{
    std::vector<platform::Message> messages;
    platform::Message message;
    while (platform::MessagePump::Peek(message))
        messages.push_back(message);
    return messages;
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WindowSettings settings;
        settings.title = "test";
        settings.width = 320;
        settings.height = 240;
        std::string error;
        window = platform::Window::Create(settings, &error);
        ASSERT_TRUE(window) << error;
        platform::TestSeam::InjectFocus(*window, true);
        DrainMessages();
    }

    std::unique_ptr<platform::Window> window;
};

} // namespace PlatformTest
