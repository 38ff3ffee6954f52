// A writer of the profile and the profile list killed at random moments:
// whatever moment it dies, the next reader finds the old file or the new one,
// whole. The writer is this test program itself, started again in a mode
// that saves without end.
#include "engine/core/Error.h"
#include "game/session/ProfileManager.h"
#include "tests/game/session/AppFixture.h"
#include "tests/support/KilledWriter.h"

using Corvalid::Profile;
using Corvalid::ProfileManager;
using TestSupport::KilledWriter;
namespace fs = std::filesystem;

namespace {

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
    const char* folder = KilledWriter::WriterFolder();
    ASSERT_NE(folder, nullptr);
    ProfileManager manager(folder, &log, &files, &config, nullptr);
    ASSERT_FALSE(manager.profiles.empty());
    KilledWriter::SaveUntilKilled(
        [&manager](int round) { SaveAlternately(*manager.profiles.front(), manager, round); });
}

TEST_F(UserFileKillTest, AKilledWriterLeavesTheOldOrTheNewFileWhole)
{
    {
        auto manager = std::make_unique<ProfileManager>(UserData(), &log, &files, &config, nullptr);
        Profile* profile = manager->SelectOrCreate(u"Alpha");
        SaveAlternately(*profile, *manager, 0);
    }
    KilledWriter writer("UserFileKillTest.DISABLED_WriterSavesUntilKilled", UserData(), 12345);
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(writer.RunAndKill()) << "the writer did not get to save, round " << round;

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
