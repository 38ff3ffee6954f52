// A full-screen run leaves Saltmere.ini as it found it, byte for byte, also
// when its changing tank moved the tank counter on: the program runs as a
// host starts it, drawing into a window of the host's, and ends when that
// window goes. (A preview saves the file when it ends, unless its end is cut
// short because its window went, as here: that depends on how fast it ends.)
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"
#include "platform/seam/ForeignWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

TEST(ScreensaverSettingsFileTest, AFullScreenRunLeavesTheFileAsItWas)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere_saver";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    // The changing tank: each start takes the tank the counter names and moves it on.
    const std::string settings =
        "i_aquarium_index 2\r\nr_graphics_auto_detected 1\r\nss_aquarium_index 4\r\nss_exit_mode 1\r\n";
    TestSupport::TempFolder home;
    const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
    const std::string userData = std::string("data/") + GameTools::MakerName + "/Saltmere/";
    const auto explain = [&] {
        return TestSupport::ProgramLogs::Explain(home.File(userData), {home.File("output.txt")});
    };
    home.Write(userData + "Saltmere.ini", settings);

    platform::ForeignWindow host(320, 240);
    ASSERT_NE(host.Id(), 0u);
    TestSupport::ScopedEnvironment hostWindow("XSCREENSAVER_WINDOW", std::to_string(host.Id()).c_str());
    platform::ChildProgram saver(program, {"-root"}, home.File("output.txt"));
    const std::string log = userData + "Saltmere Screensaver.html";
    TestSupport::Deadline started(std::chrono::seconds(60));
    while (!started.Passed() && saver.Running() &&
           !(std::filesystem::exists(home.File(log)) &&
             home.Read(log).find("The screensaver has started") != std::string::npos))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(host.HasChild()) << explain();

    // The host closes its window: the saver ends as after "exit".
    host.Destroy();
    int status = -1;
    ASSERT_TRUE(saver.WaitForEnd(60000, status)) << explain();
    EXPECT_EQ(status, 0) << explain();
    EXPECT_EQ(home.Read(userData + "Saltmere.ini"), settings);
}

} // namespace
