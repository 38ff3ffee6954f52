// Which of the screensaver's modes write Saltmere.ini: the program runs as a
// host starts it, drawing into a window of the host's, and ends when that
// window goes. A full-screen run leaves the file as it found it, byte for
// byte; a preview saves it, with the tank counter its changing tank moved on.
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"
#include "platform/seam/ForeignWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ModeCase {
    const char* name;
    bool preview;        // "--window-id" given; otherwise the host's window variable
    const char* logName; // the mode's log in the user-data folder
    const char* counter; // "i_aquarium_index" in the file afterwards
};

TEST(ScreensaverSettingsFileTest, AFullScreenRunLeavesTheFileAsItWasAndAPreviewSavesIt)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere_saver";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    // The changing tank: each start takes the tank the counter names and moves it on.
    const std::string settings =
        "i_aquarium_index 2\r\nr_graphics_auto_detected 1\r\nss_aquarium_index 4\r\nss_exit_mode 1\r\n";
    const ModeCase cases[] = {
        {"full-screen run", false, "Saltmere Screensaver.html", "2"},
        {"preview", true, "Saltmere Screensaver Preview.html", "3"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder home;
        TestSupport::ScopedEnvironment homeVariable("HOME", home.Path().c_str());
        TestSupport::ScopedEnvironment data("XDG_DATA_HOME", home.File("data").c_str());
        TestSupport::ScopedEnvironment config("XDG_CONFIG_HOME", home.File("config").c_str());
        const std::string userData = std::string("data/") + GameTools::MakerName + "/Saltmere/";
        home.Write(userData + "Saltmere.ini", settings);

        platform::ForeignWindow host(320, 240);
        ASSERT_NE(host.Id(), 0u);
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(host.Id()));
        TestSupport::ScopedEnvironment hostWindow("XSCREENSAVER_WINDOW", c.preview ? nullptr : id);
        std::vector<std::string> arguments = {"-root"};
        if (c.preview)
            arguments = {"--root", "--window-id", id};
        platform::ChildProgram saver(program, arguments, home.File("output.txt"));
        const std::string log = userData + c.logName;
        TestSupport::Deadline started(std::chrono::seconds(60));
        while (!started.Passed() && saver.Running() &&
               !(std::filesystem::exists(home.File(log)) &&
                 home.Read(log).find("The screensaver has started") != std::string::npos))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(host.HasChild()) << home.Read("output.txt");

        // The host closes its window: the saver ends as after "exit".
        host.Destroy();
        int status = -1;
        ASSERT_TRUE(saver.WaitForEnd(60000, status));
        EXPECT_EQ(status, 0) << home.Read("output.txt");
        const std::string after = home.Read(userData + "Saltmere.ini");
        if (!c.preview)
            EXPECT_EQ(after, settings);
        EXPECT_NE(after.find(std::string("i_aquarium_index ") + c.counter + "\r\n"), std::string::npos) << after;
    }
}

} // namespace
