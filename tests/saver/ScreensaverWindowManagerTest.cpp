// The screensaver's settings window on a desktop with a window manager, as a
// user works it: the program runs on an X server of the test's own with
// openbox managing its windows, the window manager decides where the
// settings window goes and which window has the focus, and the X server's
// own pointer and keyboard click and press there. What the settings did is
// read from Saltmere.ini after the program has ended.
#include "game/widgets/MenuLayout.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"
#include "platform/seam/ScreenImage.h"
#include "platform/seam/ServerDesktop.h"
#include "platform/seam/ServerKeyboard.h"
#include "platform/seam/ServerPointer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The settings window's client area and interface, in pixels and units alike.
constexpr int WindowWidth = 495;
constexpr int WindowHeight = 392;
// The options window's root stands here in the settings window (y up).
constexpr float RootLeft = -12.0f;
constexpr float RootBottom = 10.0f;

// A control of the options window: its place in the root (y up) and size.
struct Control {
    float left, bottom, width, height;
};
constexpr Control WholeWindow{-RootLeft, -RootBottom, float(WindowWidth), float(WindowHeight)};
constexpr Control ExitRuleRight{381.0f, 75.0f, 32.0f, 32.0f};
constexpr Control ExitRuleValue{137.0f, 60.0f, 236.0f, 30.0f};
constexpr Control DoneButton{340.0f, Corvalid::MenuLayout::ButtonRow, 152.0f, 51.0f};
constexpr Control CancelButton{20.0f, Corvalid::MenuLayout::ButtonRow, 152.0f, 51.0f};

// How long a state may take to come before the program counts as hung.
constexpr std::chrono::seconds HangLimit(60);

bool WaitFor(const std::function<bool()>& state)
{
    TestSupport::Deadline deadline(HangLimit);
    while (!state()) {
        if (deadline.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class ScreensaverWindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = platform::ProgramFolder() + "/../dist/saltmere_saver";
        ASSERT_TRUE(std::filesystem::exists(program)) << program;
        ASSERT_TRUE(desktop.Available()) << "no X server";
        ASSERT_TRUE(pointer.Available() && keyboard.Available()) << "no X server with the test extension";
        ASSERT_FALSE(desktop.WindowManagerRuns()) << "the test's X server has a window manager already";
        windowManager = std::make_unique<platform::ChildProgram>("/usr/bin/openbox", std::vector<std::string>{},
                                                                 temp.File("openbox.txt"));
        ASSERT_TRUE(WaitFor([&] { return desktop.WindowManagerRuns(); }))
            << "openbox did not start: " << temp.Read("openbox.txt");
        userData = temp.File(std::string("data/") + GameTools::MakerName + "/Saltmere");
        std::filesystem::create_directories(userData);
    }

    // Starts "saltmere_saver /c" over this settings file and waits until its
    // window is mapped where the window manager put it and its picture stands
    // still (the options window has faded in).
    void StartSettings(const std::string& settings)
    {
        temp.Write(SettingsFile(), settings);
        saver =
            std::make_unique<platform::ChildProgram>(program, std::vector<std::string>{"/c"}, temp.File("saver.txt"));
        ASSERT_TRUE(WaitFor([&] {
            window = desktop.FindWindow(GameTools::ProductName);
            return window != 0 || !saver->Running();
        }));
        ASSERT_NE(window, 0u) << temp.Read("saver.txt");
        const std::string log = userData.substr(temp.Path().size() + 1) + "/Saltmere Screensaver Config.html";
        ASSERT_TRUE(WaitFor([&] {
            return std::filesystem::exists(temp.File(log)) &&
                   temp.Read(log).find("The screensaver has started") != std::string::npos;
        })) << temp.Read("saver.txt");
        // The window manager may still move the window it framed.
        uint64_t before = 0;
        int beforeLeft = -1, beforeTop = -1;
        ASSERT_TRUE(WaitFor([&] {
            if (!desktop.ScreenOrigin(window, left, top))
                return false;
            const uint64_t now = Look(WholeWindow);
            const bool still = now == before && left == beforeLeft && top == beforeTop;
            before = now;
            beforeLeft = left;
            beforeTop = top;
            if (still)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return false;
        }));
    }

    // Waits for the program's end; its exit status.
    int Ended()
    {
        int status = -1;
        EXPECT_TRUE(saver->WaitForEnd(int(std::chrono::milliseconds(HangLimit).count()), status))
            << "the settings window did not end";
        return status;
    }

    std::string SettingsFile() const { return userData.substr(temp.Path().size() + 1) + "/Saltmere.ini"; }

    // The screen pixel in the middle of a control.
    void Middle(const Control& control, int& x, int& y) const
    {
        x = left + int(RootLeft + control.left + control.width / 2.0f);
        y = top + WindowHeight - int(RootBottom + control.bottom + control.height / 2.0f);
    }

    // A digest of what the screen shows of a control.
    uint64_t Look(const Control& control) const
    {
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        if (!platform::ScreenImage::Read(rgb, width, height))
            return 0;
        const int x0 = left + int(RootLeft + control.left);
        const int y1 = top + WindowHeight - int(RootBottom + control.bottom);
        const int y0 = y1 - int(control.height);
        uint64_t digest = 1469598103934665603ull;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x0 + int(control.width), width); ++x)
                for (int c = 0; c < 3; ++c)
                    digest = (digest ^ rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)]) * 1099511628211ull;
        return digest;
    }

    // Moves the pointer onto the control, presses the left button and lets
    // it go once the control shows the press (a button pressed and let go
    // between two of the program's frames would be missed, as a hand never
    // clicks). The press waits until the program has drawn the pointer over
    // the control: before that, the picture of the pointer's arrival would
    // pass for the press, and a slow program would see the press and the
    // release in one frame.
    void Click(const Control& control)
    {
        int x = 0, y = 0;
        Middle(control, x, y);
        if (x != pointerX || y != pointerY) {
            const uint64_t away = Look(control);
            pointer.MoveTo(x, y);
            pointerX = x;
            pointerY = y;
            ASSERT_TRUE(WaitFor([&] { return Look(control) != away || !saver->Running(); }))
                << "the control at " << x << ", " << y << " does not show the pointer";
        }
        // The look the pointer over the control settles at.
        uint64_t hovered = Look(control);
        ASSERT_TRUE(WaitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const uint64_t now = Look(control);
            const bool still = now == hovered;
            hovered = now;
            return still || !saver->Running();
        }));
        pointer.Press(1, true);
        ASSERT_TRUE(WaitFor([&] { return Look(control) != hovered || !saver->Running(); }))
            << "the control at " << x << ", " << y << " does not show the press";
        pointer.Press(1, false);
    }

    TestSupport::TempFolder temp;
    TestSupport::ScopedEnvironment home{"HOME", temp.File("home").c_str()};
    TestSupport::ScopedEnvironment data{"XDG_DATA_HOME", temp.File("data").c_str()};
    TestSupport::ScopedEnvironment config{"XDG_CONFIG_HOME", temp.File("config").c_str()};
    platform::ServerDesktop desktop;
    platform::ServerPointer pointer;
    platform::ServerKeyboard keyboard;
    std::unique_ptr<platform::ChildProgram> windowManager;
    std::unique_ptr<platform::ChildProgram> saver;
    std::string program;
    std::string userData;
    platform::NativeWindowId window = 0;
    int left = 0, top = 0;
    // Where Click last put the pointer.
    int pointerX = -1, pointerY = -1;
};

