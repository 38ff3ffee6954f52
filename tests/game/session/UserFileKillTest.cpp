// A writer of the profile and the profile list killed at random moments:
// whatever moment it dies, the next reader finds the old file or the new one,
// whole. The writer is this test program itself, started again in a mode
// that saves without end.
#include "engine/core/Error.h"
#include "game/session/ProfileManager.h"
#include "platform/folders/Folders.h"
#include "tests/game/session/AppFixture.h"

#include <cstdlib>
#include <random>

using Corvalid::Profile;
using Corvalid::ProfileManager;
namespace fs = std::filesystem;

namespace {

const char* const WriterFolderVariable = "USER_FILE_WRITER_FOLDER";
constexpr int HeavyResults = 300;

// Alternates the profile and the list between two states, each recognisable whole.
void SaveAlternately(Profile& profile, ProfileManager& manager, int round)
{
    const bool heavy = round % 2 == 1;
    profile.name = heavy ? u"Beta" : u"Alpha";
    profile.lastResults.assign(heavy ? HeavyResults : 0, Corvalid::LevelResult{1, 2, 3.0f, {4, 5, 6, 7, 8, 9}});
    profile.Save();
    manager.levelTimes.clear();
    for (int i = 0; i < (heavy ? HeavyResults : 1); ++i)
        manager.levelTimes.push_back({0, i, heavy ? 1.0f : 2.0f, heavy ? u"Beta" : u"Alpha"});
    manager.activeProfile = &profile;
    manager.Save();
}

class UserFileKillTest : public AppTests::AppFixture {};

TEST_F(UserFileKillTest, DISABLED_WriterSavesUntilKilled)
{
    const char* folder = std::getenv(WriterFolderVariable);
    ASSERT_NE(folder, nullptr);
    ProfileManager manager(folder, &log, &files, &config, nullptr);
    ASSERT_FALSE(manager.profiles.empty());
    for (int round = 0; round < 1000000; ++round) {
        SaveAlternately(*manager.profiles.front(), manager, round);
        // Both states are on disk: the killer may start its clock.
        if (round == 1)
            WriteBytes(std::string(folder).substr(0, std::string(folder).find('\\')) + "/writing", "");
    }
}

TEST_F(UserFileKillTest, AKilledWriterLeavesTheOldOrTheNewFileWhole)
{
    {
        auto manager = std::make_unique<ProfileManager>(UserData(), &log, &files, &config, nullptr);
        Profile* profile = manager->SelectOrCreate(u"Alpha");
        SaveAlternately(*profile, *manager, 0);
    }
    std::mt19937 random(12345);
    // Thousandths of a second the writer goes on once it is saving.
    std::uniform_int_distribution<int> lifetime(0, 99);
    const std::string self = platform::ProgramPath();
    const std::string marker = temp.File("user/writing");
    for (int round = 0; round < 12; ++round) {
        fs::remove(marker);
        // The writer runs in the background; once it has saved both states it
        // leaves the marker, and after a random moment more it is killed.
        const std::string writer = std::string(WriterFolderVariable) + "='" + UserData() + "' '" + self +
                                   "' --gtest_also_run_disabled_tests "
                                   "--gtest_filter=UserFileKillTest.DISABLED_WriterSavesUntilKilled >/dev/null 2>&1";
        const int delay = lifetime(random);
        const std::string command = writer + " & pid=$!; i=0; while [ ! -e '" + marker +
                                    "' ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; sleep 0.0" +
                                    std::to_string(delay / 10) + std::to_string(delay % 10) + "; kill -9 $pid; wait";
        std::system(command.c_str());
        ASSERT_TRUE(fs::exists(marker)) << "the writer did not get to save, round " << round;

        auto manager = std::make_unique<ProfileManager>(UserData(), &log, &files, &config, nullptr);
        ASSERT_EQ(manager->profiles.size(), 1u) << "round " << round;
        const Profile& profile = *manager->profiles.front();
        const bool heavy = profile.name == u"Beta";
        EXPECT_TRUE(heavy || profile.name == u"Alpha");
        EXPECT_EQ(profile.lastResults.size(), heavy ? static_cast<size_t>(HeavyResults) : 0u);
        const size_t times = manager->levelTimes.size();
        EXPECT_TRUE(times == 1 || times == static_cast<size_t>(HeavyResults)) << times;
        EXPECT_FALSE(fs::exists(UsersDataHost("profiles.pmf.damaged")));
    }
}

} // namespace
