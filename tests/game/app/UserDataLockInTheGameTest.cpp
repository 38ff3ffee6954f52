// The lock the game and the screensaver take around a change of the user's
// shared files, seen from the real programs run by an ordinary user. Another
// user who locks the user's "usersdata" folder (any user who may read the
// folder can) keeps neither program from its start; a program of the user's
// own that keeps the lock delays the game's start no longer than the request
// to end (SIGTERM) takes; and the folders the game makes for the user's data
// are the user's alone, while one that is there keeps its mode. Run as root,
// the programs run as the unprivileged account "nobody", and root is the
// other user.
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string Folder = "data/Brindlecraft/Saltmere";
const std::string UsersData = Folder + "/usersdata";

bool RunningAsRoot()
{
    return std::system("test \"$(id -u)\" = 0") == 0;
}

// The shell lines every run shares. $H is the home folder, $P the program,
// $W what the program writes in its log once it is up. `holder PATH...`
// starts a process that locks each path in turn (flock(1) on a descriptor
// of its own, as anyone who may read the path can) and keeps the locks until
// it is ended, as the program's user ($S; the other user where it is empty);
// once it holds them, $h is its id. `wait_up` waits
// until the program is up: the log names $W, or for the game ($W empty) its
// loader has built the menus (the high-score table is written and the loader
// thread gone). `wait_loaded` waits until the game's loader has been seen
// at work and has ended (for a run over files that are all there already).
// `end_program` asks the program to end and waits for it;
// rc.txt gets its exit status, "hung" when it did not end within three
// minutes, and ended.txt the milliseconds from the request to its end.
const char* const Common =
    "H=$1; P=$2; W=$3\n"
    "D=\"$H/data/Brindlecraft/Saltmere\"; U=\"$D/usersdata\"\n"
    "S=''\n"
    "if [ \"$(id -u)\" = 0 ]; then\n"
    "  chown -R 65534:65534 \"$H\" || exit 125\n"
    "  S='setpriv --reuid=65534 --regid=65534 --clear-groups'\n"
    "fi\n"
    "holder() {\n"
    "  l=''; n=3\n"
    "  for f in \"$@\"; do n=$((n+1)); l=\"$l exec $n<'$f'; flock $n || exit 1;\"; done\n"
    "  rm -f \"$H/holder.pid\"\n"
    "  $S sh -c \"$l echo \\$\\$ > '$H/holder.pid'; exec sleep 600\" &\n"
    "  i=0; while [ ! -s \"$H/holder.pid\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
    "  h=$(cat \"$H/holder.pid\")\n"
    "}\n"
    "start_program() {\n"
    "  \"$R\" \"$H\" \"$P\" $A 2>\"$H/stderr.txt\" & p=$!\n"
    "}\n"
    "wait_up() {\n"
    "  i=0\n"
    "  while [ $i -lt 4800 ] && kill -0 $p 2>/dev/null; do\n"
    "    if [ -n \"$W\" ]; then grep -qF \"$W\" \"$D\"/*.html 2>/dev/null && return 0\n"
    "    elif [ -e \"$U/highscores.hsf\" ] && ! grep -qs LoadGameObjects /proc/$p/task/*/comm; then return 0; fi\n"
    "    sleep 0.05; i=$((i+1))\n"
    "  done\n"
    "  return 1\n"
    "}\n"
    "wait_loaded() {\n"
    "  i=0; seen=''\n"
    "  while [ $i -lt 4800 ] && kill -0 $p 2>/dev/null; do\n"
    "    if grep -qs LoadGameObjects /proc/$p/task/*/comm; then seen=1; elif [ -n \"$seen\" ]; then return 0; fi\n"
    "    sleep 0.05; i=$((i+1))\n"
    "  done\n"
    "  return 1\n"
    "}\n"
    "end_program() {\n"
    "  t0=$(date +%s%N); kill -TERM $p\n"
    "  i=0; while kill -0 $p 2>/dev/null && [ $i -lt 3600 ]; do sleep 0.05; i=$((i+1)); done\n"
    "  t1=$(date +%s%N)\n"
    "  if kill -0 $p 2>/dev/null; then kill -KILL $p; wait $p; echo hung > \"$H/rc.txt\"\n"
    "  else wait $p; echo $? > \"$H/rc.txt\"; fi\n"
    "  echo $(( (t1 - t0) / 1000000 )) > \"$H/ended.txt\"\n"
    "}\n";