// The graphics count as checked, as on any start after the first; the
// screensaver ends on a mouse click.
const char* const StartSettings = "r_graphics_auto_detected 1\r\nss_exit_mode 1\r\n";

std::string Value(const std::string& settings, const std::string& name)
{
    std::istringstream lines(settings);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, name.size() + 1, name + " ") == 0) {
            std::string value = line.substr(name.size() + 1);
            while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
                value.pop_back();
            return value;
        }
    return std::string();
}

TEST_F(ScreensaverWindowManagerTest, TheExitRulesArrowAndDoneTakeClicksWhereTheWindowManagerPutTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartSettings(::StartSettings));
    // The click that lets the window manager focus the window counts too.
    const uint64_t rule = Look(ExitRuleValue);
    ASSERT_NO_FATAL_FAILURE(Click(ExitRuleRight));
    ASSERT_TRUE(WaitFor([&] { return Look(ExitRuleValue) != rule; })) << "the exit rule did not change";
    ASSERT_NO_FATAL_FAILURE(Click(DoneButton));
    EXPECT_EQ(Ended(), 0) << temp.Read("saver.txt");
    EXPECT_EQ(Value(temp.Read(SettingsFile()), "ss_exit_mode"), "2");
}

// Cancel, and Escape wherever the focus is (on the window the window manager
// frames, or handed from the outside to that top-level window), close the
// window and change nothing.
TEST_F(ScreensaverWindowManagerTest, CancelAndEscapeLeaveTheSettingsAsTheyWere)
{
    enum Way { CancelClicked, EscapeInTheWindow, EscapeWithTheTopLevelFocused };
    for (const Way way : {CancelClicked, EscapeInTheWindow, EscapeWithTheTopLevelFocused}) {
        SCOPED_TRACE(way);
        ASSERT_NO_FATAL_FAILURE(StartSettings(::StartSettings));
        // One step of the exit rule first, which nothing may keep.
        const uint64_t rule = Look(ExitRuleValue);
        ASSERT_NO_FATAL_FAILURE(Click(ExitRuleRight));
        ASSERT_TRUE(WaitFor([&] { return Look(ExitRuleValue) != rule; }));
        if (way == CancelClicked) {
            ASSERT_NO_FATAL_FAILURE(Click(CancelButton));
        } else {
            if (way == EscapeWithTheTopLevelFocused) {
                // The pointer away from the window: the keys go to the focus.
                pointer.MoveTo(2, 2);
                pointerX = 2;
                pointerY = 2;
                desktop.Focus(window);
                // The settings window hands it on to the window it draws in.
                ASSERT_TRUE(WaitFor([&] { return desktop.FocusWindow() != window; }));
            }
            ASSERT_TRUE(keyboard.Tap("Escape"));
        }
        EXPECT_EQ(Ended(), 0) << temp.Read("saver.txt");
        EXPECT_EQ(Value(temp.Read(SettingsFile()), "ss_exit_mode"), "1");
    }
}

} // namespace
