#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace platform;

namespace {

TEST(MessageBoxTest, TheSinkTakesTheBox) {
    std::string seen;
    MessageBox::SetSink([&](const std::string& title, const std::string& text, MessageBoxIcon icon) {
        seen = title + "|" + text + (icon == MessageBoxIcon::Error ? "|error" : "|other");
    });
    MessageBox::Show("Fatal Error", "Failed to create window");
    MessageBox::SetSink(nullptr);
    EXPECT_EQ(seen, "Fatal Error|Failed to create window|error");
}

TEST(MessageBoxTest, WithoutADisplayTheTextGoesToStandardError) {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    MessageBox::Show("Fatal Error", "Unhandled exception!");
    std::string output = testing::internal::GetCapturedStderr();
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(output, "Fatal Error: Unhandled exception!\n");
}

} // namespace
