// The screensaver's settings window on a desktop with a window manager, as a
// user works it: the program runs on an X server of the test's own with
// openbox managing its windows, the window manager decides where the
// settings window goes and which window has the focus, and the X server's
// own pointer and keyboard click and press there. What the settings did is
// read from Saltmere.ini after the program has ended.
#include "game/widgets/MenuLayout.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/ProcessStat.h"
#include "tests/support/WindowManagerFixture.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include "platform/folders/Folders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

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

class ScreensaverWindowManagerTest : public TestSupport::WindowManagerFixture {
protected:
    void SetUp() override
    {
        program = platform::ProgramFolder() + "/../dist/saltmere_saver";
        ASSERT_TRUE(std::filesystem::exists(program)) << program;
        ASSERT_NO_FATAL_FAILURE(WindowManagerFixture::SetUp());
        outputs.push_back("saver.txt");
    }

    // Starts "saltmere_saver /c" over this settings file and waits until its
    // window is mapped where the window manager put it and its picture stands
    // still (the options window has faded in). Unprivileged, when the test
    // runs as root, the program runs as "nobody", who is given the test's
    // folder and the display; the settings file may be made unreadable to its
    // owner (mode 200) before the start.
    void StartSettings(const std::string& settings, bool unprivileged = false, bool settingsUnreadable = false)
    {
        temp.Write(SettingsFile(), settings);
        std::vector<std::string> arguments;
        std::string launcher = program;
        if (settingsUnreadable)
            std::filesystem::permissions(temp.File(SettingsFile()), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::replace);
        if (unprivileged) {
            launcher = SALTMERE_TEST_SUPPORT_FOLDER "/run-unprivileged";
            arguments = {temp.Path(), program};
        }
        arguments.push_back("/c");
        saver = std::make_unique<platform::ChildProgram>(launcher, arguments, temp.File("saver.txt"));
        ASSERT_TRUE(WaitFor([&] {
            window = desktop.FindWindow(GameTools::ProductName);
            return window != 0 || !saver->Running();
        }));
        ASSERT_NE(window, 0u) << Explain();
        const std::string log = UserFile("Saltmere Screensaver Config.html");
        ASSERT_TRUE(WaitFor([&] {
            return std::filesystem::exists(temp.File(log)) &&
                   temp.Read(log).find("The screensaver has started") != std::string::npos;
        })) << "the log does not say it has started";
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
            << "the settings window did not end\n"
            << Explain();
        return status;
    }

    std::string SettingsFile() const { return UserFile("Saltmere.ini"); }

    // Where a control is on the screen.
    TestSupport::ScreenBox OnScreen(const Control& control) const
    {
        const int bottom = top + WindowHeight - int(RootBottom + control.bottom);
        return {left + int(RootLeft + control.left), bottom - int(control.height), int(control.width),
                int(control.height)};
    }
    uint64_t Look(const Control& control) const { return WindowManagerFixture::Look(OnScreen(control)); }
    void Click(const Control& control) { WindowManagerFixture::Click(OnScreen(control), *saver); }
    void FocusAnotherWindow() { WindowManagerFixture::FocusAnotherWindow(OnScreen(WholeWindow)); }

    std::unique_ptr<platform::ChildProgram> saver;
    std::string program;
    platform::NativeWindowId window = 0;
    int left = 0, top = 0;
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
    EXPECT_EQ(Ended(), 0) << Explain();
    EXPECT_EQ(Value(temp.Read(SettingsFile()), "ss_exit_mode"), "2");
}

// Another window has the focus before each click: the click on the arrow
// both gives the settings window the focus and steps the rule, and so does
// the click on Done, which writes the rule.
TEST_F(ScreensaverWindowManagerTest, TheClickThatTakesTheFocusFromAnotherWindowCounts)
{
    ASSERT_NO_FATAL_FAILURE(StartSettings(::StartSettings));
    ASSERT_NO_FATAL_FAILURE(FocusAnotherWindow());
    const uint64_t rule = Look(ExitRuleValue);
    ASSERT_NO_FATAL_FAILURE(Click(ExitRuleRight));
    ASSERT_TRUE(WaitFor([&] { return Look(ExitRuleValue) != rule; })) << "the exit rule did not change";
    ASSERT_NO_FATAL_FAILURE(FocusAnotherWindow());
    ASSERT_NO_FATAL_FAILURE(Click(DoneButton));
    EXPECT_EQ(Ended(), 0) << Explain();
    EXPECT_EQ(Value(temp.Read(SettingsFile()), "ss_exit_mode"), "2");
}

