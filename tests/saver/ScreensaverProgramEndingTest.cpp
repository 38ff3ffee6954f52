// The settings window (`saltmere_saver /c`) ended by its host's SIGTERM at
// many moments of its frames: a watcher ends the program a quarter of a
// second after the signal however far its own end has come, so the end's
// saves and the log's closing line must not depend on the frame in hand.
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The value of a "name value" line of a settings file; empty without one.
std::string SettingValue(const std::string& settings, const std::string& name)
{
    std::istringstream lines(settings);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, name.size() + 1, name + " ") != 0)
            continue;
        std::string value = line.substr(name.size() + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        return value;
    }
    return std::string();
}

// Files left beside the ones a save replaces: a save cut off in its middle.
std::vector<std::string> UnfinishedSaves(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code code;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, code))
        if (entry.path().extension() == ".new")
            found.push_back(entry.path().string());
    return found;
}

} // namespace

// A settings file and a profile each hold an exit rule beyond the five, which
// the settings window puts right and writes back when it ends. The signal
// comes at a table of moments after the window has started; the end is then
// a frame, the profile's save, the settings file's save and the program
// taken apart. Either both files hold the rule put right, or (the watcher
// ended the program before its end had begun to save) both are as they
// were, with nothing left half saved; and the log ends with its closing line.
TEST(ScreensaverProgram, EndedInItsSettingsItKeepsWhatItPutRightAndClosesItsLog)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere_saver";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::string settings = "r_graphics_auto_detected 1\r\nss_exit_mode 9\r\n";
    ContentKit::ProfileRecord record;
    record.name = u"Ann";
    record.exitMode = 9;
    ContentKit::ProfileListRecord list;
    list.activeName = u"Ann";
    const std::string profileBytes = ContentKit::WriteProfile(record);
    TestSupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
    TestSupport::ScopedEnvironment hostWindow("XSCREENSAVER_WINDOW", nullptr);

    // Milliseconds from the log's "started" line to the signal.
    const int delays[] = {0, 5, 10, 20, 35, 50, 70, 100, 140, 200, 260, 350};
    int saved = 0;
    for (const int delay : delays) {
        SCOPED_TRACE("SIGTERM " + std::to_string(delay) + " ms after the start");
        TestSupport::TempFolder home;
        const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
        const std::string userData = std::string("data/") + GameTools::MakerName + "/Saltmere/";
        const std::string profile = userData + "usersdata/profiles/ann_12345678.prf";
        const std::string log = userData + "Saltmere Screensaver Config.html";
        home.Write(userData + "Saltmere.ini", settings);
        home.Write(profile, profileBytes);
        home.Write(userData + "usersdata/profiles.pmf", ContentKit::WriteProfileList(list));
        const auto explain = [&] {
            return TestSupport::ProgramLogs::Explain(home.File(userData), {home.File("output.txt")});
        };

        platform::ChildProgram saver(program, {"/c"}, home.File("output.txt"));
        ASSERT_GT(saver.Id(), 0);
        TestSupport::Deadline startDeadline(std::chrono::seconds(60));
        while (saver.Running() && !startDeadline.Passed() &&
               !(std::filesystem::exists(home.File(log)) &&
                 home.Read(log).find("The screensaver has started") != std::string::npos))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(saver.Running()) << explain();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        saver.Terminate();
        int status = -1;
        ASSERT_TRUE(saver.WaitForEnd(30000, status)) << "still running 30 s after the signal\n" << explain();
        EXPECT_EQ(status, 0) << explain();

        const std::string text = home.Read(log);
        const std::string closing = "</FONT></BODY></HTML>";
        EXPECT_TRUE(text.size() >= closing.size() && text.compare(text.size() - closing.size(), closing.size(),
                                                                   closing) == 0 &&
                    text.find("Saltmere Log end: ") != std::string::npos)
            << "the log lacks its closing line\n"
            << explain();
        const std::string ini = home.Read(userData + "Saltmere.ini");
        const bool iniSaved = ini != settings;
        const bool profileSaved = home.Read(profile) != profileBytes;
        if (iniSaved) {
            EXPECT_EQ(SettingValue(ini, "ss_exit_mode"), "2") << ini;
        }
        EXPECT_EQ(iniSaved, profileSaved) << "one file of the end's saves was written, the other not\n" << explain();
        const std::vector<std::string> unfinished = UnfinishedSaves(home.File(userData));
        EXPECT_TRUE(unfinished.empty()) << "a save was cut off: " << unfinished.front();
        saved += iniSaved ? 1 : 0;
    }
    // How many runs reached their saves, which depends on how busy the machine is.
    std::printf("%d of %zu runs saved what they put right\n", saved, std::size(delays));
}
