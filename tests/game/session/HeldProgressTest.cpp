// A run whose installation lacks stages or levels plays with the profile's
// positions fitted to what is installed, but never writes progress
// backwards: whatever saves the profile in that run writes the positions the
// file held (or further ones the run genuinely played), and once the levels
// are back the player stands where the file said.
#include "game/session/HeldProgress.h"

#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "tests/game/session/AppFixture.h"
#include "tests/platform/folders/FullDisk.h"
#include "tools/contentkit/writers/LevelListWriter.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <functional>
#include <tuple>
#include <utility>

using Corvalid::LevelManager;
using Corvalid::Profile;
using Corvalid::ProfileManager;
using VantorEngine::LogMessageType;
namespace fs = std::filesystem;

namespace {

using Position = std::pair<int32_t, int32_t>;

class HeldProgressTest : public AppTests::AppFixture {
protected:
    // Nine stages of three levels each; stageN's list left out makes the
    // stages from N on go missing, and a shorter list of stage one leaves
    // its later levels out.
    void InstallLevels(int32_t missingStage = -1, size_t stageOneLevels = 3)
    {
        ContentKit::LevelListStage stage;
        stage.fieldFile = "f.fld";
        stage.environmentName = "reef";
        WriteInstalled("data/levels/stages.ini", ContentKit::WriteStageCount(9));
        for (int32_t i = 0; i < 9; ++i) {
            const std::string list = "data/levels/stage" + std::to_string(i) + "/levels.ini";
            stage.levels.assign(i == 1 ? stageOneLevels : 3,
                                ContentKit::LevelListLevel{"", "p.ptf", "l.lgt", 0, 0, 60.0f});
            if (i == missingStage)
                fs::remove(install.File(list));
            else
                WriteInstalled(list, ContentKit::WriteStageLevels(stage));
        }
    }