// A user who may not read his own settings file (mode 200) opens the
// screensaver's settings and closes them: the file keeps its bytes and mode,
// the program ends with 0, and it says once on standard error and once in its
// log that the file cannot be read.
TEST_F(ScreensaverWindowManagerTest, AnUnreadableSettingsFileIsNeverWrittenOverAndSaidOnce)
{
    const std::string settings = "c_bat_speed 0.73\r\nzz_custom 5\r\nr_graphics_auto_detected 1\r\n";
    ASSERT_NO_FATAL_FAILURE(StartSettings(settings, true, true));
    ASSERT_NO_FATAL_FAILURE(Click(CancelButton));
    EXPECT_EQ(Ended(), 0) << Explain();
    const auto mode = std::filesystem::status(temp.File(SettingsFile())).permissions();
    std::filesystem::permissions(temp.File(SettingsFile()), std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(temp.Read(SettingsFile()), settings);
    EXPECT_EQ(mode, std::filesystem::perms::owner_write);
    EXPECT_FALSE(std::filesystem::exists(temp.File(SettingsFile() + ".new")));
    const std::string said = temp.Read("saver.txt");
    const std::string line = "Settings file \"";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    EXPECT_NE(said.find("Saltmere.ini\" cannot be read (Permission denied)"), std::string::npos) << said;
    const std::string log = temp.Read(UserFile("Saltmere Screensaver Config.html"));
    ASSERT_NE(log.find("cannot be read"), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot be read"), log.rfind("cannot be read")) << "said once";
}

// The active profile made unreadable to its owner (mode 200) once the
// settings window has read it: Done changes the exit rule, which the window
// saves in the profile too. The profile keeps its bytes and its mode; it is
// said once on standard error and once in the log, with the system's reason,
// that it is not written over; nothing calls it left out.
TEST_F(ScreensaverWindowManagerTest, AProfileUnreadableAtDoneIsNeverWrittenOverAndSaidOnce)
{
    ContentKit::ProfileRecord record;
    record.name = u"Ann";
    record.exitMode = 1;
    ContentKit::ProfileListRecord list;
    list.activeName = u"Ann";
    const std::string profile = UserFile("usersdata/profiles/ann_12345678.prf");
    const std::string bytes = ContentKit::WriteProfile(record);
    temp.Write(profile, bytes);
    temp.Write(UserFile("usersdata/profiles.pmf"), ContentKit::WriteProfileList(list));
    ASSERT_NO_FATAL_FAILURE(StartSettings(::StartSettings, true));
    std::filesystem::permissions(temp.File(profile), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
    const uint64_t rule = Look(ExitRuleValue);
    ASSERT_NO_FATAL_FAILURE(Click(ExitRuleRight));
    ASSERT_TRUE(WaitFor([&] { return Look(ExitRuleValue) != rule; })) << "the exit rule did not change";
    ASSERT_NO_FATAL_FAILURE(Click(DoneButton));
    EXPECT_EQ(Ended(), 0) << Explain();

    const auto mode = std::filesystem::status(temp.File(profile)).permissions();
    std::filesystem::permissions(temp.File(profile), std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(mode, std::filesystem::perms::owner_write);
    EXPECT_EQ(temp.Read(profile), bytes);
    EXPECT_FALSE(std::filesystem::exists(temp.File(profile + ".new")));
    // The settings file, readable all along, has the new rule.
    EXPECT_EQ(Value(temp.Read(SettingsFile()), "ss_exit_mode"), "2");
    const std::string line = "Profile \"" + temp.File(profile) +
                             "\" cannot be read (Permission denied): it is not "
                             "written over";
    const std::string said = temp.Read("saver.txt");
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    const std::string log = temp.Read(UserFile("Saltmere Screensaver Config.html"));
    ASSERT_NE(log.find("it is not written over"), std::string::npos) << log;
    EXPECT_EQ(log.find("it is not written over"), log.rfind("it is not written over")) << "said once";
    for (const std::string& text : {said, log})
        EXPECT_EQ(text.find("left out"), std::string::npos) << text;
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
        EXPECT_EQ(Ended(), 0) << Explain();
        EXPECT_EQ(Value(temp.Read(SettingsFile()), "ss_exit_mode"), "1");
    }
}

// Another program destroys the settings window, which is ours with the
// window the settings draw in embedded in it: one destroyed window, said in
// one line naming its id, whichever of the two windows hears of it first
// (the host by its own destroy notice, the embedded window by its parent's);
// the program ends with 0. The window goes while the program runs its
// frames, and while it stands still in one, so that both notices wait for it
// when it goes on.
TEST_F(ScreensaverWindowManagerTest, ItsWindowDestroyedByAnotherProgramIsSaidInOneLine)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "destroyed while the program stands still" : "destroyed while the program runs");
        ASSERT_NO_FATAL_FAILURE(StartSettings(::StartSettings));
        if (held) {
            ASSERT_EQ(kill(saver->Id(), SIGTSTP), 0);
            ASSERT_TRUE(WaitFor([&] { return TestSupport::ReadProcessStat(saver->Id()).state == 'T'; }));
        }
        desktop.Destroy(window);
        if (held) {
            ASSERT_EQ(kill(saver->Id(), SIGCONT), 0);
        }
        EXPECT_EQ(Ended(), 0) << Explain();
        ExpectOneXErrorLineNaming(temp.Read("saver.txt"), window);
        saver.reset();
    }
}

} // namespace

