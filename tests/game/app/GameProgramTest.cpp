// The program's run as the entry point runs it, when the game cannot start:
// a fatal error on the loader takes apart what was made, shows the error in a
// "Fatal Error" box and gives the exit code 1; the real program, ended while
// its box is up, takes the box with it. (The normal run, to the exit code 0,
// is played from the menus in the menus' tests.)
#include "game/app/GameProgram.h"

#include "gametools/RegistryAccess.h"
#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"
#include "platform/seam/ServerDesktop.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "tests/support/Deadline.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/LinkedInstallation.h"
#include "tests/support/ProcessStat.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TickingClock.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace {

TEST(GameProgramTest, AFatalErrorAtTheStartIsShownInABoxAndEndsWithOne)
{
    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed(temp);
    // The game's fonts and one text, but no level lists: the loader fails.
    std::string fonts = "13 2\r\n";
    for (int i = 0; i < 13; ++i)
        fonts +=
            "data\\fonts\\none.fnt fonts\\none.tga fonts\\none_alpha.tga " + std::to_string(10 + i) + " 0.3 1 0\r\n";
    temp.Write("program/data/fonts_en.ini", fonts);
    temp.Write("program/data/texts_en.ini", "\xEF\xBB\xBF[TITLE]\r\nTitle\r\n");
    installed.WriteSettings("v_fullscreen 0\r\n");

    struct Box {
        std::string title, text;
    };
    std::vector<Box> boxes;
    platform::MessageBox::SetSink(
        [&boxes](const std::string& title, const std::string& text, platform::MessageBoxIcon) {
            boxes.push_back({title, text});
        });
    // The logos run on a clock ten times the real pace.
    platform::SetManualClock(true);
    Corvalid::GameProgram program;
    bool started = false;
    {
        TestSupport::TickingClock ticking(10);
        started = program.Start();
    }
    platform::SetManualClock(false);
    EXPECT_FALSE(started);
    EXPECT_EQ(program.game, nullptr);
    EXPECT_FALSE(program.Step());
    EXPECT_EQ(program.End(), Corvalid::GameProgram::ExitFailure);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Fatal Error");
    EXPECT_EQ(boxes[0].text, "Failed to open \"" + temp.Path() + "/program/data/levels/stages.ini\" file");
    EXPECT_NE(temp.Read("data/Brindlecraft/Saltmere/Saltmere.html").find("PROGRAM ABORTING"), std::string::npos);

    platform::MessageBox::SetSink(nullptr);
}

