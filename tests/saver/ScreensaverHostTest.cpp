// The screensaver under the X11 screensaver host it is made for, as a user
// sets it up: "Use as Screensaver" writes the host's settings in a home of
// the test's own, the host runs as an ordinary user (it refuses to run
// display programs as root), activating it starts the saver drawing the
// aquarium into the host's window, and deactivating it ends the saver.
#include "game/menus/ScreensaverDefaultSetter.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/PngPicture.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/TempFolder.h"

#include "platform/folders/Folders.h"
#include "platform/seam/ScreenImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using Corvalid::ScreensaverDefaultSetter;

namespace {

// The account the host runs under when the tests run as root: one of this
// test's own, named after its folder. Other runs of the test (of other
// checkouts on the same machine) may have a host running at the same time;
// ending and removing this one's touches nothing of theirs.
std::string HostUser(const std::string& folder)
{
    std::string digits;
    for (const char c : folder.substr(folder.rfind('/') + 1))
        if (c >= '0' && c <= '9')
            digits += c;
    return "smhost" + digits.substr(0, 24);
}

// How long a state may take to come before the host or the saver counts as
// hung. A busy machine gets there late, but it gets there.
constexpr int HangSeconds = 180;

class ScreensaverHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dist = platform::ProgramFolder() + "/../dist";
        ASSERT_TRUE(std::filesystem::exists(dist + "/saltmere_saver")) << dist;
        namespace fs = std::filesystem;
        const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
        for (const std::string& folder : {temp.Path(), temp.File("stage"), temp.File("home")}) {
            fs::create_directories(folder);
            fs::permissions(folder, open);
        }
        // Run as root, the host runs as a user made for the test, who is given
        // the display (by name, and by a copy of the display's cookie). The
        // host and the saver it starts find their user folders in the test's
        // home, whatever XDG folders the caller of the test has set.
        const std::string user = "U=$(id -un); R=''; if [ \"$(id -u)\" = 0 ]; then U=" + HostUser(temp.Path()) +
                                 "; R=\"runuser -u $U --\"; fi\n";
        const std::string home = temp.File("home");
        prelude = user + "H='" + home + "'\nS='" + temp.File("stage") +
                  "/saltmere_saver'\nX=\"env HOME=$H XDG_DATA_HOME=$H/.local/share XDG_CONFIG_HOME=$H/.config "
                  "XAUTHORITY=$H/.Xauthority DISPLAY=$DISPLAY\"\n";
    }
    void TearDown() override
    {
        Shell("$R $X xscreensaver-command -exit >/dev/null 2>&1; sleep 0.3; pkill -u $U -x xscreensaver; "
              "pkill -u $U -f \"$S\"; xhost -SI:localuser:$U >/dev/null 2>&1; "
              "if [ \"$(id -u)\" = 0 ]; then userdel $U >/dev/null 2>&1; fi; true");
    }
    // What explains a failed wait: the saver's logs and the host's, which
    // holds the saver's standard error too.
    std::string Explain() const
    {
        return TestSupport::ProgramLogs::Explain(temp.File("home/.local/share/") + GameTools::MakerName + "/Saltmere",
                                                 {temp.File("host.log")});
    }
    // Runs the lines with /bin/sh after the prelude; its exit status.
    int Shell(const std::string& lines)
    {
        const std::string script = temp.Write("step.sh", prelude + lines + "\n");
        return std::system(("sh '" + script + "'").c_str());
    }

    TestSupport::TempFolder temp;
    std::string dist;
    std::string prelude;
};

