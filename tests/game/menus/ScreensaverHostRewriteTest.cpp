// The entry "Use as Screensaver" writes for a program in a folder whose name
// holds spaces, after the host's own settings program has written the file
// over it (as it does on any change of the selection): the host's program
// wraps long lines with a backslash, a line end and tabs, and the entry
// must still run the screensaver when the host starts it with /bin/sh.
#include "game/menus/ScreensaverDefaultSetter.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/TempFolder.h"

#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"
#include "platform/seam/ForeignWindow.h"
#include "platform/seam/ServerDesktop.h"
#include "platform/seam/ServerPointer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using Corvalid::ScreensaverDefaultSetter;

namespace {

// The account the host's settings program runs under when the tests run as
// root (it refuses to run as root).
const char* const HostUser = "saltmeresettings";

bool WaitFor(const std::function<bool()>& state, std::chrono::seconds limit = std::chrono::seconds(60))
{
    TestSupport::Deadline deadline(limit);
    while (!state()) {
        if (deadline.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class ScreensaverHostRewriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
        for (const std::string& folder : {temp.Path(), temp.File("home"), temp.File("My Games"), install}) {
            fs::create_directories(folder);
            fs::permissions(folder, open);
        }
        prelude = "U=$(id -un); R=''; if [ \"$(id -u)\" = 0 ]; then U=" + std::string(HostUser) +
                  "; R=\"runuser -u $U --\"; fi\nH='" + temp.File("home") + "'\n";
    }
    void TearDown() override
    {
        Shell("[ -f \"$H/settings.pid\" ] && kill $(cat \"$H/settings.pid\"); xhost -SI:localuser:$U >/dev/null 2>&1; "
              "if [ \"$(id -u)\" = 0 ]; then userdel $U >/dev/null 2>&1; fi; true");
    }
    int Shell(const std::string& lines)
    {
        const std::string script = temp.Write("step.sh", prelude + lines + "\n");
        return std::system(("sh '" + script + "'").c_str());
    }

    TestSupport::TempFolder temp;
    // The game installed where a user may put it: a folder name with spaces.
    const std::string install = temp.File("My Games/Salt mere");
    std::string prelude;
};

TEST_F(ScreensaverHostRewriteTest, TheEntryRunsTheProgramAfterTheHostsSettingsProgramWroteTheFile)
{
    const std::string dist = platform::ProgramFolder() + "/../dist";
    ASSERT_TRUE(std::filesystem::exists(dist + "/saltmere_saver")) << dist;
    ASSERT_EQ(Shell("command -v xscreensaver-settings >/dev/null"), 0) << "the host's settings program is missing";
    platform::ServerDesktop desktop;
    platform::ServerPointer pointer;
    ASSERT_TRUE(desktop.Available() && pointer.Available()) << "no X server with the test extension";
    ASSERT_EQ(
        Shell("cp -al '" + dist + "/.' '" + install + "/' 2>/dev/null || cp -a '" + dist + "/.' '" + install + "/'"),
        0);

    // "Use as Screensaver" for the program in that folder.
    const std::string settings = temp.Write("home/.xscreensaver", "fade:\t\tFalse\nlock:\t\tFalse\n");
    ScreensaverDefaultSetter setter(settings, ScreensaverDefaultSetter::SaverCommand(install), true);
    ASSERT_EQ(setter.SetAsDefault(), ScreensaverDefaultSetter::Done) << setter.error;

    // The host's settings program, run as its user, writes the file anew as
    // soon as another display program is chosen in its list. Its user
    // folders are in its home, whatever the caller of the test has set.
    ASSERT_EQ(Shell("if [ \"$(id -u)\" = 0 ]; then id $U >/dev/null 2>&1 || useradd -M -d \"$H\" -s /bin/sh $U || "
                    "exit 1; fi\n"
                    "xhost +SI:localuser:$U >/dev/null || exit 1\n"
                    "chown -R $U \"$H\" || exit 1\n"
                    "$R sh -c 'echo $$ > \"$0/settings.pid\"; exec env HOME=\"$0\" XDG_DATA_HOME=\"$0/.local/share\" "
                    "XDG_CONFIG_HOME=\"$0/.config\" DISPLAY=\"$1\" "
                    "xscreensaver-settings' \"$H\" \"$DISPLAY\" > '" +
                    temp.File("settings.txt") + "' 2>&1 &"),
              0);
    platform::NativeWindowId window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = desktop.FindWindow("XScreenSaver")) != 0; }))
        << temp.Read("settings.txt");
    int left = 0, top = 0;
    ASSERT_TRUE(desktop.ScreenOrigin(window, left, top));
    // A click on a row of the list chooses it; one on the chosen row changes
    // nothing, so the next click goes a few rows further down.
    std::string written;
    for (int row = 0; row < 60 && written.find("xscreensaver-settings") == std::string::npos; ++row) {
        pointer.MoveTo(left + 150, top + 160 + (row % 6) * 60);
        pointer.Press(1, true);
        pointer.Press(1, false);
        WaitFor(
            [&] {
                return (written = temp.Read("home/.xscreensaver")).find("xscreensaver-settings") != std::string::npos;
            },
            std::chrono::seconds(2));
    }
    ASSERT_NE(written.find("xscreensaver-settings"), std::string::npos) << "the host's program wrote nothing";

    // Our entry now goes on over the host's continuation lines.
    const size_t name = written.find("\"Saltmere\"");
    ASSERT_NE(name, std::string::npos) << written;
    const size_t program = written.find("saltmere_saver", name);
    ASSERT_NE(program, std::string::npos) << written;
    EXPECT_NE(written.substr(name, program - name).find("\\\n"), std::string::npos) << written;

    // The host runs the entry with /bin/sh (as its preview does, with a
    // window to draw in): the screensaver starts and draws there, and ends
    // when the window goes.
    std::string command = written.substr(name + 10, written.find("\\n", name) - name - 10);
    for (size_t join = command.find("\\\n"); join != std::string::npos; join = command.find("\\\n"))
        command.erase(join, 2);
    EXPECT_EQ(ScreensaverDefaultSetter::ProgramRun(command), install + "/saltmere_saver") << command;
    platform::ForeignWindow preview(320, 240);
    ASSERT_NE(preview.Id(), 0u);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(preview.Id()));
    // The saver's user folders are the test's own.
    const TestSupport::ProgramHome folders(temp.File("saver home"), temp.File("saver home/data"),
                                           temp.File("saver home/config"));
    const auto explain = [&] {
        return TestSupport::ProgramLogs::Explain(temp.File("saver home/data/") + GameTools::MakerName + "/Saltmere",
                                                 {temp.File("saver.txt")});
    };
    platform::ChildProgram saver("/bin/sh", {"-c", "exec " + command + " --window-id " + id}, temp.File("saver.txt"));
    ASSERT_TRUE(WaitFor([&] { return preview.HasChild() || !saver.Running(); })) << explain();
    EXPECT_TRUE(preview.HasChild()) << command << "\n" << explain();
    preview.Destroy();
    int status = -1;
    EXPECT_TRUE(saver.WaitForEnd(60000, status)) << explain();
    EXPECT_EQ(status, 0) << explain();

    // Chosen again, the entry the host wrapped is found and replaced, not
    // added a second time.
    ScreensaverDefaultSetter again(settings, ScreensaverDefaultSetter::SaverCommand(install), true);
    ASSERT_EQ(again.SetAsDefault(), ScreensaverDefaultSetter::Done) << again.error;
    const std::string chosen = temp.Read("home/.xscreensaver");
    size_t entries = 0;
    for (size_t at = chosen.find("saltmere_saver"); at != std::string::npos; at = chosen.find("saltmere_saver", at + 1))
        ++entries;
    EXPECT_EQ(entries, 1u) << chosen;
}

} // namespace