// Runs the script's own lines after the common ones with the home folder,
// the program and what its log says once it is up; R names the runner.
void RunScript(const TestSupport::TempFolder& home, const std::string& program, const std::string& upWhen,
               const std::string& arguments, const std::string& lines)
{
    home.Write("run.sh", std::string(Common) + "R='" SALTMERE_TEST_SUPPORT_FOLDER "/run-unprivileged'\nA='" +
                             arguments + "'\n" + lines);
    ASSERT_EQ(
        std::system(
            ("sh '" + home.File("run.sh") + "' '" + home.Path() + "' '" + program + "' '" + upWhen + "'").c_str()),
        0);
}

std::string Explain(const TestSupport::TempFolder& home)
{
    std::string text = "standard error:\n" + home.Read("stderr.txt");
    for (const char* log : {"Saltmere.html", "Saltmere Screensaver.html"})
        text += "\n" + std::string(log) + ":\n" + home.Read(Folder + "/" + log);
    return text;
}

// Another user (root) holds a lock on the user's "usersdata" folder the whole
// time: the game reaches its menus and ends when asked, its settings saved;
// the screensaver's full-screen run starts and ends the same way.
TEST(UserDataLockInTheGame, AnotherUsersLockOnTheFolderKeepsNeitherProgramFromItsStart)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root to be the other user";
    struct Program {
        const char* name;
        const char* arguments;
        const char* upWhen;
    };
    for (const Program& program :
         {Program{"saltmere", "", ""}, Program{"saltmere_saver", "-root", "The screensaver has started"}}) {
        SCOPED_TRACE(program.name);
        const std::string path = platform::ProgramFolder() + "/../dist/" + program.name;
        ASSERT_TRUE(fs::exists(path)) << path;
        TestSupport::TempFolder home;
        home.Write(Folder + "/Saltmere.ini", "v_fullscreen 0\r\n");
        fs::create_directories(home.File(UsersData));
        // The folder as the game once made it: anyone may read it, and so lock it.
        fs::permissions(home.File(UsersData), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
        ASSERT_NO_FATAL_FAILURE(RunScript(home, path, program.upWhen, program.arguments,
                                          "S=''; holder \"$U\"\n"
                                          "start_program\n"
                                          "if wait_up; then echo up > \"$H/up.txt\"; fi\n"
                                          "end_program\n"
                                          "kill $h\n"));
        EXPECT_EQ(home.Read("up.txt"), "up\n") << Explain(home);
        EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home);
        EXPECT_EQ(Explain(home).find("without its lock"), std::string::npos) << Explain(home);
        if (std::string(program.name) == "saltmere") {
            EXPECT_NE(home.Read(Folder + "/Saltmere.ini").find("\r\nv_mode "), std::string::npos);
        }
    }
}

