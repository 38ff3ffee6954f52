// The real game, run as an ordinary user, with stage3's level list missing
// from its installation: stages 4 to 9 are left out, and a profile that has
// reached stage 6, level 3 (5.2) plays from 2.2 in that run. Its screensaver
// exit rule 7 is put right when it is read, so the game saves the profile
// as it ends, with no action of the player's: that save writes the exit rule
// put right and everything else the file held (the position, the saved game
// there, the results). With the list back, the next start stands at 5.2 and
// has nothing to put right. Run as root, the program runs under the
// unprivileged account "nobody".
#include "gametools/RegistryAccess.h"
#include "platform/folders/Folders.h"
#include "platform/seam/ChildProgram.h"
#include "tests/support/Deadline.h"
#include "tests/support/LinkedInstallation.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A profile that reached 5.2, with a saved game there and results of a
// level of stage 6.
ContentKit::ProfileRecord FarProfile(int32_t exitMode)
{
    ContentKit::ProfileRecord record;
    record.name = u"Mia";
    record.exitMode = exitMode;
    record.soundVolume = record.musicVolume = record.saverMusicVolume = 0.5f;
    record.batSpeed = 0.4f;
    record.fullscreen = 0;
    record.reachedStage = record.selectedStage = record.savedStage = 5;
    record.reachedLevel = record.selectedLevel = record.savedLevel = 2;
    record.lastResults = {{5, 1, 52.0f, {4, 3, 20, 20, 1, 1}}};
    record.bestResults = {{5, 1, 41.0f, {4, 4, 20, 20, 1, 1}}};
    record.hasSavedGame = true;
    record.savedLives = 3;
    record.savedScore = 4200;
    record.savedTime = 900.0f;
    record.totalTime = 5000.0f;
    return record;
}

} // namespace

TEST(DamagedInstallationProgress, ARunWithStagesMissingNeverWritesTheProgressBackwards)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    const std::string dataSet = fs::canonical(platform::ProgramFolder() + "/../dist").string();
    TestSupport::TempFolder home;
    ASSERT_TRUE(TestSupport::LinkInstallation(home, dataSet));
    const std::string folder = "data/" + std::string(GameTools::MakerName) + "/Saltmere";
    const std::string profile = folder + "/usersdata/profiles/mia_1234567890.prf";
    const std::string scores = folder + "/usersdata/highscores.hsf";
    home.Write(profile, ContentKit::WriteProfile(FarProfile(7)));
    ContentKit::ProfileListRecord list;
    list.activeName = u"Mia";
    list.levelTimes.push_back({5, 1, 41.0f, u"Mia"});
    list.stageTimes.push_back({4, 0, 700.0f, u"Mia"});
    const std::string listBytes = ContentKit::WriteProfileList(list);
    home.Write(folder + "/usersdata/profiles.pmf", listBytes);
    const fs::path stageList = home.File("install/data/levels/stage3/levels.ini");
    const fs::path stageListTarget = fs::read_symlink(stageList);
    ASSERT_TRUE(fs::remove(stageList));

    // One run: the game is asked to end (SIGTERM) once it has built its
    // profiles and high scores (it writes the table when there is none).
    const auto run = [&](const char* what) {
        SCOPED_TRACE(what);
        fs::remove(home.File(scores));
        platform::ChildProgram game("/bin/sh",
                                    {"-c", "exec \"$0\" \"$1\" \"$2\" 2>\"$3\"",
                                     SALTMERE_TEST_SUPPORT_FOLDER "/run-unprivileged", home.Path(), program,
                                     home.File("stderr.txt")},
                                    home.File("stdout.txt"));
        ASSERT_GT(game.Id(), 0);
        TestSupport::Deadline deadline(std::chrono::minutes(2));
        while (!fs::exists(home.File(scores)) && game.Running() && !deadline.Passed())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        game.Terminate();
        int status = -2;
        ASSERT_TRUE(game.WaitForEnd(120000, status)) << "still running two minutes after the signal";
        EXPECT_EQ(status, 0) << TestSupport::ProgramLogs::Explain(home.File(folder), {home.File("stderr.txt")});
    };

    run("stage3's list missing");
    const std::string log = home.Read(folder + "/Saltmere.html");
    ASSERT_NE(log.find("the reached level 5.2 is not installed, 2.2 is used"), std::string::npos) << log;
    ASSERT_NE(log.find("screensaver exit rule"), std::string::npos) << log;
    // The exit rule put right (Escape, 2); everything else as it was.
    EXPECT_EQ(home.Read(profile), ContentKit::WriteProfile(FarProfile(2)));
    EXPECT_EQ(home.Read(folder + "/usersdata/profiles.pmf"), listBytes);

    fs::create_symlink(stageListTarget, stageList);
    fs::remove(home.File(folder + "/Saltmere.html"));
    run("stage3's list back");
    const std::string next = home.Read(folder + "/Saltmere.html");
    EXPECT_EQ(next.find("is not installed"), std::string::npos) << next;
    EXPECT_EQ(next.find("screensaver exit rule"), std::string::npos) << next;
    EXPECT_EQ(home.Read(profile), ContentKit::WriteProfile(FarProfile(2)));
}
