// The game run by an ordinary user in whose user-data folder something stands
// at the name beside a user file, where a save writes the new file before it
// takes the old one's place: a link (to a private file, or into another
// folder), a pipe, a folder, or a file root left there (a run with sudo). The
// settings file is saved at the end of the run, so what stands beside it is
// put there while the game runs; the profile list and the high-score table
// are written at the start, so theirs is there before it, where the start
// also clears what saves cut short left. Whatever it is, it is never written
// through nor waited on: the file is saved with its own mode, what a link
// leads to keeps its bytes and mode, the game starts and ends. A folder is
// left as it is and said, and that save refused. Run as root, the program
// runs as the unprivileged account "nobody", who owns the home folder; the
// file of root's stays root's.
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& whole, const std::string& text)
{
    size_t count = 0;
    for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + text.size()))
        ++count;
    return count;
}

// Runs the game over a home folder with the kind of thing named by `kind`
// ("link", "pipe", "folder", "stale") beside each user file. The home, the
// program and the kind are $1 to $3. The game is taken to have written its
// lists once the high-score table is there or said; what stands beside the
// settings file is planted then, and the game ended. rc.txt gets its exit
// status, or "hung" when it did not end.
void RunWithBeside(const TestSupport::TempFolder& home, const std::string& program, const std::string& kind)
{
    home.Write("run.sh",
               "H=$1; P=$2; K=$3\n"
               "D=\"$H/data/Brindlecraft/Saltmere\"; U=\"$D/usersdata\"\n"
               "plant() {\n"
               "  case \"$K\" in\n"
               "  link) ln -s \"$2\" \"$1\" ;;\n"
               "  pipe) mkfifo -m 666 \"$1\" ;;\n"
               "  folder) mkdir \"$1\" && echo kept > \"$1/inside\" && chown -R 65534:65534 \"$1\" ;;\n"
               "  stale) echo stale > \"$1\" && chmod 600 \"$1\" ;;\n"
               "  esac\n"
               "}\n"
               "if [ -n \"${XAUTHORITY:-}\" ] && [ -r \"$XAUTHORITY\" ]; then\n"
               "  xauth -f \"$XAUTHORITY\" extract \"$H/.Xauthority\" \"$DISPLAY\" 2>/dev/null\n"
               "fi\n"
               "touch \"$H/.Xauthority\" || exit 125\n"
               "R=''\n"
               "if [ \"$(id -u)\" = 0 ]; then\n"
               "  chown -R 65534:65534 \"$H\" || exit 125\n"
               "  R='setpriv --reuid=65534 --regid=65534 --clear-groups'\n"
               "fi\n"
               "plant \"$U/profiles.pmf.new\" \"$H/elsewhere/list.txt\"\n"
               "plant \"$U/highscores.hsf.new\" \"$H/elsewhere/scores.txt\"\n"
               "cd \"$H\" || exit 125\n"
               "env HOME=\"$H\" XDG_DATA_HOME=\"$H/data\" XDG_CONFIG_HOME=\"$H/config\" SDL_AUDIODRIVER=dummy \\\n"
               "  XAUTHORITY=\"$H/.Xauthority\" $R \"$P\" 2>\"$H/stderr.txt\" & p=$!\n"
               "i=0\n"
               "while [ ! -e \"$U/highscores.hsf\" ] && ! grep -q highscores.hsf \"$H/stderr.txt\" && "
               "[ $i -lt 1200 ]; do\n"
               "  sleep 0.05; i=$((i+1))\n"
               "done\n"
               "plant \"$D/Saltmere.ini.new\" secret.txt\n"
               "kill -TERM $p\n"
               "i=0\n"
               "while kill -0 $p 2>/dev/null && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
               "if kill -0 $p 2>/dev/null; then kill -KILL $p; wait $p; echo hung > \"$H/rc.txt\"; exit 0; fi\n"
               "wait $p; echo $? > \"$H/rc.txt\"\n");
    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "' '" + home.Path() + "' '" + program + "' " + kind).c_str()),
              0);
}

TEST(WhatStandsBesideUserFiles, IsRemovedNeverWrittenThroughAndAFolderIsLeftAndSaid)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    const bool root = std::system("test \"$(id -u)\" = 0") == 0;
    const std::string folder = "data/Brindlecraft/Saltmere/";
    const std::string users = folder + "usersdata/";
    const std::string settingsBytes = "v_vsync 0\r\n";

    for (const std::string kind : {"link", "pipe", "folder", "stale"}) {
        SCOPED_TRACE(kind);
        if (kind == "stale" && !root) {
            std::printf("skipped (needs root to leave a file of root's): %s\n", kind.c_str());
            continue;
        }
        TestSupport::TempFolder home;
        home.Write(folder + "Saltmere.ini", settingsBytes);
        home.Write(folder + "secret.txt", "secret");
        home.Write("elsewhere/list.txt", "list");
        home.Write("elsewhere/scores.txt", "scores");
        for (const std::string& name : {folder + "Saltmere.ini", folder + "secret.txt",
                                        std::string("elsewhere/list.txt"), std::string("elsewhere/scores.txt")})
            fs::permissions(home.File(name), fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(home.File(users));
        ASSERT_NO_FATAL_FAILURE(RunWithBeside(home, program, kind));

        const std::string said = home.Read("stderr.txt");
        const std::string log = home.Read(folder + "Saltmere.html");
        EXPECT_EQ(home.Read("rc.txt"), "0\n") << said;
        // What the links lead to is as it was.
        for (const std::string& name :
             {folder + "secret.txt", std::string("elsewhere/list.txt"), std::string("elsewhere/scores.txt")}) {
            EXPECT_EQ(fs::status(home.File(name)).permissions(), fs::perms::owner_read | fs::perms::owner_write)
                << name;
        }
        EXPECT_EQ(home.Read(folder + "secret.txt"), "secret");
        EXPECT_EQ(home.Read("elsewhere/list.txt"), "list");
        EXPECT_EQ(home.Read("elsewhere/scores.txt"), "scores");

        // Each user file and what stood beside it.
        for (const std::string& file : {folder + "Saltmere.ini", users + "profiles.pmf", users + "highscores.hsf"}) {
            SCOPED_TRACE(file);
            const std::string beside = home.File(file + ".new");
            if (kind == "folder") {
                EXPECT_EQ(home.Read(file + ".new/inside"), "kept\n");
                const std::string line = "a folder stands at \"" + beside + "\", where the new file is made";
                EXPECT_EQ(Count(said, line), 1u) << said;
                if (file == folder + "Saltmere.ini")
                    EXPECT_EQ(home.Read(file), settingsBytes);
                else
                    EXPECT_FALSE(fs::exists(fs::symlink_status(home.File(file))));
                continue;
            }
            EXPECT_FALSE(fs::exists(fs::symlink_status(beside)));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(home.File(file))));
            const std::string bytes = home.Read(file);
            if (file == folder + "Saltmere.ini") {
                EXPECT_EQ(bytes.find(settingsBytes), bytes.find("v_vsync")) << bytes;
                EXPECT_NE(bytes.find("\r\nv_mode "), std::string::npos) << bytes;
                EXPECT_EQ(fs::status(home.File(file)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            } else {
                EXPECT_EQ(bytes.find("CV"), 4u) << file; // after the size
                // What a save cut short left is cleared at the start, and said.
                EXPECT_NE(log.find("The unfinished save \"" + beside + "\" is removed"), std::string::npos) << log;
            }
        }
    }
}

} // namespace