// A program of the user's own keeps the lock (and, as the game once had it,
// the folder): the game waits for it at its start, and the request to end
// ends the wait. The game says it goes on without the lock and ends with 0.
// The same run with nothing holding the lock shows how long the rest of the
// start-up takes to end; both times are printed.
TEST(UserDataLockInTheGame, TheRequestToEndEndsTheWaitForALockTheUsersOtherProgramKeeps)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "the lock held" : "the lock free");
        TestSupport::TempFolder home;
        home.Write(Folder + "/Saltmere.ini", "v_fullscreen 0\r\n");
        home.Write(UsersData + "/.lock", "");
        fs::permissions(home.File(UsersData + "/.lock"), fs::perms::owner_read | fs::perms::owner_write);
        // The game waits at its start, before the loader: the request comes
        // once its log is begun and a moment has passed, in which it can only
        // wait.
        ASSERT_NO_FATAL_FAILURE(RunScript(home, program, "", "",
                                          std::string(held ? "holder \"$U\" \"$U/.lock\"\n" : "h=''\n") +
                                              "start_program\n"
                                              "i=0; while [ ! -s \"$D/Saltmere.html\" ] && [ $i -lt 1200 ]; do "
                                              "sleep 0.05; i=$((i+1)); done\n"
                                              "sleep 1\n"
                                              "end_program\n"
                                              "[ -z \"$h\" ] || kill $h\n"));
        EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home);
        const std::string log = home.Read(Folder + "/Saltmere.html");
        const std::string without = "The user data in \"" + home.File(UsersData) +
                                    "\" is changed without its lock (the program is asked to end)";
        EXPECT_EQ(log.find(without) != std::string::npos, held) << Explain(home);
        std::printf("%s: the game ended %s ms after the request to end\n", held ? "lock held" : "lock free",
                    std::to_string(std::atol(home.Read("ended.txt").c_str())).c_str());
    }
}

// A fresh home: the folders the game makes for the user's data and settings
// may be entered by the user alone, the lock file read and written by the
// user alone; the data folder that was there keeps its mode.
TEST(UserDataLockInTheGame, TheFoldersTheGameMakesAreTheUsersAlone)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    TestSupport::TempFolder home;
    fs::create_directories(home.File("data"));
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
    fs::permissions(home.File("data"), open);
    ASSERT_NO_FATAL_FAILURE(RunScript(home, program, "", "",
                                      "start_program\n"
                                      "if wait_up; then echo up > \"$H/up.txt\"; fi\n"
                                      "end_program\n"));
    EXPECT_EQ(home.Read("up.txt"), "up\n") << Explain(home);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home);
    EXPECT_EQ(fs::status(home.File("data")).permissions(), open);
    for (const std::string& made : {std::string("data/Brindlecraft"), Folder, UsersData, UsersData + "/profiles",
                                    std::string("config/saltmere")}) {
        if (!fs::exists(home.File(made)))
            continue;
        EXPECT_EQ(fs::status(home.File(made)).permissions(), fs::perms::owner_all) << made;
    }
    EXPECT_TRUE(fs::exists(home.File(UsersData))) << Explain(home);
    EXPECT_EQ(fs::symlink_status(home.File(UsersData + "/.lock")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// A folder where the game begins its new log: the run keeps no log, and
// standard error says so, naming that folder and why, and that the log
// there is an older run's. The game runs and ends as ever.
TEST(UserDataLockInTheGame, AFolderWhereTheLogIsBegunIsSaidOnStandardError)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    TestSupport::TempFolder home;
    home.Write(Folder + "/Saltmere.ini", "v_fullscreen 0\r\n");
    home.Write(Folder + "/Saltmere.html", "the last run's log");
    home.Write(Folder + "/Saltmere.html.new/inside", "kept");
    ASSERT_NO_FATAL_FAILURE(RunScript(home, program, "", "",
                                      "start_program\n"
                                      "if wait_up; then echo up > \"$H/up.txt\"; fi\n"
                                      "end_program\n"));
    EXPECT_EQ(home.Read("up.txt"), "up\n") << Explain(home);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home);
    const std::string line = "Saltmere: No log is kept in this run: \"" + home.File(Folder + "/Saltmere.html.new") +
                             "\", where the new log is begun, cannot be made (a folder stands in its place); \"" +
                             home.File(Folder + "/Saltmere.html") + "\" is an older run's log\n";
    const std::string said = home.Read("stderr.txt");
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    EXPECT_EQ(home.Read(Folder + "/Saltmere.html"), "the last run's log");
    EXPECT_EQ(home.Read(Folder + "/Saltmere.html.new/inside"), "kept");
}