namespace {

// "saltmere_saver /s", full screen: another program destroys its window
// while the saver stands still somewhere in its frames (a few tries), as
// at slow frames, where the destroy lands in the middle of one; the X
// server has carried it out before the saver goes on. The saver ends with 0
// as at any end of its run, says the window gone once, by its id, and its
// memory stays near what it was (nothing is drawn for the window that went).
TEST_F(ScreensaverWindowManagerTest, TheFullScreenSaverWhoseWindowIsDestroyedMidFrameEndsWithZero)
{
    // What the memory may grow by after the window went (a picture buffer of
    // the desktop's size is 5 MB).
    constexpr long GrowthLimitKb = 64 * 1024;
    const std::string log = UserFile("Saltmere Screensaver.html");
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
        temp.Write(SettingsFile(), "r_graphics_auto_detected 1\r\n");
        if (std::filesystem::exists(temp.File(log)))
            temp.Write(log, "");
        saver =
            std::make_unique<platform::ChildProgram>(program, std::vector<std::string>{"/s"}, temp.File("saver.txt"));
        ASSERT_TRUE(WaitFor([&] {
            window = desktop.FindWindow(GameTools::ProductName);
            return window != 0 || !saver->Running();
        }));
        ASSERT_NE(window, 0u) << Explain();
        ASSERT_TRUE(WaitFor([&] {
            return !saver->Running() || (std::filesystem::exists(temp.File(log)) &&
                                         temp.Read(log).find("The screensaver has started") != std::string::npos);
        }));
        ASSERT_TRUE(saver->Running()) << Explain();
        ASSERT_EQ(kill(saver->Id(), SIGTSTP), 0);
        ASSERT_TRUE(WaitFor([&] { return TestSupport::ReadProcessStat(saver->Id()).state == 'T'; }));
        const long before = saver->PeakMemoryKb();
        desktop.Destroy(window);
        ASSERT_EQ(kill(saver->Id(), SIGCONT), 0);
        EXPECT_EQ(Ended(), 0) << Explain();

        ExpectOneXErrorLineNaming(temp.Read("saver.txt"), window);
        EXPECT_LT(saver->PeakMemoryKb(), before + GrowthLimitKb)
            << "peak " << saver->PeakMemoryKb() << " kB, " << before << " kB when the window went";
        saver.reset();
    }
}

} // namespace
