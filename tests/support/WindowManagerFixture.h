#pragma once
// A desktop as a user has it, for tests that work one of our programs from
// outside: the test runs on an X server of its own with openbox managing its
// windows, the window manager decides where a window goes and which window
// has the focus, and the X server's own pointer and keyboard click and press
// there. The program runs as a child over a home and user-data folder of the
// test's own; what it shows is read from the screen. A wait that fails shows
// the tails of the program's logs and of its output (Explain).
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/TempFolder.h"

#include "platform/seam/ChildProgram.h"
#include "platform/seam/ForeignWindow.h"
#include "platform/seam/ScreenImage.h"
#include "platform/seam/ServerDesktop.h"
#include "platform/seam/ServerKeyboard.h"
#include "platform/seam/ServerPointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// A rectangle of the screen in pixels, from its top-left corner.
struct ScreenBox {
    int left, top, width, height;
};

class WindowManagerFixture : public ::testing::Test {
protected:
    // How long a state may take to come before the program counts as hung.
    static constexpr std::chrono::seconds HangLimit{60};

    // A program whose window another program destroyed says so in one X
    // error line of its output, naming the window by its id, and no more.
    static void ExpectOneXErrorLineNaming(const std::string& output, platform::NativeWindowId window)
    {
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window));
        std::istringstream lines(output);
        int errorLines = 0, naming = 0;
        for (std::string line; std::getline(lines, line);) {
            const bool error = line.find("X error") != std::string::npos;
            errorLines += error ? 1 : 0;
            naming += error && line.find(id) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(errorLines, 1) << output;
        EXPECT_EQ(naming, 1) << output;
    }

    // Waits for the state; once the time is up, the failure carries what
    // the program logged and wrote (Explain).
    ::testing::AssertionResult WaitFor(const std::function<bool()>& state) const
    {
        Deadline deadline(HangLimit);
        while (!state()) {
            if (deadline.Passed())
                return ::testing::AssertionFailure() << "nothing came in " << HangLimit.count() << " s\n" << Explain();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ::testing::AssertionSuccess();
    }

    void SetUp() override
    {
        ASSERT_TRUE(desktop.Available()) << "no X server";
        ASSERT_TRUE(pointer.Available() && keyboard.Available()) << "no X server with the test extension";
        ASSERT_FALSE(desktop.WindowManagerRuns()) << "the test's X server has a window manager already";
        userData = temp.File(std::string("data/") + GameTools::MakerName + "/Saltmere");
        std::filesystem::create_directories(userData);
        outputs.push_back("openbox.txt");
        windowManager = std::make_unique<platform::ChildProgram>("/usr/bin/openbox", std::vector<std::string>{},
                                                                 temp.File("openbox.txt"));
        ASSERT_TRUE(WaitFor([&] { return desktop.WindowManagerRuns(); })) << "openbox did not start";
    }

    // A file of the user-data folder, as the temporary folder names it.
    std::string UserFile(const std::string& name) const { return userData.substr(temp.Path().size() + 1) + "/" + name; }

    // The tails of the program's logs and of the output files, for the
    // message of a failed wait or of a program that ended badly.
    std::string Explain() const
    {
        std::vector<std::string> files;
        for (const std::string& output : outputs)
            files.push_back(temp.File(output));
        return ProgramLogs::Explain(userData, files);
    }

    // A digest of what the screen shows in the box.
    static uint64_t Look(const ScreenBox& box)
    {
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        if (!platform::ScreenImage::Read(rgb, width, height))
            return 0;
        uint64_t digest = 1469598103934665603ull;
        for (int y = std::max(box.top, 0); y < std::min(box.top + box.height, height); ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.left + box.width, width); ++x)
                for (int c = 0; c < 3; ++c)
                    digest = (digest ^ rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)]) * 1099511628211ull;
        return digest;
    }

    // Moves the pointer into the middle of the box, presses the left button
    // and lets it go once the box shows the press (a button pressed and let
    // go between two of the program's frames would be missed, as a hand
    // never clicks), or once the program has ended. While the program has
    // the focus, the press waits until the program has drawn the pointer over
    // the box and that picture has settled: before that, the picture of the
    // pointer's arrival would pass for the press, and a slow program would
    // see the press and the release in one frame. While another window has
    // the focus, the program draws no pointer: the press itself brings the
    // focus and the first change of the box.
    void Click(const ScreenBox& box, platform::ChildProgram& program)
    {
        const int x = box.left + box.width / 2, y = box.top + box.height / 2;
        if (focusElsewhere) {
            pointer.MoveTo(x, y);
        } else if (x != pointerX || y != pointerY) {
            const uint64_t away = Look(box);
            pointer.MoveTo(x, y);
            ASSERT_TRUE(WaitFor([&] { return Look(box) != away || !program.Running(); }))
                << "the control at " << x << ", " << y << " does not show the pointer";
        }
        pointerX = x;
        pointerY = y;
        uint64_t hovered = Look(box);
        if (!focusElsewhere) {
            ASSERT_TRUE(WaitFor([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const uint64_t now = Look(box);
                const bool still = now == hovered;
                hovered = now;
                return still || !program.Running();
            }));
        }
        focusElsewhere = false;
        pointer.Press(1, true);
        ASSERT_TRUE(WaitFor([&] { return Look(box) != hovered || !program.Running(); }))
            << "the control at " << x << ", " << y << " does not show the press";
        pointer.Press(1, false);
    }

    // A window of the test's own, beside the program's window (the box),
    // takes the focus as a user's click there gives it: the next click in
    // the program's window has to take the focus back.
    void FocusAnotherWindow(const ScreenBox& beside)
    {
        if (!other) {
            other = std::make_unique<platform::ForeignWindow>(OtherSize, OtherSize);
            ASSERT_NE(other->Id(), 0u);
        }
        // The window manager frames and places a new window after it shows:
        // the click goes to where the window is now, until it has the focus.
        int x = 0, y = 0;
        ASSERT_TRUE(WaitFor([&] {
            if (desktop.FocusWindow() == other->Id())
                return true;
            if (desktop.ScreenOrigin(other->Id(), x, y)) {
                pointer.MoveTo(x + OtherSize / 2, y + OtherSize / 2);
                pointer.Press(1, true);
                pointer.Press(1, false);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return false;
        })) << "the other window did not take the focus";
        focusElsewhere = true;
        pointerX = pointerY = -1;
        ASSERT_TRUE(x >= beside.left + beside.width || x + OtherSize <= beside.left ||
                    y >= beside.top + beside.height || y + OtherSize <= beside.top)
            << "the window manager put the other window over the program's";
    }

    static constexpr int OtherSize = 80;

    TempFolder temp;
    ProgramHome folders{temp.File("home"), temp.File("data"), temp.File("config")};
    platform::ServerDesktop desktop;
    platform::ServerPointer pointer;
    platform::ServerKeyboard keyboard;
    std::unique_ptr<platform::ChildProgram> windowManager;
    std::unique_ptr<platform::ForeignWindow> other;
    std::string userData;
    // The files of the test's folder that catch the output of the programs
    // it started (the window manager's, and a test's program's).
    std::vector<std::string> outputs;
    // Where Click last put the pointer, and whether a window of the test's
    // own took the focus since.
    int pointerX = -1, pointerY = -1;
    bool focusElsewhere = false;
};

} // namespace TestSupport