// A program of the user's own keeps the lock (stopped, say) the whole time:
// the game's start waits for it once, its ten seconds, says so once, and
// makes the changes after it without waiting again, to its end. The time to
// the menus is printed.
TEST(UserDataLockInTheGame, ALockTheUsersOtherProgramKeepsCostsTheStartOneWait)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    TestSupport::TempFolder home;
    home.Write(Folder + "/Saltmere.ini", "v_fullscreen 0\r\n");
    home.Write(UsersData + "/.lock", "");
    fs::permissions(home.File(UsersData + "/.lock"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_NO_FATAL_FAILURE(RunScript(home, program, "", "",
                                      "holder \"$U/.lock\"\n"
                                      "t0=$(date +%s%N)\n"
                                      "start_program\n"
                                      "if wait_up; then echo $(( ($(date +%s%N) - t0) / 1000000 )) > \"$H/up.txt\"; fi\n"
                                      "end_program\n"
                                      "kill $h\n"));
    ASSERT_FALSE(home.Read("up.txt").empty()) << Explain(home);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home);
    const std::string log = home.Read(Folder + "/Saltmere.html");
    const std::string without = "is changed without its lock";
    ASSERT_NE(log.find(without), std::string::npos) << Explain(home);
    EXPECT_EQ(log.find(without), log.rfind(without)) << Explain(home);
    EXPECT_NE(log.find("(another program has held it for 10"), std::string::npos) << Explain(home);
    EXPECT_NE(log.find(" ms); the rest of this run does not wait for it"), std::string::npos)
        << Explain(home);
    std::printf("the lock kept by the user's other program: the menus came %ld ms after the start\n",
                std::atol(home.Read("up.txt").c_str()));
}

