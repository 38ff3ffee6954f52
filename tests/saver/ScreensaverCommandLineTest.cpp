#include "saver/ScreensaverCommandLine.h"

#include "game/app/Game.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProcessStat.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"
#include "platform/seam/ForeignWindow.h"
#include "platform/seam/ServerDesktop.h"
#include "platform/window/ForeignWindowProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>

using Corvalid::ScreensaverCommandLine;

namespace {

constexpr Corvalid::GameMode RunMode = Corvalid::GameModeSaverRun;
constexpr Corvalid::GameMode Preview = Corvalid::GameModeSaverPreview;
constexpr Corvalid::GameMode Settings = Corvalid::GameModeSaverSettings;

struct Case {
    std::vector<std::string> arguments;
    const char* hostWindow; // XSCREENSAVER_WINDOW, null when unset
    Corvalid::GameMode mode;
    platform::NativeWindowId window;
    bool help;
};

TEST(ScreensaverCommandLineTest, EachFormGivesItsMode)
{
    const Case cases[] = {
        // The system's switches.
        {{"/s"}, nullptr, RunMode, 0, false},
        {{"/S"}, nullptr, RunMode, 0, false},
        {{"/x"}, nullptr, RunMode, 0, false},
        {{"/p", "1234"}, nullptr, Preview, 1234, false},
        {{"/P", "77"}, nullptr, Preview, 77, false},
        {{"/p"}, nullptr, Preview, 0, false},
        {{"/p", "abc"}, nullptr, Preview, 0, false},
        {{"/p", "12ab"}, nullptr, Preview, 12, false},
        {{"/p", "-5"}, nullptr, Preview, 0, false},
        {{"/c"}, nullptr, Settings, 0, false},
        {{"/C:4321"}, nullptr, Settings, 4321, false},
        {{"/c", "99"}, nullptr, Settings, 99, false},
        {{"/r"}, nullptr, Settings, 0, false},
        {{}, nullptr, Settings, 0, false},
        {{"s"}, nullptr, Settings, 0, false},
        {{"-s"}, nullptr, Settings, 0, false},
        {{"/"}, nullptr, Settings, 0, false},
        // The X11 screensaver hosts' switches.
        {{"-root"}, nullptr, RunMode, 0, false},
        {{"-root"}, "0x1a00005", RunMode, 0x1a00005, false},
        {{"-root"}, "2097157", RunMode, 2097157, false},
        {{"-root"}, "window", RunMode, 0, false},
        {{"-root"}, "", RunMode, 0, false},
        {{"/s"}, "0x1a00005", RunMode, 0, false},
        {{"-window-id", "0x2c0000a"}, nullptr, Preview, 0x2c0000a, false},
        {{"-window-id", "46137354"}, nullptr, Preview, 46137354, false},
        {{"-window-id", "0x"}, nullptr, Preview, 0, false},
        {{"-window-id", "12x"}, nullptr, Preview, 0, false},
        {{"-window-id", "0"}, nullptr, Preview, 0, false},
        {{"-window-id", "0x123456789abcdef0"}, nullptr, Preview, 0, false},
        {{"-window-id"}, nullptr, Preview, 0, false},
        {{"--help"}, nullptr, Settings, 0, true},
        {{"-help"}, nullptr, Settings, 0, true},
        {{"-install", "--help"}, nullptr, Settings, 0, true},
        // What the host runs: it rewrites "-root" of its programs line to
        // "--root", names its window in XSCREENSAVER_WINDOW, and adds its own
        // options before or after; its preview pane adds "--window-id".
        {{"--root"}, "0x1a00005", RunMode, 0x1a00005, false},
        {{"--root"}, nullptr, RunMode, 0, false},
        {{"--root", "--window-id", "0x2c0000a"}, "0x1a00005", Preview, 0x2c0000a, false},
        {{"-root", "-window-id", "0x2c0000a"}, nullptr, Preview, 0x2c0000a, false},
        {{"--window-id", "0x2c0000a", "--root"}, nullptr, Preview, 0x2c0000a, false},
        {{"--window-id", "46137354"}, nullptr, Preview, 46137354, false},
        {{"-install", "--root"}, "0x1a00005", RunMode, 0x1a00005, false},
        {{"--root", "-install", "-visual", "TrueColor", "-fps"}, "0x1a00005", RunMode, 0x1a00005, false},
        {{"--install", "--visual", "default", "--mono", "--root"}, "0x1a00005", RunMode, 0x1a00005, false},
        {{"--root", "--fps", "--window-id", "0x2c0000a", "-mono"}, nullptr, Preview, 0x2c0000a, false},
        {{"-display", ":1", "--root"}, "2097157", RunMode, 2097157, false},
        {{"--root", "-visual"}, "2097157", RunMode, 2097157, false},
        // Options alone, unknown options and stray words keep the designed meaning.
        {{"-install"}, nullptr, Settings, 0, false},
        {{"--fps"}, "0x1a00005", Settings, 0, false},
        {{"--frobnicate"}, nullptr, Settings, 0, false},
        {{"--root", "--frobnicate"}, "0x1a00005", Settings, 0, false},
        {{"--root", "extra"}, "0x1a00005", Settings, 0, false},
        {{"---root"}, "0x1a00005", Settings, 0, false},
        {{"-"}, nullptr, Settings, 0, false},
        {{"--"}, nullptr, Settings, 0, false},
        {{"/s", "--root"}, "0x1a00005", RunMode, 0, false},
        {{"/p", "1234", "--fps"}, nullptr, Preview, 1234, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += "[" + argument + "]";
        SCOPED_TRACE(shown + " XSCREENSAVER_WINDOW=" + (c.hostWindow ? c.hostWindow : "(unset)"));
        const ScreensaverCommandLine line = ScreensaverCommandLine::Parse(c.arguments, c.hostWindow);
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.window, c.window);
        EXPECT_EQ(line.help, c.help);
    }
}

TEST(ScreensaverCommandLineTest, TheHelpNamesEverySwitch)
{
    const std::string help = ScreensaverCommandLine::HelpText("saltmere_saver");
    for (const char* word : {"-root", "XSCREENSAVER_WINDOW", "-window-id", "/s", "/p", "/c", "--help"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

// A number that names no window opens the program's own window; a real
// window of another program is kept.
TEST(ScreensaverCommandLineTest, OnlyARealWindowIsKept)
{
    platform::ForeignWindow other(160, 120);
    ASSERT_NE(other.Id(), 0u) << "no X server";
    ScreensaverCommandLine real = ScreensaverCommandLine::Parse({"-window-id", std::to_string(other.Id())}, nullptr);
    real.DropMissingWindow(platform::ForeignWindowProbe::Exists);
    EXPECT_EQ(real.window, other.Id());

    const platform::NativeWindowId gone = other.Id();
    other.Destroy();
    EXPECT_FALSE(platform::ForeignWindowProbe::Exists(gone));
    ScreensaverCommandLine destroyed = ScreensaverCommandLine::Parse({"/p", std::to_string(gone)}, nullptr);
    destroyed.DropMissingWindow(platform::ForeignWindowProbe::Exists);
    EXPECT_EQ(destroyed.window, 0u);
    EXPECT_EQ(destroyed.mode, Preview);

    ScreensaverCommandLine bogus = ScreensaverCommandLine::Parse({"-root"}, "0x7ffffff0");
    bogus.DropMissingWindow(platform::ForeignWindowProbe::Exists);
    EXPECT_EQ(bogus.window, 0u);
    EXPECT_EQ(bogus.mode, RunMode);
}

} // namespace

// The program as a host starts it: "-root" under the host's window variable,
// ended with SIGTERM; it ends with 0 and writes its log. "--help" only prints.
TEST(ScreensaverProgram, RunsUnderAHostAndEndsOnItsTerminationSignal)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere_saver";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TestSupport::TempFolder home;
    platform::ForeignWindow hostWindow(400, 300);
    ASSERT_NE(hostWindow.Id(), 0u);
    const std::string userData = home.File("data/") + GameTools::MakerName + "/Saltmere/";
    const std::string log = userData + "Saltmere Screensaver.html";
    const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
    const std::string environment = folders.Assignments() + " SDL_AUDIODRIVER=dummy ";
    const std::string script = "cd '" + home.Path() + "' && " + environment +
                               "XSCREENSAVER_WINDOW=" + std::to_string(hostWindow.Id()) + " '" + program +
                               "' -root >'" + home.File("output.txt") +
                               "' 2>&1 & p=$!; i=0; while ! grep -q 'The screensaver has started' '" + log +
                               "' 2>/dev/null && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; sleep 1; kill "
                               "-TERM $p; wait $p; echo $? > '" +
                               home.File("rc.txt") + "'\n" + environment + "'" + program + "' --help > '" +
                               home.File("help.txt") + "'; echo $? >> '" + home.File("rc.txt") + "'\n";
    home.Write("run.sh", script);
    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "'").c_str()), 0);
    const std::string text = home.Read(log.substr(home.Path().size() + 1));
    const std::string explained = TestSupport::ProgramLogs::Explain(userData, {home.File("output.txt")});
    EXPECT_NE(text.find("The screensaver has started"), std::string::npos) << explained;
    EXPECT_EQ(home.Read("rc.txt"), "0\n0\n") << explained;
    // A slow end is cut short a quarter of a second after the signal, so on a
    // busy machine (a frame longer than that) the log may stop before the
    // end's own lines; it gets its closing line either way.
    EXPECT_NE(text.find("Saltmere Log end"), std::string::npos)
        << text.substr(text.size() > 600 ? text.size() - 600 : 0);
    EXPECT_EQ(text.find("PROGRAM ABORTING"), std::string::npos);
    // Run mode saves no settings.
    EXPECT_FALSE(std::filesystem::exists(userData + "Saltmere.ini"));
    EXPECT_NE(home.Read("help.txt").find("-window-id"), std::string::npos);
}

