#include "platform/window/MessageBox.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace platform;

namespace {

TEST(MessageBoxTest, TheSinkTakesTheBox)
{
    std::string seen;
    {
        TestSupport::ScopedSeam sink(
            [&] {
                MessageBox::SetSink([&](const std::string& title, const std::string& text, MessageBoxIcon icon) {
                    seen = title + "|" + text + (icon == MessageBoxIcon::Error ? "|error" : "|other");
                });
            },
            [] { MessageBox::SetSink(nullptr); });
        MessageBox::Show("Fatal Error", "Failed to create window");
    }
    EXPECT_EQ(seen, "Fatal Error|Failed to create window|error");
}

TEST(MessageBoxTest, WithoutADisplayTheTextGoesToStandardError)
{
    std::string output;
    {
        TestSupport::ScopedEnvironment display("DISPLAY", nullptr);
        testing::internal::CaptureStderr();
        MessageBox::Show("Fatal Error", "Unhandled exception!");
        output = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(output, "Fatal Error: Unhandled exception!\n");
}

} // namespace
