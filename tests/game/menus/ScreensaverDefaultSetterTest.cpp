#include "game/menus/ScreensaverDefaultSetter.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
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
    if (!std::ifstream(path).good()) {
        EXPECT_EQ(unreadable.SetAsDefault(), ScreensaverDefaultSetter::ReadFailed);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(home.Read(".xscreensaver"), HostFile);
}

// What stands in the settings file's place and is no file (a pipe, a folder)
// is said with what it is, never read nor waited on, and left. The pipe is
// held open by the test, so that a reader that opened it would wait for
// data; the test lets go of it afterwards, which would end such a wait, and
// the pipe must still stand there, unread and unreplaced.
TEST(ScreensaverDefaultSetterTest, WhatIsNoFileInTheSettingsPlaceIsSaidNeverWaitedOn)
{
    struct Case {
        const char* name;
        const char* make;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe", "mkfifo", "(it is not a file)"},
        {"a folder", "mkdir", "(a folder stands in its place)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestSupport::TempFolder home;
        const std::string path = home.File(".xscreensaver");
        ASSERT_EQ(std::system((std::string(row.make) + " '" + path + "'").c_str()), 0);
        const bool pipe = std::string(row.make) == "mkfifo";
        std::FILE* holder = pipe ? std::fopen(path.c_str(), "r+") : nullptr;
        ScreensaverDefaultSetter setter(path, Command, true);
        auto result = std::async(std::launch::async, [&setter] { return setter.SetAsDefault(); });
        result.wait_for(std::chrono::seconds(2));
        if (holder)
            std::fclose(holder);
        EXPECT_EQ(result.get(), ScreensaverDefaultSetter::ReadFailed);
        EXPECT_EQ(setter.error, "\"" + path + "\" cannot be read " + row.reason);
        EXPECT_EQ(std::filesystem::status(path).type(),
                  pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
        EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    }
}

// The file as the user keeps it: a link to a file elsewhere, permissions of
// its own, or nothing at all; and a program whose folder needs quoting or
// cannot be named at all.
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

    // Folders the host must run as one word: /bin/sh runs the command the
    // host reads from the list.
    for (const char* folder : {"plain", "with space", "it's $HOME; `x` & \"q\" (2)", "Игры/Salt mere"}) {
        SCOPED_TRACE(folder);
        TestSupport::TempFolder install;
        const std::string programFolder = install.File(folder);
        install.Write(std::string(folder) + "/saltmere_saver",
                      "#!/bin/sh\necho \"$# $1\" > \"$(dirname \"$0\")/ran.txt\"\n");
        fs::permissions(programFolder + "/saltmere_saver", fs::perms::owner_all);
        const std::string command = ScreensaverDefaultSetter::SaverCommand(programFolder);
        // Nothing the host's settings program could break the entry at.
        EXPECT_EQ(command.find_first_of("\\\t"), std::string::npos) << command;
        EXPECT_EQ(command.substr(0, command.rfind(" -root")).find(' ', 4), std::string::npos) << command;
        int index = -1;
        const std::string settings = ScreensaverDefaultSetter::Edit("", command, index);
        install.Write("run.sh", "exec " + ScreensaverDefaultSetter::SelectedCommand(settings) + "\n");
        EXPECT_EQ(std::system(("sh '" + install.File("run.sh") + "'").c_str()), 0) << command;
        EXPECT_EQ(install.Read(std::string(folder) + "/ran.txt"), "1 -root\n") << command;
        EXPECT_EQ(ScreensaverDefaultSetter::ProgramRun(command), programFolder + "/saltmere_saver");
    }

    // A folder no entry can name is reported, and the file stays as it was.
    for (const char* folder : {"/opt/back\\slash", "/opt/tab\there", "/opt/new\nline"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ScreensaverDefaultSetter::SaverCommand(folder), "");
        TestSupport::TempFolder home;
        const std::string path = home.Write(".xscreensaver", HostFile);
        ScreensaverDefaultSetter setter(path, ScreensaverDefaultSetter::SaverCommand(folder), true);
        EXPECT_EQ(setter.SetAsDefault(), ScreensaverDefaultSetter::PathUnusable);
        EXPECT_EQ(home.Read(".xscreensaver"), HostFile);
        EXPECT_EQ(ScreensaverDefaultSetter::ResultTextKey(ScreensaverDefaultSetter::PathUnusable),
                  "SCREENSAVER_DEFAULT_PATH_");
    }
}

// The list as the host's settings program writes it back: every long line
// wrapped at a blank with a backslash, a line end and tabs, also inside
// quotes, and "-root" made "--root".
const std::string Rewrapped = "mode:\t\tone\n"
                              "selected:\t1\n"
                              "programs:\t\t\t\t\t\t\t\t      \\\n"
                              "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                              "\t\t   \"Saltmere\" \t'/home/u/My Games/Salt\t\t\t      \\\n"
                              "\t\t\t\t  mere/saltmere_saver' --root    \\n\\\n"
                              "\t\t\t\tattraction --root\t\t\t    \\n\\\n"
                              "\n";

// The host's own reading of a list wrapped over lines: the entry is found
// where it starts and replaced whole, never added a second time.
TEST(ScreensaverDefaultSetterTest, AnEntryTheHostWroteOverSeveralLinesIsReplacedWhole)
{
    const std::string command = ScreensaverDefaultSetter::SaverCommand("/home/u/My Games/Salt mere");
    int index = -1;
    const std::string edited = ScreensaverDefaultSetter::Edit(Rewrapped, command, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(edited, "mode:\t\tone\n"
                      "selected:\t1\n"
                      "programs:\t\t\t\t\t\t\t\t      \\\n"
                      "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                      "\t\t   \"Saltmere\"  " +
                          command +
                          "    \\n\\\n"
                          "\t\t\t\tattraction --root\t\t\t    \\n\\\n"
                          "\n");
    int again = -1;
    EXPECT_EQ(ScreensaverDefaultSetter::Edit(edited, command, again), edited);
    EXPECT_EQ(again, 1);
}

// What the host runs from a file decides whether it was set: the selected
// entry in the one-program mode, read over its continuation lines.
TEST(ScreensaverDefaultSetterTest, TheFileRunsTheProgramOnlyWhenItsSelectedEntryStartsIt)
{
    const std::string folder = "/home/u/My Games/Salt mere";
    const std::string command = ScreensaverDefaultSetter::SaverCommand(folder);
    const std::string program = folder + "/saltmere_saver";
    const std::string list = "programs: \\\n"
                             "  maze -root \\n\\\n"
                             "\t\t \"Saltmere\" \tenv\t\t\t\t\t      \\\n"
                             "\t\t\t\t  \"/home/u/My${IFS%??}Games/Salt${IFS%??}mere/saltmere_saver\"   \\\n"
                             "\t\t\t\t  --root\t\t\t\t    \\n\\\n"
                             "\n";
    struct Case {
        const char* name;
        std::string settings;
        bool runs;
    };
    const Case cases[] = {
        {"wrapped over three lines, selected", "mode: one\nselected: 1\n" + list, true},
        {"another entry selected", "mode: one\nselected: 0\n" + list, false},
        {"a mode that picks at random", "mode: random\nselected: 1\n" + list, false},
        {"selected past the list", "mode: one\nselected: 2\n" + list, false},
        {"quoted path broken by the host's wrapping", Rewrapped, false},
        {"switched off", "mode: one\nselected: 0\nprograms: -  \"Saltmere\"  " + command + " \\n\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreensaverDefaultSetter::Runs(c.settings, command), c.runs);
    }
    EXPECT_EQ(ScreensaverDefaultSetter::ProgramRun(ScreensaverDefaultSetter::SelectedCommand(cases[0].settings)),
              program);
    // The quoted form the host breaks is read as the shell reads it.
    EXPECT_EQ(ScreensaverDefaultSetter::ProgramRun("'/home/u/My\t\t      \t\t  Games/x' --root"),
              "/home/u/My\t\t      \t\t  Games/x");
    EXPECT_EQ(ScreensaverDefaultSetter::ProgramRun("$(echo /bin/x) -root"), "");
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
