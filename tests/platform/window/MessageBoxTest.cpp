/*
 * Checks where MessageBox::Show sends its title and text: to a sink if one is set, or to standard
 * error when there is no display. The sink, the echo setting and the DISPLAY variable are shared
 * by the whole process, so each test changes them through a scoped object that ends with its
 * block.
 */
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
    // Declared outside the block because the sink writes to it by reference and the check follows
    // after the sink is gone.
    std::string seen;
    {
        TestSupport::ScopedSeam sink(
            [&] {
                MessageBox::SetSink([&](const std::string& title, const std::string& text, MessageBoxIcon icon) {
                    seen = title + "|" + text + (icon == MessageBoxIcon::Error ? "|error" : "|other");
                });
            },
            [] { MessageBox::SetSink(nullptr); });
        // No icon is given, and the sink must then see the error icon.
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

// A program that may be ended while its box is open (a screensaver under its
// host) has the text written out before the box waits; without a display it
// is written once, not a second time in the box's place.
TEST(MessageBoxTest, AlsoToStandardErrorWritesTheTextOnceBeforeTheBox)
{
    // Stays on for both halves of the test, first without a display and then with a sink.
    TestSupport::ScopedSeam echo([] { MessageBox::AlsoToStandardError(true); },
                                 [] { MessageBox::AlsoToStandardError(false); });
    std::string withoutDisplay;
    {
        TestSupport::ScopedEnvironment display("DISPLAY", nullptr);
        testing::internal::CaptureStderr();
        MessageBox::Show("Fatal Error", "Unhandled exception!");
        withoutDisplay = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(withoutDisplay, "Fatal Error: Unhandled exception!\n");

    std::string whenTheBoxOpened;
    {
        TestSupport::ScopedSeam sink(
            [&] {
                MessageBox::SetSink([&](const std::string&, const std::string&, MessageBoxIcon) {
                    // The capture ends inside the sink, so the string holds only what was written
                    // before the box opened. Text written after it would be missing here and fail
                    // the comparison.
                    whenTheBoxOpened = testing::internal::GetCapturedStderr();
                });
            },
            [] { MessageBox::SetSink(nullptr); });
        testing::internal::CaptureStderr();
        MessageBox::Show("Fatal Error", "Failed to open \"fonts_en.ini\" file");
    }
    EXPECT_EQ(whenTheBoxOpened, "Fatal Error: Failed to open \"fonts_en.ini\" file\n");
}

} // namespace