// A run as root over the user's folder (sudo that kept the user's HOME), on
// a folder the user had used, with the lists and the lock missing: all the
// run makes there is the user's (files 600, folders 700), and the user's
// next run takes the lock, saves its settings, and may write the lists.
TEST(UserDataLockInTheGame, WhatARunAsRootMakesInTheUsersFolderIsTheUsers)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "needs root to run over another user's folder";
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    TestSupport::TempFolder home;
    home.Write(Folder + "/Saltmere.ini", "v_fullscreen 0\r\n");
    // Runs a program in the home with its HOME and XDG folders as they are,
    // as root ("as-root") or as the user ("as-user", nobody): nothing is
    // given to the user first.
    const std::string env = "H=$1; shift; cd \"$H\" || exit 125\n"
                            "exec env HOME=\"$H\" XDG_DATA_HOME=\"$H/data\" XDG_CONFIG_HOME=\"$H/config\" "
                            "SDL_AUDIODRIVER=dummy ";
    home.Write("as-root", "#!/bin/sh\n" + env + "\"$@\"\n");
    home.Write("as-user", "#!/bin/sh\n" + env +
                              "XAUTHORITY=\"$H/.Xauthority\" setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\"\n");
    ASSERT_EQ(std::system(("chmod 755 '" + home.File("as-root") + "' '" + home.File("as-user") + "'").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(RunScript(
        home, program, "", "",
        "start_program\n"
        "wait_up && echo up >> \"$H/up.txt\"\n"
        "end_program; mv \"$H/rc.txt\" \"$H/rc-user-first.txt\"\n"
        "rm -f \"$U/highscores.hsf\" \"$U/profiles.pmf\" \"$U/.lock\"\n"
        "R=\"$H/as-root\"; start_program\n"
        "wait_up && echo up >> \"$H/up.txt\"\n"
        "end_program; mv \"$H/rc.txt\" \"$H/rc-root.txt\"; cp \"$H/stderr.txt\" \"$H/stderr-root.txt\"\n"
        "cp \"$D/Saltmere.html\" \"$H/log-root.html\"\n"
        "find \"$H/data\" \"$H/config\" -printf '%u %m %p\\n' > \"$H/owners.txt\"\n"
        "printf 'r_particles\\r\\n' >> \"$D/Saltmere.ini\"\n"
        "R=\"$H/as-user\"; start_program\n"
        "wait_loaded && echo up >> \"$H/up.txt\"\n"
        "end_program; mv \"$H/rc.txt\" \"$H/rc-user.txt\"\n"
        "for f in \"$U/highscores.hsf\" \"$U/profiles.pmf\" \"$D/Saltmere.ini\" \"$D/Saltmere.html\"; do\n"
        "  $S test -w \"$f\" || echo \"$f\" >> \"$H/not-writable.txt\"\n"
        "done\n"
        "cp \"$D/Saltmere.html\" \"$H/log-user.html\"; cp \"$H/stderr.txt\" \"$H/stderr-user.txt\"\n"
        // What an older run as root left: "usersdata" root's, for root alone.
        "chown 0:0 \"$U\"; chmod 700 \"$U\"\n"
        "start_program\n"
        "i=0; while [ $i -lt 2400 ] && ! grep -qs 'cannot be looked for' \"$D/Saltmere.html\"; do sleep 0.05; i=$((i+1)); "
        "done\n"
        "end_program\n"));
    const std::string explain = Explain(home) + "\nroot's run's standard error:\n" + home.Read("stderr-root.txt") +
                                "\nroot's run's log:\n" + home.Read("log-root.html");
    EXPECT_EQ(home.Read("up.txt"), "up\nup\nup\n") << explain;
    EXPECT_EQ(home.Read("rc-user-first.txt") + home.Read("rc-root.txt") + home.Read("rc-user.txt"), "0\n0\n0\n")
        << explain;

    // Everything in the user's folders is the user's; what root's run made
    // is private to the user.
    const std::string owners = home.Read("owners.txt");
    ASSERT_FALSE(owners.empty());
    size_t lines = 0;
    for (size_t at = 0, end; at < owners.size(); at = end + 1) {
        end = owners.find('\n', at);
        const std::string line = owners.substr(at, end - at);
        ++lines;
        EXPECT_EQ(line.rfind("nobody ", 0), 0u) << line;
    }
    EXPECT_GE(lines, 8u) << owners;
    for (const std::string& made : {UsersData + "/.lock", UsersData + "/highscores.hsf", UsersData + "/profiles.pmf",
                                    Folder + "/Saltmere.html"}) {
        EXPECT_NE(owners.find("nobody 600 " + home.File(made) + "\n"), std::string::npos) << made << "\n" << owners;
    }

    // The user's run after it.
    const std::string log = home.Read("log-user.html");
    for (const char* unsaid : {"without its lock", "Failed to save", "Permission denied", "read-only",
                               "belongs to another user", "could not be removed"}) {
        EXPECT_EQ(log.find(unsaid), std::string::npos) << unsaid << "\n" << explain;
        EXPECT_EQ(home.Read("stderr-user.txt").find(unsaid), std::string::npos) << unsaid << "\n" << explain;
    }
    EXPECT_NE(home.Read(Folder + "/Saltmere.ini").find("\r\nr_particles 1\r\n"), std::string::npos)
        << home.Read(Folder + "/Saltmere.ini");
    EXPECT_EQ(home.Read("not-writable.txt"), "");

    // After an older run as root left "usersdata" root's alone, the user's
    // start says that the folder belongs to another user, and claims no
    // unfinished save that it could not remove.
    const std::string older = home.Read(Folder + "/Saltmere.html");
    const std::string cause = "cannot be looked for: its folder \"" + home.File(UsersData) +
                              "\" belongs to another user (root)";
    EXPECT_NE(older.find("beside \"" + home.File(UsersData + "/profiles.pmf") + "\" " + cause), std::string::npos)
        << older;
    EXPECT_EQ(older.find("could not be removed"), std::string::npos) << older;
    EXPECT_EQ(older.find("stands where the new file is made"), std::string::npos) << older;
}

} // namespace