// A host may end its display program at any moment of its life, also while
// it starts. Once the program has set its handler, SIGTERM ends it with
// status 0; before that (the process is still being loaded) the signal's own
// action ends it with 143. The kernel shows the handler in the process's
// caught signals (SigCgt of /proc/<pid>/status), read just before the signal
// is sent: a handler seen there is still set when the signal arrives. Some
// moments are counted from the start, others wait for a mark of the
// program's: its handler set, its log saying it has started. Either way the
// program ends; only a hang outlasts the thirty seconds it is given. How soon
// it ends is a figure of bench/saver_ending.sh.
TEST(ScreensaverProgram, TheTerminationSignalEndsItWithStatusZeroOnceItsHandlerIsSet)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere_saver";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TestSupport::TempFolder home;
    platform::ForeignWindow hostWindow(400, 300);
    ASSERT_NE(hostWindow.Id(), 0u);
    const std::string userData = home.File("data/") + GameTools::MakerName + "/Saltmere/";
    const std::string log = userData + "Saltmere Screensaver.html";
    const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
    const std::string environment =
        folders.Assignments() + " SDL_AUDIODRIVER=dummy XSCREENSAVER_WINDOW=" + std::to_string(hostWindow.Id());
    // Each moment is a shell line that waits for it: seconds after the start
    // (during the engine's start, the loading, the first frames), the
    // handler just set (start-up, where the handler ends the program itself),
    // and the aquarium running.
    const std::pair<const char*, std::string> moments[] = {
        {"0.2", "sleep 0.2"},
        {"0.5", "sleep 0.5"},
        {"0.8", "sleep 0.8"},
        {"1.5", "sleep 1.5"},
        {"handler", "i=0; until [ $(caught) = 1 ] || [ $i -ge 3000 ]; do sleep 0.01; i=$((i+1)); done"},
        {"started", "i=0; until grep -q 'The screensaver has started' '" + log +
                        "' 2>/dev/null || [ $i -ge 600 ]; do sleep 0.05; i=$((i+1)); done; sleep 1"},
    };
    // Each moment's run leaves its output in "<moment>.txt" and its log in
    // "<moment>.html", which explain a moment that failed.
    // caught: 1 when the process catches SIGTERM (bit 15 of SigCgt).
    // ended: 1 once the process has exited (it is a zombie until waited for).
    std::string script = "cd '" + home.Path() +
                         "'\n"
                         "caught() { m=$(sed -n 's/^SigCgt:[[:space:]]*//p' /proc/$p/status 2>/dev/null); "
                         "[ -n \"$m\" ] && echo $(( (0x$m >> 14) & 1 )) || echo 0; }\n"
                         "ended() { s=$(sed 's/.*) //' /proc/$p/stat 2>/dev/null | cut -c1); "
                         "[ -z \"$s\" ] || [ \"$s\" = Z ]; }\n";
    for (const auto& [name, wait] : moments)
        script += std::string("rm -f '") + log + "'; env " + environment + " '" + program + "' --root >'" +
                  home.File(std::string(name) + ".txt") + "' 2>&1 & p=$!\n" + wait +
                  "\nh=$(caught); kill -TERM $p; i=0; until ended || [ $i -ge 600 ]; do sleep 0.05; " +
                  "i=$((i+1)); done; e=1; ended || { e=0; kill -KILL $p; }; wait $p; rc=$?; echo \"" + name +
                  " $h $e $rc\" >> '" + home.File("ends.txt") + "'; mv -f '" + log + "' '" +
                  home.File(std::string(name) + ".html") + "' 2>/dev/null\n";
    home.Write("run.sh", script);
    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "'").c_str()), 0);
    std::istringstream ends(home.Read("ends.txt"));
    int count = 0;
    for (std::string moment; ends >> moment;) {
        int handler = -1, ended = -1, status = -1;
        ends >> handler >> ended >> status;
        SCOPED_TRACE("SIGTERM at " + moment + ", handler " + (handler == 1 ? "set" : "not yet set") + "\n" +
                     TestSupport::ProgramLogs::Tail(home.File(moment + ".html")) +
                     TestSupport::ProgramLogs::Tail(home.File(moment + ".txt")));
        EXPECT_EQ(ended, 1) << "still running 30 s after the signal";
        if (handler == 1)
            EXPECT_EQ(status, 0);
        else
            EXPECT_TRUE(status == 0 || status == 143) << status;
        // The moments that wait for a mark of the program's find it.
        if (moment == "handler" || moment == "started") {
            EXPECT_EQ(handler, 1);
        }
        ++count;
    }
    EXPECT_EQ(count, 6) << home.Read("ends.txt");
}