    // A profile that reached stage 6, level 3 (5.2), with a saved game there,
    // results of a level of stage 6 and the machine's best time of it; its
    // screensaver exit rule 7 is put right when it is read.
    static ContentKit::ProfileRecord FarRecord()
    {
        ContentKit::ProfileRecord record;
        record.name = u"Mia";
        record.exitMode = 7;
        record.reachedStage = 5;
        record.reachedLevel = 2;
        record.selectedStage = 5;
        record.selectedLevel = 2;
        record.lastResults = {{5, 1, 52.0f, {4, 3, 20, 20, 1, 1}}};
        record.bestResults = {{5, 1, 41.0f, {4, 4, 20, 20, 1, 1}}};
        record.hasSavedGame = true;
        record.savedStage = 5;
        record.savedLevel = 2;
        record.savedLives = 3;
        record.savedScore = 4200;
        record.savedTime = 900.0f;
        return record;
    }
    void WriteFar(const ContentKit::ProfileRecord& record = FarRecord())
    {
        WriteBytes(ProfileHost("mia.prf"), ContentKit::WriteProfile(record));
        ContentKit::ProfileListRecord list;
        list.activeName = record.name;
        list.levelTimes.push_back({5, 1, 41.0f, u"Mia"});
        list.stageTimes.push_back({4, 1, 700.0f, u"Mia"});
        WriteBytes(ListHost(), ContentKit::WriteProfileList(list));
    }
    // The profile file as it is, read without any installation.
    std::unique_ptr<Profile> Stored() { return std::make_unique<Profile>(&log, &files, "mia.prf", UserData()); }
    static Position Reached(const Profile& p) { return {p.reachedStage, p.reachedLevel}; }
    static Position Selected(const Profile& p) { return {p.selectedStage, p.selectedLevel}; }
    static std::tuple<int, int32_t, int32_t, int32_t, int32_t> SavedGame(const Profile& p)
    {
        return {p.hasSavedGame, p.savedStage, p.savedLevel, p.savedLives, p.savedScore};
    }
};

// The case: stage3's list is missing, so stages 4 to 9 are left out
// and the reached 5.2 is played as 2.2. Each way a run saves the profile
// writes 5.2, the saved game there and the results; the run goes on at 2.2.
TEST_F(HeldProgressTest, EverySaveInARunWithStagesMissingWritesTheProgressTheFileHeld)
{
    struct Case {
        const char* what;
        std::function<void(ProfileManager&, Profile&)> save;
        // What the run holds afterwards: its own saved game, if any.
        bool runSavedGame = false;
    };
    const uint32_t counters[6] = {5, 5, 18, 18, 1, 1};
    const Case cases[] = {
        {"the exit rule put right, saved at the run's end",
         [](ProfileManager& m, Profile&) { m.SavePutRightProfiles(); }},
        {"the options' settings saved",
         [](ProfileManager&, Profile& p) {
             p.settings.batSpeed = 0.5f;
             ASSERT_TRUE(p.Save());
         }},
        {"the screensaver's settings saved",
         [](ProfileManager&, Profile& p) {
             p.settings.aquariumIndex = 1;
             ASSERT_TRUE(p.Save());
         }},
        {"renamed", [](ProfileManager& m, Profile& p) { m.Rename(u"Mira", &p); }},
        {"an earlier level played",
         [&counters](ProfileManager& m, Profile& p) {
             m.RecordLevelTime(1, 0, 50.0f, p.name);
             p.selectedStage = 1;
             p.selectedLevel = 1;
             ASSERT_TRUE(p.RecordLevelResult(1, 0, 50.0f, counters));
             ASSERT_TRUE(m.Save());
         }},
        {"a game saved at an earlier level",
         [](ProfileManager&, Profile& p) { ASSERT_TRUE(p.SetSavedGame(1, 1, 2, 300, 100.0f)); }, true},
        {"the game's completion of the installed stages",
         [](ProfileManager&, Profile& p) {
             p.reachedStage = 3;
             ASSERT_TRUE(p.Save());
             p.reachedLevel = 0;
             ASSERT_TRUE(p.Save());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFar();
        InstallLevels(3);
        {
            const LevelManager levels(&log, &files);
            ASSERT_EQ(levels.GetStageCount(), 3);
            ProfileManager manager(UserData(), &log, &files, &config, nullptr, &levels);
            ASSERT_EQ(manager.profiles.size(), 1u);
            Profile& profile = *manager.profiles.front();
            ASSERT_EQ(Reached(profile), Position(2, 2));
            ASSERT_EQ(profile.hasSavedGame, 0);
            c.save(manager, profile);

            const auto stored = Stored();
            EXPECT_EQ(Reached(*stored), Position(5, 2));
            EXPECT_EQ(Selected(*stored), Position(5, 2));
            EXPECT_EQ(SavedGame(*stored), std::make_tuple(1, 5, 2, 3, 4200));
            EXPECT_FALSE(stored->valuesPutRight) << "the exit rule is written as it was put right";
            ASSERT_FALSE(stored->bestResults.empty());
            EXPECT_EQ(std::make_tuple(stored->bestResults[0].stage, stored->bestResults[0].time),
                      std::make_tuple(5, 41.0f));
            ASSERT_FALSE(stored->lastResults.empty());
            EXPECT_EQ(std::make_tuple(stored->lastResults[0].stage, stored->lastResults[0].time),
                      std::make_tuple(5, 52.0f));
            // The run goes on where its installation lets it.
            EXPECT_LE(Reached(profile), Position(3, 0));
            EXPECT_LE(Selected(profile), Position(2, 2));
            EXPECT_EQ(profile.hasSavedGame != 0, c.runSavedGame);
        }

        // The levels back, the next start stands where the file said.
        InstallLevels();
        log.ClearFrameMessages();
        const LevelManager levels(&log, &files);
        ProfileManager next(UserData(), &log, &files, &config, nullptr, &levels);
        ASSERT_EQ(next.profiles.size(), 1u);
        const Profile& profile = *next.profiles.front();
        EXPECT_EQ(Reached(profile), Position(5, 2));
        EXPECT_EQ(Selected(profile), Position(5, 2));
        EXPECT_EQ(SavedGame(profile), std::make_tuple(1, 5, 2, 3, 4200));
        EXPECT_FALSE(Logged(LogMessageType::Warning, "is not installed"));
        float time = 0.0f;
        std::u16string holder;
        ASSERT_TRUE(next.GetLevelTime(5, 1, time, holder));
        EXPECT_EQ(time, 41.0f);
        ASSERT_TRUE(next.GetStageTime(4, time, holder));
        EXPECT_EQ(time, 700.0f);
    }
}

// Stage two's list holds three of its levels: the reached 1.7 is played as
// 1.2. Play that goes no further leaves the file at 1.7; completing the
// stage's last installed level genuinely reaches 2.0, which is written, and
// the run plays on from there like any other.
TEST_F(HeldProgressTest, PlayingFurtherThanTheFileHeldIsWrittenAndNothingLessEver)
{
    ContentKit::ProfileRecord record = FarRecord();
    record.reachedStage = record.selectedStage = record.savedStage = 1;
    record.reachedLevel = record.selectedLevel = record.savedLevel = 7;
    WriteFar(record);
    InstallLevels(-1, 3);
    const LevelManager levels(&log, &files);
    ProfileManager manager(UserData(), &log, &files, &config, nullptr, &levels);
    Profile& profile = *manager.profiles.front();
    ASSERT_EQ(Reached(profile), Position(1, 2));

    ASSERT_TRUE(profile.SetSavedGame(0, 2, 2, 100, 50.0f));
    EXPECT_EQ(SavedGame(*Stored()), std::make_tuple(1, 1, 7, 3, 4200)) << "a saved game of an earlier level";
    EXPECT_EQ(SavedGame(profile), std::make_tuple(1, 0, 2, 2, 100));
    profile.hasSavedGame = 0;
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(SavedGame(*Stored()), std::make_tuple(1, 1, 7, 3, 4200)) << "the run's own saved game dropped";

    // As a completed level moves the profile on, each step saved.
    profile.reachedStage = 2;
    ASSERT_TRUE(profile.Save());
    profile.reachedLevel = 0;
    ASSERT_TRUE(profile.Save());
    profile.selectedStage = 2;
    profile.selectedLevel = 0;
    ASSERT_TRUE(profile.SetSavedGame(2, 0, 4, 5000, 400.0f));
    auto stored = Stored();
    EXPECT_EQ(Reached(*stored), Position(2, 0));
    EXPECT_EQ(Selected(*stored), Position(2, 0));
    EXPECT_EQ(SavedGame(*stored), std::make_tuple(1, 2, 0, 4, 5000));

    // What was written since is what the run plays: an ordinary run now.
    profile.selectedStage = 0;
    profile.selectedLevel = 1;
    profile.hasSavedGame = 0;
    ASSERT_TRUE(profile.Save());
    stored = Stored();
    EXPECT_EQ(Reached(*stored), Position(2, 0));
    EXPECT_EQ(Selected(*stored), Position(0, 1));
    EXPECT_EQ(stored->hasSavedGame, 0);
}

// Saves that fail in a run with stages missing (the disk full): the run
// keeps playing the fitted positions, its own saved game among them, and
// the first save that goes through still writes what the file held.
TEST_F(HeldProgressTest, ASaveThatFailsLeavesTheRunOnItsFittedPositionsAndTheHeldOnesToBeWritten)
{
    WriteFar();
    InstallLevels(3);
    const LevelManager levels(&log, &files);
    ProfileManager manager(UserData(), &log, &files, &config, nullptr, &levels);
    Profile& profile = *manager.profiles.front();
    ASSERT_EQ(Reached(profile), Position(2, 2));
    const std::string before = ReadBytes(ProfileHost("mia.prf"));
    // More than the room left: 36 bytes a result.
    for (int32_t level = 0; level < 200; ++level)
        profile.lastResults.push_back(Corvalid::LevelResult{0, level, 60.0f, {}});

    const std::function<bool()> saves[] = {
        [&] {
            profile.settings.batSpeed = 0.5f;
            return profile.Save();
        },
        [&] { return profile.SetSavedGame(1, 1, 2, 300, 100.0f); },
    };
    for (const auto& save : saves) {
        {
            TestSupport::FullDisk full(4096);
            ASSERT_TRUE(full.set);
            EXPECT_FALSE(save());
        }
        EXPECT_FALSE(profile.saveError.empty());
        EXPECT_EQ(ReadBytes(ProfileHost("mia.prf")), before);
        EXPECT_EQ(Reached(profile), Position(2, 2));
        EXPECT_EQ(Selected(profile), Position(2, 2));
    }
    EXPECT_EQ(SavedGame(profile), std::make_tuple(1, 1, 1, 2, 300));

    // The disk has room again.
    ASSERT_TRUE(profile.Save());
    const auto stored = Stored();
    EXPECT_EQ(Reached(*stored), Position(5, 2));
    EXPECT_EQ(Selected(*stored), Position(5, 2));
    EXPECT_EQ(SavedGame(*stored), std::make_tuple(1, 5, 2, 3, 4200));
    EXPECT_EQ(stored->settings.batSpeed, 0.5f);
    EXPECT_EQ(Reached(profile), Position(2, 2));
    EXPECT_EQ(SavedGame(profile), std::make_tuple(1, 1, 1, 2, 300));
}

// Positions no installation can have are damage, not levels missing: they
// are put right for good, as before.
TEST_F(HeldProgressTest, PositionsNoInstallationCanHaveArePutRightForGood)
{
    struct Case {
        const char* what;
        Position reached, selected, saved;
        Position storedReached, storedSelected;
    };
    const Case cases[] = {
        {"negative", {-1, 2}, {0, -4}, {-2, 0}, {0, 2}, {0, 0}},
        {"beyond the largest lists",
         {LevelManager::MostCount + 1, 0},
         {0, LevelManager::MostCount},
         {0, 5000},
         {2, 0},
         {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentKit::ProfileRecord record = FarRecord();
        std::tie(record.reachedStage, record.reachedLevel) = c.reached;
        std::tie(record.selectedStage, record.selectedLevel) = c.selected;
        std::tie(record.savedStage, record.savedLevel) = c.saved;
        WriteFar(record);
        InstallLevels(3);
        const LevelManager levels(&log, &files);
        ProfileManager manager(UserData(), &log, &files, &config, nullptr, &levels);
        manager.SavePutRightProfiles();
        const auto stored = Stored();
        EXPECT_EQ(Reached(*stored), c.storedReached);
        EXPECT_EQ(Selected(*stored), c.storedSelected);
        EXPECT_EQ(stored->hasSavedGame, 0);
    }
}

// Another program with the whole installation (the screensaver, another
// copy of the game) changes the file meanwhile: its progress is kept, its
// choices are taken, and this run's saves never write the held positions
// back over them.
TEST_F(HeldProgressTest, WhatAnotherProgramWritesMeanwhileIsKept)
{
    WriteFar();
    InstallLevels(3);
    const LevelManager levels(&log, &files);
    ProfileManager manager(UserData(), &log, &files, &config, nullptr, &levels);
    Profile& profile = *manager.profiles.front();

    auto other = Stored();
    other->reachedStage = 6;
    other->reachedLevel = 0;
    other->hasSavedGame = 0;
    ASSERT_TRUE(other->Save());
    profile.settings.batSpeed = 0.5f;
    ASSERT_TRUE(profile.Save());
    auto stored = Stored();
    EXPECT_EQ(Reached(*stored), Position(6, 0));
    EXPECT_EQ(Selected(*stored), Position(5, 2));
    EXPECT_EQ(stored->hasSavedGame, 0);
    EXPECT_EQ(Reached(profile), Position(2, 2));

    profile.settings.batSpeed = 0.25f;
    ASSERT_TRUE(profile.SetSavedGame(0, 1, 2, 10, 20.0f));
    stored = Stored();
    EXPECT_EQ(Reached(*stored), Position(6, 0));
    EXPECT_EQ(SavedGame(*stored), std::make_tuple(1, 0, 1, 2, 10)) << "none is further than none";
}

} // namespace