// Runs the game of a home made by LinkInstallation as an ordinary user, as
// "nobody" when the test runs as root (root may read every file), with its
// standard error stream in home's "stderr.txt". Once the log tells of the
// failure and the box's helper is there, the game is asked to end, as the box
// would keep it waiting. False when it was still running two minutes after;
// else status is its exit status.
bool RunUnprivilegedUntilItFails(const TestSupport::TempFolder& home, const std::string& program, int& status)
{
    const std::string log = "data/" + std::string(GameTools::MakerName) + "/Saltmere/Saltmere.html";
    // The launcher hands its process over to the game.
    platform::ChildProgram game("/bin/sh",
                                {"-c", "exec \"$0\" \"$1\" \"$2\" 2>\"$3\"",
                                 SALTMERE_TEST_SUPPORT_FOLDER "/run-unprivileged", home.Path(), program,
                                 home.File("stderr.txt")},
                                home.File("stdout.txt"));
    if (game.Id() <= 0)
        return false;
    const auto failed = [&] { return home.Read(log).find("PROGRAM ABORTING") != std::string::npos; };
    TestSupport::Deadline deadline(std::chrono::minutes(2));
    while ((TestSupport::RunningDescendants(game.Id()).empty() || !failed()) && game.Running() && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    game.Terminate();
    return game.WaitForEnd(120000, status);
}

// Waits until the game has stopped itself where SALTMERE_STOP_AT told it
// to; false when it ended or was not held within four minutes (the logos
// alone take more than a minute on a very busy machine).
bool WaitUntilHeld(platform::ChildProgram& game)
{
    TestSupport::Deadline deadline(std::chrono::minutes(4));
    while (TestSupport::ReadProcessStat(game.Id()).state != 'T') {
        if (!game.Running() || deadline.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The game over the installed data set, windowed, in a home of the test's
// own with a profile (Ann) that holds a value the game puts right as it reads
// it, and so writes back at its end.
class RequestToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(program)) << program;
        home.Write(Settings, "v_fullscreen 0\r\nr_graphics_auto_detected 1\r\n");
        ContentKit::ProfileListRecord list;
        list.activeName = u"Ann";
        home.Write(Users + "profiles.pmf", ContentKit::WriteProfileList(list));
        home.Write(Users + "profiles/ann_12345678.prf", ContentKit::WriteProfile(Ann(7)));
    }

    static ContentKit::ProfileRecord Ann(int32_t exitMode)
    {
        ContentKit::ProfileRecord ann;
        ann.name = u"Ann";
        ann.fullscreen = 0;
        ann.exitMode = exitMode;
        return ann;
    }

    std::string Explain() const
    {
        return TestSupport::ProgramLogs::Explain(home.File(Folder), {home.File("output.txt")});
    }

    // The settings are saved in full, as at any end: the values read and
    // all the others.
    void ExpectSettingsSaved() const
    {
        const std::string settings = home.Read(Settings);
        EXPECT_NE(settings.find("v_fullscreen 0"), std::string::npos) << settings;
        EXPECT_NE(settings.find("g_music_volume"), std::string::npos) << settings;
    }

    static inline const std::string Folder = "data/" + std::string(GameTools::MakerName) + "/Saltmere";
    static inline const std::string Settings = Folder + "/Saltmere.ini";
    static inline const std::string Users = Folder + "/usersdata/";
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    TestSupport::TempFolder home;
    const TestSupport::ProgramHome folders{home.Path(), home.File("data"), home.File("config")};
    TestSupport::ScopedEnvironment audio{"SDL_AUDIODRIVER", "dummy"};
};

// Asked to end (SIGTERM) while it loads, the game stops its loading before
// the next step and ends with 0: held at the start of a step, asked, and let
// go, it finishes that step and begins no other. What it saves at its end is
// what it had read: the settings always; the profile, put right, only once
// the profiles' step was done, and otherwise left as it was on disk. No step
// after it ran: the high-score table, made by the step after the profiles',
// is not there.
TEST_F(RequestToEnd, DuringTheLoadingStopsItBetweenItsStepsAndSavesWhatWasRead)
{
    struct Case {
        const char* heldAt;
        const char* stopsBefore;
        bool profilesRead;
    };
    const Case cases[] = {
        {"loading-levels", "profiles", false},
        {"loading-profiles", "high-scores", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldAt);
        std::filesystem::remove(home.File(Folder + "/Saltmere.html"));
        int status = -2;
        {
            TestSupport::ScopedEnvironment held("SALTMERE_STOP_AT", c.heldAt);
            platform::ChildProgram game(program, {}, home.File("output.txt"));
            ASSERT_TRUE(WaitUntilHeld(game)) << "the game was never held at " << c.heldAt << "\n" << Explain();
            game.Terminate();
            ASSERT_EQ(kill(game.Id(), SIGCONT), 0);
            ASSERT_TRUE(game.WaitForEnd(120000, status)) << "still running two minutes after the signal";
        }
        EXPECT_EQ(status, 0) << Explain();
        ExpectSettingsSaved();
        EXPECT_EQ(home.Read(Users + "profiles/ann_12345678.prf"), ContentKit::WriteProfile(Ann(c.profilesRead ? 2 : 7)));
        EXPECT_FALSE(std::filesystem::exists(home.File(Users + "highscores.hsf")));
        const std::string log = home.Read(Folder + "/Saltmere.html");
        EXPECT_NE(log.find(std::string("The loading stops before \"") + c.stopsBefore + "\""), std::string::npos)
            << Explain();
        EXPECT_EQ(log.find("PROGRAM ABORTING"), std::string::npos) << Explain();
        // The profile as the next case finds it.
        home.Write(Users + "profiles/ann_12345678.prf", ContentKit::WriteProfile(Ann(7)));
    }
}

// A request to end (SIGTERM) that comes before the game's first instruction
// is taken at its first instant: the game is started with the signal blocked
// and sent it at once (it waits, pending, while the process starts), so that
// it is known to be there before any code of the program ran. The game ends
// with 0 and its settings saved, before its loading has begun; the profiles,
// never read, are left as they were.
TEST_F(RequestToEnd, AtItsFirstInstantEndsItWithItsSettingsSaved)
{
    sigset_t termination, before;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &termination, &before), 0);
    platform::ChildProgram game(program, {}, home.File("output.txt"));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_GT(game.Id(), 0);
    game.Terminate();
    int status = -2;
    ASSERT_TRUE(game.WaitForEnd(120000, status)) << "still running two minutes after the signal\n" << Explain();
    EXPECT_EQ(status, 0) << "-1: ended by the signal itself\n" << Explain();
    ExpectSettingsSaved();
    EXPECT_EQ(home.Read(Users + "profiles/ann_12345678.prf"), ContentKit::WriteProfile(Ann(7)));
    EXPECT_NE(home.Read(Folder + "/Saltmere.html").find("The loading stops before \"video-modes\""), std::string::npos)
        << Explain();
}

} // namespace