// A request to end that comes at a moment of the saver's start which a test
// holds (platform::StopPoint, SALTMERE_STOP_AT) ends the saver with 0: the
// signal is sent while the process stands still there and the process is
// then let go. The moments: its handler and the handler's watcher set, just
// before the application object, which installs the handler again as it
// takes the signal over, begins (a signal there was recorded for the
// watcher, and the second installation forgot it before the watcher looked:
// the saver ran on); its loading under way; and the saver started with the
// signal blocked by its starter and sent it at once, so that the signal
// waits from before the saver's first instruction (it was never taken).
TEST(ScreensaverProgram, ARequestToEndAtAHeldMomentOfItsStartEndsItWithZero)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere_saver";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TestSupport::TempFolder home;
    platform::ForeignWindow hostWindow(400, 300);
    ASSERT_NE(hostWindow.Id(), 0u);
    const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
    const std::string userData = home.File("data/") + GameTools::MakerName + "/Saltmere/";
    const std::string log = userData + "Saltmere Screensaver.html";
    TestSupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
    TestSupport::ScopedEnvironment hostWindowVariable("XSCREENSAVER_WINDOW", std::to_string(hostWindow.Id()).c_str());
    struct Case {
        const char* heldAt; // null: not held, started with the signal blocked
        bool logged;        // the log is open by then and gets its closing line
    };
    const Case cases[] = {
        {"saver-before-game", false},
        {"loading-fish", true},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldAt ? std::string("held at ") + c.heldAt : std::string("started with the signal blocked"));
        std::filesystem::remove(log);
        const std::string output = home.File("output.txt");
        const auto explain = [&] { return TestSupport::ProgramLogs::Explain(userData, {output}); };
        int status = -2;
        {
            TestSupport::ScopedEnvironment held("SALTMERE_STOP_AT", c.heldAt);
            sigset_t termination, before;
            sigemptyset(&termination);
            sigaddset(&termination, SIGTERM);
            if (!c.heldAt) {
                ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &termination, &before), 0);
            }
            platform::ChildProgram saver(program, {"--root"}, output);
            if (!c.heldAt)
                pthread_sigmask(SIG_SETMASK, &before, nullptr);
            ASSERT_GT(saver.Id(), 0);
            if (c.heldAt) {
                TestSupport::Deadline deadline(std::chrono::minutes(4));
                while (TestSupport::ReadProcessStat(saver.Id()).state != 'T' && saver.Running() && !deadline.Passed())
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ASSERT_EQ(TestSupport::ReadProcessStat(saver.Id()).state, 'T')
                    << "the saver was never held at " << c.heldAt << "\n"
                    << explain();
            }
            saver.Terminate();
            if (c.heldAt) {
                ASSERT_EQ(kill(saver.Id(), SIGCONT), 0);
            }
            ASSERT_TRUE(saver.WaitForEnd(120000, status)) << "still running two minutes after the signal\n"
                                                          << explain();
        }
        EXPECT_EQ(status, 0) << "-1: ended by the signal itself\n" << explain();
        if (c.logged) {
            EXPECT_NE(home.Read(log.substr(home.Path().size() + 1)).find("Saltmere Log end"), std::string::npos)
                << explain();
        }
    }
}

