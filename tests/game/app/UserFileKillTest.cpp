// A writer of the profile and the profile list killed at random moments:
// whatever moment it dies, the next reader finds the old file or the new one,
// whole. The writer is this test program itself, started again in a mode
// that saves without end.
#include "engine/core/Error.h"
#include "game/app/ProfileManager.h"
#include "platform/folders/Folders.h"
#include "tests/game/app/AppFixture.h"

#include <cstdlib>
#include <random>

using Corvalid::Profile;
using Corvalid::ProfileManager;
namespace fs = std::filesystem;

namespace {

const char* const writerFolderVariable = "USER_FILE_WRITER_FOLDER";
constexpr int heavyResults = 300;

// Alternates the profile and the list between two states, each recognisable whole.
void SaveAlternately(Profile& profile, ProfileManager& manager, int round)
{
    const bool heavy = round % 2 == 1;
    profile.name = heavy ? u"Beta" : u"Alpha";
    profile.lastResults.assign(heavy ? heavyResults : 0, Corvalid::LevelResult{1, 2, 3.0f, {4, 5, 6, 7, 8, 9}});
    profile.Save();
    manager.levelTimes.clear();
    for (int i = 0; i < (heavy ? heavyResults : 1); ++i)
        manager.levelTimes.push_back({0, i, heavy ? 1.0f : 2.0f, heavy ? u"Beta" : u"Alpha"});
    manager.activeProfile = &profile;
    manager.Save();
}

class UserFileKillTest : public AppTests::AppFixture {};

TEST_F(UserFileKillTest, DISABLED_WriterSavesUntilKilled)
{
    const char* folder = std::getenv(writerFolderVariable);
    ASSERT_NE(folder, nullptr);
    ProfileManager manager(folder, &log, &files, &config, nullptr);
    ASSERT_FALSE(manager.profiles.empty());
    for (int round = 0; round < 1000000; ++round)
        SaveAlternately(*manager.profiles.front(), manager, round);
}

TEST_F(UserFileKillTest, AKilledWriterLeavesTheOldOrTheNewFileWhole)
{
    {
        auto manager = std::make_unique<ProfileManager>(UserData(), &log, &files, &config, nullptr);
        Profile* profile = manager->SelectOrCreate(u"Alpha");
        SaveAlternately(*profile, *manager, 0);
    }
    std::mt19937 random(12345);
    // Thousandths of a second the writer lives.
    std::uniform_int_distribution<int> lifetime(100, 400);
    const std::string self = platform::ProgramPath();
    int heavySeen = 0;
    for (int round = 0; round < 12; ++round) {
        const std::string command = std::string(writerFolderVariable) + "='" + UserData() + "' timeout -s KILL 0." +
                                    std::to_string(lifetime(random)) + " '" + self +
                                    "' --gtest_also_run_disabled_tests "
                                    "--gtest_filter=UserFileKillTest.DISABLED_WriterSavesUntilKilled >/dev/null 2>&1";
        std::system(command.c_str());

        auto manager = std::make_unique<ProfileManager>(UserData(), &log, &files, &config, nullptr);
        ASSERT_EQ(manager->profiles.size(), 1u) << "round " << round;
        const Profile& profile = *manager->profiles.front();
        const bool heavy = profile.name == u"Beta";
        EXPECT_TRUE(heavy || profile.name == u"Alpha");
        EXPECT_EQ(profile.lastResults.size(), heavy ? static_cast<size_t>(heavyResults) : 0u);
        const size_t times = manager->levelTimes.size();
        EXPECT_TRUE(times == 1 || times == static_cast<size_t>(heavyResults)) << times;
        heavySeen += heavy ? 1 : 0;
        EXPECT_FALSE(fs::exists(UsersDataHost("profiles.pmf.damaged")));
    }
    // The writer did get to write: both states were seen across the rounds.
    EXPECT_GT(heavySeen, 0);
    EXPECT_LT(heavySeen, 12);
}

} // namespace