// An installation whose data folder is gone: the game fails at start-up and
// shows its "Fatal Error" box, which a helper process of the game's holds on
// the desktop. The game is then asked to end (SIGTERM, as a session that
// closes asks every program): it ends with the failure's exit code 1, and
// nothing it started stays behind, or the box would stay on the desktop for
// good. The signal comes as soon as the helper is there, before its box may
// be shown, and once the box is shown; each twice. The reason is also on the
// standard error stream, in the screensaver's form, before the box waits for
// anyone.
TEST(GameProgram, EndedWhileItsFatalErrorIsShownLeavesNoProcessNorBoxBehind)
{
    const std::string built = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    TestSupport::TempFolder home;
    const std::string install = home.File("game without data");
    std::filesystem::create_directories(install);
    const std::string program = install + "/saltmere";
    std::filesystem::copy_file(built, program);
    const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
    const std::string userData = home.File("data/") + GameTools::MakerName + "/Saltmere";
    const std::string log = "data/" + std::string(GameTools::MakerName) + "/Saltmere/Saltmere.html";
    TestSupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
    platform::ServerDesktop desktop;
    ASSERT_TRUE(desktop.Available()) << "no X server";
    ASSERT_EQ(desktop.FindWindow("Fatal Error"), 0u) << "a box of another program is open";

    for (const bool boxShown : {false, true, false, true}) {
        SCOPED_TRACE(boxShown ? "signal once the box is shown" : "signal as the box's helper starts");
        // The last round's log goes first: it tells of a failure already.
        std::filesystem::remove(home.File(log));
        // The shell hands its process over to the game, with its standard
        // error stream in a file of its own.
        platform::ChildProgram game("/bin/sh", {"-c", "exec \"$0\" 2>\"$1\"", program, home.File("stderr.txt")},
                                    home.File("stdout.txt"));
        ASSERT_GT(game.Id(), 0);
        const auto explain = [&] {
            return TestSupport::ProgramLogs::Explain(userData, {home.File("stdout.txt"), home.File("stderr.txt")});
        };
        // The box's helper is the game's one process once the log has told
        // of the failure: the start-up may run a short-lived program of its
        // own, long before.
        TestSupport::Deadline deadline(std::chrono::minutes(2));
        std::map<long, unsigned long long> started;
        const auto failed = [&] { return home.Read(log).find("PROGRAM ABORTING") != std::string::npos; };
        while ((started.empty() || !failed()) && game.Running() && !deadline.Passed())
            started = TestSupport::RunningDescendants(game.Id());
        ASSERT_FALSE(started.empty()) << "the box is shown by a helper process of the game's\n" << explain();
        while (boxShown && !desktop.FindWindow("Fatal Error") && game.Running() && !deadline.Passed())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (boxShown) {
            ASSERT_NE(desktop.FindWindow("Fatal Error"), 0u) << explain();
        }
        started = TestSupport::RunningDescendants(game.Id());

        game.Terminate();
        int status = -2;
        ASSERT_TRUE(game.WaitForEnd(120000, status)) << "still running two minutes after the signal";
        EXPECT_EQ(status, 1) << "-1: ended by the signal itself\n" << explain();
        TestSupport::Deadline goneDeadline(std::chrono::minutes(1));
        while ((!TestSupport::StillRunning(started).empty() || desktop.FindWindow("Fatal Error")) &&
               !goneDeadline.Passed())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<long> left = TestSupport::StillRunning(started);
        EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the game left, the first " << left.front();
        EXPECT_EQ(desktop.FindWindow("Fatal Error"), 0u) << "the box stayed on the desktop";
        // The file is named as the user finds it: the program's folder (a
        // name with a space) and the data below it, all with slashes.
        const std::string said = home.Read("stderr.txt");
        const std::string line = "Fatal Error: Failed to open \"" + install + "/data/fonts_en.ini\" file\n";
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << said;
        // What was left is ended here, by its ids, and no further round run.
        for (const long id : left)
            std::system(("kill -KILL " + std::to_string(id)).c_str());
        if (!left.empty())
            return;
    }
}

