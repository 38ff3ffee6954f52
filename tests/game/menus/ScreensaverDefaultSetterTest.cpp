#include "game/menus/ScreensaverDefaultSetter.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using Corvalid::ScreensaverDefaultSetter;

namespace {

const std::string Command = "/opt/saltmere/saltmere_saver -root";

// A settings file as the host writes it: the list continues over lines that
// end in a backslash, its entries separated by a backslash and an "n".
const std::string HostFile = "# Configuration file for the screensaver host\n"
                             "\n"
                             "timeout:\t0:10:00\n"
                             "mode:\t\trandom\n"
                             "selected:\t-1\n"
                             "\n"
                             "programs:\t\t\t\t\t\t\t\t      \\\n"
                             "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
                             "  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
                             "-\t\t\t\tattraction -root\t\t\t    \\n\\\n"
                             "\n"
                             "pointerPollTime:    0:00:05\n";

struct EditCase {
    const char* name;
    std::string before;
    std::string after;
    int index;
};

TEST(ScreensaverDefaultSetterTest, EditAddsAndSelectsTheProgramAndKeepsEveryOtherLine)
{
    const std::string entry = "\t\t\t\t\"Saltmere\"  " + Command + "\t\\n";
    const EditCase cases[] = {
        {"host's own file", HostFile,
         "# Configuration file for the screensaver host\n"
         "\n"
         "timeout:\t0:10:00\n"
         "mode:\t\tone\n"
         "selected:\t3\n"
         "\n"
         "programs:\t\t\t\t\t\t\t\t      \\\n"
         "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
         "  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
         "-\t\t\t\tattraction -root\t\t\t    \\n\\\n" +
             entry + "\\\n" +
             "\n"
             "pointerPollTime:    0:00:05\n",
         3},
        {"list ending on an entry", "mode: blank\nprograms: maze -root \\n\\\n  xeyes -root\nlock: False\n",
         "mode:\t\tone\nprograms: maze -root \\n\\\n  xeyes -root \\n \\\n" + entry + "\nlock: False\nselected:\t2\n",
         2},
        {"program already listed, line ends kept",
         "selected: 0\r\nprograms: \\\r\n  maze -root \\n\\\r\n  "
         "\"Saltmere\"  " +
             Command + " \\n\\\r\n\r\n",
         "selected:\t1\r\nprograms: \\\r\n  maze -root \\n\\\r\n  \"Saltmere\"  " + Command +
             " \\n\\\r\n\r\n"
             "mode:\t\tone\r\n",
         1},
        {"another installation's program changed to this one's",
         "programs: \\\n  maze -root \\n\\\n  \"Saltmere\" /old/place/saltmere_saver -root \\n\\\n  xeyes \\n\n",
         "programs: \\\n  maze -root \\n\\\n  \"Saltmere\"  " + Command +
             " \\n\\\n  xeyes \\n\nmode:\t\tone\nselected:\t1\n",
         1},
        {"a switched-off entry switched on", "programs: \\\n-\t\"Saltmere\"  " + Command + " \\n\\\n  maze -root \\n\n",
         "programs: \\\n\"Saltmere\"  " + Command + " \\n\\\n  maze -root \\n\nmode:\t\tone\nselected:\t0\n", 0},
        {"empty file", "", "programs:\t\t\\\n" + entry + "\nmode:\t\tone\nselected:\t0\n", 0},
        {"no end of line at the end", "timeout: 0:05:00",
         "timeout: 0:05:00\nprograms:\t\t\\\n" + entry + "\nmode:\t\tone\nselected:\t0\n", 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        int index = -1;
        EXPECT_EQ(ScreensaverDefaultSetter::Edit(c.before, Command, index), c.after);
        EXPECT_EQ(index, c.index);
        // A second run finds the program and changes nothing more.
        int again = -1;
        EXPECT_EQ(ScreensaverDefaultSetter::Edit(c.after, Command, again), c.after);
        EXPECT_EQ(again, c.index);
    }
}

TEST(ScreensaverDefaultSetterTest, SetAsDefaultWritesTheFileInTheHomeFolder)
{
    TestSupport::TempFolder home;
    const std::string path = home.Write(".xscreensaver", HostFile);
    ScreensaverDefaultSetter setter(path, Command, true);
    EXPECT_EQ(setter.SetAsDefault(), ScreensaverDefaultSetter::Done) << setter.error;
    const std::string written = home.Read(".xscreensaver");
    int index = -1;
    EXPECT_EQ(written, ScreensaverDefaultSetter::Edit(HostFile, Command, index));
    EXPECT_NE(written.find("selected:\t3\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_EQ(ScreensaverDefaultSetter::ResultTextKey(ScreensaverDefaultSetter::Done), "");

    // Without a file the host's settings start with ours.
    TestSupport::TempFolder fresh;
    ScreensaverDefaultSetter first(fresh.File(".xscreensaver"), Command, true);
    EXPECT_EQ(first.SetAsDefault(), ScreensaverDefaultSetter::Done) << first.error;
    EXPECT_NE(fresh.Read(".xscreensaver").find("selected:\t0\n"), std::string::npos);
}

// Each failing step is reported, and the file the host reads stays whole.
TEST(ScreensaverDefaultSetterTest, AFailedStepIsReportedAndLeavesTheFileAsItWas)
{
    TestSupport::TempFolder home;
    const std::string path = home.Write(".xscreensaver", HostFile);

    ScreensaverDefaultSetter noHost(path, Command, false);
    EXPECT_EQ(noHost.SetAsDefault(), ScreensaverDefaultSetter::NoHost);
    EXPECT_EQ(ScreensaverDefaultSetter::ResultTextKey(ScreensaverDefaultSetter::NoHost),
              "SCREENSAVER_DEFAULT_NO_HOST_");

    // A file the user made read-only is not replaced.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    ScreensaverDefaultSetter readOnly(path, Command, true);
    EXPECT_EQ(readOnly.SetAsDefault(), ScreensaverDefaultSetter::WriteFailed);
    EXPECT_FALSE(readOnly.error.empty());
    EXPECT_EQ(home.Read(".xscreensaver"), HostFile);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_EQ(ScreensaverDefaultSetter::ResultTextKey(ScreensaverDefaultSetter::WriteFailed),
              "SCREENSAVER_DEFAULT_FAILED_");

    // A file that cannot be read is not overwritten with a list of ours alone.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
    ScreensaverDefaultSetter unreadable(path, Command, true);
    // (A user who may read every file reads it all the same.)
    if (!std::ifstream(path).good())
        EXPECT_EQ(unreadable.SetAsDefault(), ScreensaverDefaultSetter::ReadFailed);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(home.Read(".xscreensaver"), HostFile);
}

// The file as the user keeps it: a link to a file elsewhere, permissions of
// its own, or nothing at all; and a program whose folder needs quoting.
TEST(ScreensaverDefaultSetterTest, TheFileKeepsItsPlaceAndPermissionsAndTheCommandRunsAsOneWord)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* settingsFile; // where the settings are, in the test's home
        const char* link;         // ".xscreensaver" links there; null: it is the file
        fs::perms permissions;
    };
    const Case cases[] = {
        {"file only its owner reads", ".xscreensaver", nullptr, fs::perms::owner_read | fs::perms::owner_write},
        {"file its group may change", ".xscreensaver", nullptr,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write},
        {"file everyone reads", ".xscreensaver", nullptr,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read},
        {"link to a dotfiles folder", "dotfiles/xscreensaver", "dotfiles/xscreensaver",
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {"relative link", "dotfiles/xscreensaver", "./dotfiles/../dotfiles/xscreensaver",
         fs::perms::owner_read | fs::perms::owner_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder home;
        const std::string file = home.Write(c.settingsFile, HostFile);
        fs::permissions(file, c.permissions);
        const std::string path = home.File(".xscreensaver");
        if (c.link)
            fs::create_symlink(c.link, path);
        ScreensaverDefaultSetter setter(path, Command, true);
        ASSERT_EQ(setter.SetAsDefault(), ScreensaverDefaultSetter::Done) << setter.error;
        EXPECT_EQ(c.link != nullptr, fs::is_symlink(fs::symlink_status(path)));
        EXPECT_EQ(fs::status(file).permissions(), c.permissions);
        int index = -1;
        EXPECT_EQ(home.Read(c.settingsFile), ScreensaverDefaultSetter::Edit(HostFile, Command, index));
    }

    // Folders the host must run as one word: /bin/sh runs the command read
    // back as the host reads X resources (a doubled backslash is one).
    for (const char* folder : {"plain", "with space", "it's $HOME; `x` & \\ \"q\""}) {
        SCOPED_TRACE(folder);
        TestSupport::TempFolder install;
        const std::string programFolder = install.File(folder);
        install.Write(std::string(folder) + "/saltmere_saver",
                      "#!/bin/sh\necho \"$# $1\" > \"$(dirname \"$0\")/ran.txt\"\n");
        fs::permissions(programFolder + "/saltmere_saver", fs::perms::owner_all);
        const std::string command = ScreensaverDefaultSetter::SaverCommand(programFolder);
        int index = -1;
        const std::string settings = ScreensaverDefaultSetter::Edit("", command, index);
        // The entry as the host takes it from the list.
        const size_t start = settings.find("\"Saltmere\"  ") + 12;
        std::string entry = settings.substr(start, settings.find("\t\\n", start) - start);
        std::string unescaped;
        for (size_t i = 0; i < entry.size(); ++i)
            unescaped += entry[i] == '\\' && i + 1 < entry.size() ? entry[++i] : entry[i];
        install.Write("run.sh", unescaped + "\n");
        EXPECT_EQ(std::system(("sh '" + install.File("run.sh") + "'").c_str()), 0) << unescaped;
        EXPECT_EQ(install.Read(std::string(folder) + "/ran.txt"), "1 -root\n") << unescaped;
    }
}

TEST(ScreensaverDefaultSetterTest, TheSettingsFileAndTheProgramAreFoundWhereTheHostLooks)
{
    TestSupport::TempFolder home;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.Path().c_str(), 1);
    EXPECT_EQ(ScreensaverDefaultSetter::UserSettingsPath(), home.Path() + "/.xscreensaver");
    EXPECT_EQ(ScreensaverDefaultSetter::SaverCommand("/opt/saltmere"), Command);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", home.Path().c_str(), 1);
    EXPECT_FALSE(ScreensaverDefaultSetter::IsHostInstalled());
    home.Write("xscreensaver", "#!/bin/sh\n");
    EXPECT_TRUE(ScreensaverDefaultSetter::IsHostInstalled());
    setenv("PATH", oldPath.c_str(), 1);
    // Each search path on its own, whatever this machine has installed.
    TestSupport::TempFolder empty;
    EXPECT_FALSE(ScreensaverDefaultSetter::IsHostInstalled(empty.Path()));
    EXPECT_FALSE(ScreensaverDefaultSetter::IsHostInstalled(""));
    EXPECT_TRUE(ScreensaverDefaultSetter::IsHostInstalled(empty.Path() + "::" + home.Path()));
    setenv("HOME", oldHome.c_str(), 1);
}

} // namespace