TEST_F(ScreensaverHostTest, UseAsScreensaverMakesTheHostRunTheAquariumAndDeactivatingEndsIt)
{
    ASSERT_TRUE(ScreensaverDefaultSetter::IsHostInstalled()) << "the screensaver host is not installed";
    // The saver and its data where the host's user may read them.
    ASSERT_EQ(Shell("cp -al '" + dist + "/.' '" + temp.File("stage") + "/' 2>/dev/null || cp -a '" + dist + "/.' '" +
                    temp.File("stage") + "/'"),
              0);
    // The host's settings: no fading in or out, no lock, and its display
    // programs at the priority of everything else (the host lowers it by
    // default, and on a busy machine a lowered program gets next to no time);
    // then the game's own setter makes our program the one the host shows.
    const std::string settings = temp.Write("home/.xscreensaver", "fade:\t\tFalse\nunfade:\t\tFalse\nlock:\t\tFalse\n"
                                                                  "splash:\t\tFalse\ntimeout:\t1:00:00\nnice:\t\t0\n");
    // The graphics count as checked, as on any start after the first.
    temp.Write(std::string("home/.local/share/") + GameTools::MakerName + "/Saltmere/Saltmere.ini",
               "r_graphics_auto_detected 1\r\n");
    ScreensaverDefaultSetter setter(settings, ScreensaverDefaultSetter::SaverCommand(temp.File("stage")), true);
    ASSERT_EQ(setter.SetAsDefault(), ScreensaverDefaultSetter::Done) << setter.error;

    ASSERT_EQ(Shell("if [ \"$(id -u)\" = 0 ]; then id $U >/dev/null 2>&1 || useradd -M -d \"$H\" -s /bin/sh $U || "
                    "exit 1; fi\n"
                    "xhost +SI:localuser:$U >/dev/null || exit 1\n"
                    "rm -f \"$H/.Xauthority\"; if [ -n \"$XAUTHORITY\" ]; then xauth -f \"$XAUTHORITY\" extract "
                    "\"$H/.Xauthority\" \"$DISPLAY\"; fi\n"
                    "chown -R $U \"$H\" || exit 1\n"
                    "$R $X SDL_AUDIODRIVER=dummy xscreensaver -no-splash > '" +
                    temp.File("host.log") +
                    "' 2>&1 &\n"
                    "i=0; until $R $X xscreensaver-command -time >/dev/null 2>&1; do i=$((i+1)); "
                    "[ $i -gt " +
                    std::to_string(HangSeconds * 10) +
                    " ] && exit 1; sleep 0.1; done\n"
                    "$R $X xscreensaver-command -activate >/dev/null || exit 1"),
              0)
        << Explain();

    // The host started our saver in run mode ("-root" of the programs line,
    // which it hands over as "--root").
    TestSupport::Deadline started{std::chrono::seconds(HangSeconds)};
    while (Shell("pgrep -u $U -f \"$S\" >/dev/null") != 0 && !started.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(Shell("pgrep -u $U -f \"$S\" >/dev/null"), 0) << "the host did not start the saver\n" << Explain();

    // Once started, the loading screen fades out over the aquarium in two seconds.
    const std::string log =
        temp.File("home/.local/share/") + GameTools::MakerName + "/Saltmere/Saltmere Screensaver.html";
    TestSupport::Deadline running{std::chrono::seconds(HangSeconds)};
    while (!running.Passed() &&
           (!std::filesystem::exists(log) ||
            temp.Read(log.substr(temp.Path().size() + 1)).find("The screensaver has started") == std::string::npos))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_FALSE(running.Passed()) << "the saver did not start\n" << Explain();
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // The aquarium fills the host's window: water, far from black.
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    double brightness = 0.0, red = 0.0, blue = 0.0;
    TestSupport::Deadline drawn{std::chrono::seconds(HangSeconds)};
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(platform::ScreenImage::Read(rgb, width, height));
        brightness = red = blue = 0.0;
        for (size_t i = 0; i < rgb.size(); i += 3) {
            red += rgb[i];
            blue += rgb[i + 2];
            brightness += (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3.0;
        }
        brightness /= double(rgb.size() / 3);
    } while ((brightness <= 30.0 || blue <= red) && !drawn.Passed());
    TestSupport::SaveScreenPng(platform::ProgramFolder() + "/saver_under_host.png", rgb, width, height);
    EXPECT_GT(brightness, 30.0) << Explain();
    EXPECT_GT(blue, red) << Explain();

    // Deactivated, the host ends the saver, which goes: only a hang outlasts
    // the time it is given. How soon it goes is a figure of
    // bench/saver_ending.sh.
    ASSERT_EQ(Shell("$R $X xscreensaver-command -deactivate >/dev/null || exit 1\n"
                    "i=0; while pgrep -u $U -f \"$S\" >/dev/null && [ $i -lt " +
                    std::to_string(HangSeconds * 20) +
                    " ]; do "
                    "sleep 0.05; i=$((i+1)); done\n"
                    "pgrep -u $U -f \"$S\" >/dev/null && echo running > '" +
                    temp.File("ended.txt") + "' || echo ended > '" + temp.File("ended.txt") + "'"),
              0);
    EXPECT_EQ(temp.Read("ended.txt"), "ended\n")
        << "the saver still runs " << HangSeconds << " s after the host ended it\n"
        << Explain();
}

} // namespace