// An installation without its list of stages: the game opens its window, runs
// its logos and then fails on the loader. Asked to end (SIGTERM) before the
// failure, once the loader's step that fails has begun, it still fails and
// takes itself apart, then ends with the failure's exit code 1 without a box,
// and leaves no process behind: were the request lost on the way, the game
// would wait on its box for good. The game holds itself at the start of that
// step while its log is read and the signal sent, so the signal is known to
// come before the failure. The reason is on the standard error stream all the
// same.
TEST(GameProgram, EndedBeforeItFailsAtItsStartShowsNoBoxAndEndsWithOne)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::string dataSet = std::filesystem::canonical(platform::ProgramFolder() + "/../dist").string();
    TestSupport::TempFolder home;
    ASSERT_TRUE(TestSupport::LinkInstallation(home, dataSet));
    const std::string stages = home.File("install/data/levels/stages.ini");
    ASSERT_TRUE(std::filesystem::remove(stages));
    const std::string folder = "data/" + std::string(GameTools::MakerName) + "/Saltmere";
    const TestSupport::ProgramHome folders(home.Path(), home.File("data"), home.File("config"));
    TestSupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
    platform::ServerDesktop desktop;
    ASSERT_TRUE(desktop.Available()) << "no X server";
    ASSERT_EQ(desktop.FindWindow("Fatal Error"), 0u) << "a box of another program is open";

    // Held where the step that fails, the level lists', begins.
    TestSupport::ScopedEnvironment held("SALTMERE_STOP_AT", "loading-levels");
    platform::ChildProgram game("/bin/sh", {"-c", "exec \"$0\" 2>\"$1\"", program, home.File("stderr.txt")},
                                home.File("stdout.txt"));
    ASSERT_GT(game.Id(), 0);
    const auto explain = [&] {
        return TestSupport::ProgramLogs::Explain(home.File(folder), {home.File("stdout.txt"), home.File("stderr.txt")});
    };
    const auto failed = [&] {
        return home.Read(folder + "/Saltmere.html").find("PROGRAM ABORTING") != std::string::npos;
    };
    ASSERT_TRUE(WaitUntilHeld(game)) << "the game was never held where it reads the level lists\n" << explain();
    const bool failedBefore = failed();
    game.Terminate();
    ASSERT_EQ(kill(game.Id(), SIGCONT), 0);
    ASSERT_FALSE(failedBefore) << "the game failed before it read the level lists\n" << explain();

    // Every process the game starts, and whether a box ever came up, until
    // the game ends. A sanitized build's runtime starts its symbolizer as the
    // game exits (to read the stacks of what it reports); that one is the
    // runtime's, not the game's, and ends on its own.
    const auto sanitizerTool = [](long process) {
        std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
        std::string name;
        std::getline(comm, name);
        return name.rfind("llvm-symbolizer", 0) == 0;
    };
    std::map<long, unsigned long long> started;
    bool boxSeen = false;
    TestSupport::Deadline endDeadline(std::chrono::minutes(2));
    while (game.Running() && !endDeadline.Passed()) {
        for (const auto& [child, since] : TestSupport::RunningDescendants(game.Id()))
            started.emplace(child, since);
        boxSeen = boxSeen || desktop.FindWindow("Fatal Error") != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int status = -2;
    const bool ended = game.WaitForEnd(0, status);
    boxSeen = boxSeen || desktop.FindWindow("Fatal Error") != 0;
    std::vector<long> left = TestSupport::StillRunning(started);
    // Known by its name once it runs (it is the game's copy until then).
    left.erase(std::remove_if(left.begin(), left.end(), sanitizerTool), left.end());
    // What was left is ended here, by its ids (the game by its own end).
    for (const long child : left)
        std::system(("kill -KILL " + std::to_string(child)).c_str());
    ASSERT_TRUE(ended) << "still running two minutes after the signal\n" << explain();
    EXPECT_EQ(status, 1) << "-1: ended by the signal itself\n" << explain();
    EXPECT_FALSE(boxSeen) << "a box was shown to nobody";
    EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the game left, the first " << left.front();
    EXPECT_TRUE(failed()) << explain();
    const std::string line = "Fatal Error: Failed to open \"" + stages + "\" file\n";
    const std::string said = home.Read("stderr.txt");
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
}