// An installation whose data folder is gone: the saver fails at start-up and
// shows its "Fatal Error" box, in the modes that need the fonts (the preview
// draws without them, and runs with a gone folder as it can). The host then ends it with
// SIGTERM, as it does when the user comes back. Nothing the saver started may
// stay behind: the box's helper process, left running, would hold the box on
// the desktop for good. The reason goes to the standard error stream, which
// is the host's log, before the box waits for anyone.
TEST(ScreensaverProgram, AFailedSaverEndedByItsHostLeavesNoProcessNorBoxBehind)
{
    const std::string built = platform::ProgramFolder() + "/../dist/saltmere_saver";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    TestSupport::TempFolder home;
    const std::string install = home.File("saver without data");
    std::filesystem::create_directories(install);
    const std::string program = install + "/saltmere_saver";
    std::filesystem::copy_file(built, program);
    const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
    const std::string userData = home.File("data/") + GameTools::MakerName + "/Saltmere";
    TestSupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
    TestSupport::ScopedEnvironment hostWindowVariable("XSCREENSAVER_WINDOW", nullptr);
    platform::ServerDesktop desktop;
    ASSERT_TRUE(desktop.Available()) << "no X server";
    ASSERT_EQ(desktop.FindWindow("Fatal Error"), 0u) << "a box of another program is open";

    const std::pair<const char*, std::vector<std::string>> modes[] = {
        {"run", {"-root"}},
        {"settings", {"/c"}},
    };
    for (const auto& [mode, arguments] : modes) {
        SCOPED_TRACE(mode);
        const std::string output = home.File(std::string(mode) + ".txt");
        platform::ChildProgram saver(program, arguments, output);
        ASSERT_GT(saver.Id(), 0);
        // The box is open once its window is on the desktop; its helper has made it.
        TestSupport::Deadline boxDeadline(std::chrono::minutes(2));
        while (!desktop.FindWindow("Fatal Error") && saver.Running() && !boxDeadline.Passed())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(desktop.FindWindow("Fatal Error"), 0u) << TestSupport::ProgramLogs::Explain(userData, {output});
        const std::map<long, unsigned long long> started = TestSupport::RunningDescendants(saver.Id());
        ASSERT_FALSE(started.empty()) << "the box is shown by a helper process of the saver's";

        saver.Terminate();
        int status = -1;
        ASSERT_TRUE(saver.WaitForEnd(120000, status)) << "still running two minutes after the signal";
        EXPECT_EQ(status, 0);
        TestSupport::Deadline goneDeadline(std::chrono::minutes(1));
        while ((!TestSupport::StillRunning(started).empty() || desktop.FindWindow("Fatal Error")) &&
               !goneDeadline.Passed())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<long> left = TestSupport::StillRunning(started);
        EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the saver left, the first " << left.front();
        EXPECT_EQ(desktop.FindWindow("Fatal Error"), 0u) << "the box stayed on the desktop";
        const std::string log = home.Read(std::string(mode) + ".txt");
        // The file is named where the user finds it: the program's folder
        // (a name with a space) and the data below it, all with slashes.
        EXPECT_NE(log.find("Fatal Error: Failed to open \"" + install + "/data/fonts_en.ini\" file\n"),
                  std::string::npos)
            << log;
        // What was left is ended here, by its ids, and the next mode not run.
        for (const long id : left)
            std::system(("kill -KILL " + std::to_string(id)).c_str());
        if (!left.empty())
            return;
    }
}