// English texts that hold nothing or may not be read leave the game no word
// to show: its fatal error names the file and why, on the standard error
// stream (and so in its box) as in its log. Run as root, the program runs
// under the unprivileged account "nobody": root may read every file.
TEST(GameProgram, EnglishTextsThatCannotBeReadAreNamedInTheFatalError)
{
    struct Case {
        const char* what;
        const char* contents;
        std::filesystem::perms mode;
        const char* said;
    };
    const Case cases[] = {
        {"empty", "", std::filesystem::perms::owner_read, "holds no texts"},
        {"unreadable", "\xEF\xBB\xBF[TITLE]\r\nTitle\r\n", std::filesystem::perms::none,
         "cannot be read (Permission denied)"},
    };
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::string dataSet = std::filesystem::canonical(platform::ProgramFolder() + "/../dist").string();
    const std::string folder = "data/" + std::string(GameTools::MakerName) + "/Saltmere";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder home;
        ASSERT_TRUE(TestSupport::LinkInstallation(home, dataSet));
        const std::string texts = home.File("install/data/texts_en.ini");
        ASSERT_TRUE(std::filesystem::remove(texts));
        home.Write("install/data/texts_en.ini", c.contents);
        std::filesystem::permissions(texts, c.mode);

        int status = -2;
        ASSERT_TRUE(RunUnprivilegedUntilItFails(home, program, status)) << "still running two minutes after the signal";
        std::filesystem::permissions(texts, std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
        const auto explain = [&] {
            return TestSupport::ProgramLogs::Explain(home.File(folder), {home.File("stderr.txt")});
        };
        EXPECT_EQ(status, 1) << explain();
        const std::string line = "Fatal Error: Failed to read game texts: \"" + texts + "\" " + c.said + "\n";
        const std::string said = home.Read("stderr.txt");
        EXPECT_NE(said.find(line), std::string::npos) << said << explain();
        EXPECT_EQ(said.find(line), said.rfind(line)) << said;
        EXPECT_NE(home.Read(folder + "/Saltmere.html")
                      .find("PROGRAM ABORTING: Failed to read game texts: \"" + texts + "\" " + c.said),
                  std::string::npos)
            << explain();
    }
}

// A stage list that is there but cannot be read, a file no one may read or a
// folder in its place, leaves the game no level: its fatal error names the
// file and why, on the standard error stream as in its log, after the
// opening's own error.
TEST(GameProgram, AStageListThatCannotBeReadIsNamedWithTheReasonInTheFatalError)
{
    struct Case {
        const char* what;
        bool folder;
        const char* said;
    };
    const Case cases[] = {
        {"unreadable", false, "cannot be read (Permission denied)"},
        {"a folder", true, "cannot be read (a folder stands in its place)"},
    };
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::string dataSet = std::filesystem::canonical(platform::ProgramFolder() + "/../dist").string();
    const std::string folder = "data/" + std::string(GameTools::MakerName) + "/Saltmere";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder home;
        ASSERT_TRUE(TestSupport::LinkInstallation(home, dataSet));
        const std::string stages = home.File("install/data/levels/stages.ini");
        ASSERT_TRUE(std::filesystem::remove(stages));
        if (c.folder) {
            std::filesystem::create_directories(stages);
        } else {
            home.Write("install/data/levels/stages.ini", "1\r\n");
            std::filesystem::permissions(stages, std::filesystem::perms::none);
        }

        int status = -2;
        ASSERT_TRUE(RunUnprivilegedUntilItFails(home, program, status)) << "still running two minutes after the signal";
        const auto explain = [&] {
            return TestSupport::ProgramLogs::Explain(home.File(folder), {home.File("stderr.txt")});
        };
        EXPECT_EQ(status, 1) << explain();
        const std::string fatal = "Failed to read the stage list: \"" + stages + "\" " + c.said;
        const std::string said = home.Read("stderr.txt");
        const std::string line = "Fatal Error: " + fatal + "\n";
        EXPECT_NE(said.find(line), std::string::npos) << said << explain();
        EXPECT_EQ(said.find(line), said.rfind(line)) << said;
        const std::string log = home.Read(folder + "/Saltmere.html");
        const size_t opened = log.find("Failed to open \"" + stages + "\" file");
        EXPECT_NE(opened, std::string::npos) << explain();
        EXPECT_LT(opened, log.find("PROGRAM ABORTING: " + fatal)) << explain();
        EXPECT_NE(log.find("PROGRAM ABORTING: " + fatal), std::string::npos) << explain();
    }
}
