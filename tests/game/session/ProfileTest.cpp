#include "game/session/Profile.h"

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "game/session/LevelManager.h"
#include "platform/folders/Folders.h"
#include "tests/game/session/AppFixture.h"
#include "tests/platform/folders/FullDisk.h"
#include "tools/contentkit/writers/LevelListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <regex>
#include <tuple>
#include <utility>

using Corvalid::LevelResult;
using Corvalid::Profile;
using VantorEngine::LogMessageType;
namespace fs = std::filesystem;

namespace {

class ProfileTest : public AppTests::AppFixture {
protected:
    // A profile with every field away from its default, written by the kit.
    static ContentKit::ProfileRecord FullRecord(bool savedGame)
    {
        ContentKit::ProfileRecord record;
        record.name = u"Mar\u00edna";
        record.fullscreen = 0;
        record.soundVolume = 0.25f;
        record.musicVolume = 0.5f;
        record.batSpeed = 0.75f;
        record.aquariumIndex = 3;
        record.exitMode = 2;
        record.showCursor = 1;
        record.saverMusicVolume = 0.125f;
        record.difficulty = 2;
        record.gameOverSeen = 1;
        record.difficultyOfferPending = 0;
        record.reachedStage = 1;
        record.reachedLevel = 4;
        record.selectedStage = 1;
        record.selectedLevel = 2;
        record.lastResults = {{0, 0, 50.5f, {1, 2, 3, 4, 5, 6}}, {0, 1, 70.0f, {7, 8, 9, 10, 11, 12}}};
        record.bestResults = {{0, 0, 40.0f, {1, 2, 3, 4, 5, 6}}};
        record.gameCompleted = 1;
        record.totalTime = 1234.5f;
        record.hasSavedGame = savedGame;
        record.savedStage = 1;
        record.savedLevel = 3;
        record.savedLives = 4;
        record.savedScore = 98765;
        record.savedTime = 321.0f;
        record.showTips = 0;
        record.shownTips = 0x55;
        return record;
    }

    void WriteProfile(const std::string& fileName, const std::string& bytes)
    {
        WriteBytes(ProfileHost(fileName), bytes);
    }
    std::unique_ptr<Profile> Load(const std::string& fileName)
    {
        return std::make_unique<Profile>(&log, &files, fileName, UserData());
    }
};

TEST_F(ProfileTest, AKitWrittenProfileLoadsAndSavesBackByteForByte)
{
    for (bool savedGame : {false, true}) {
        SCOPED_TRACE(savedGame ? "with a saved game" : "without a saved game");
        const std::string bytes = ContentKit::WriteProfile(FullRecord(savedGame));
        WriteProfile("marina_1234567890.prf", bytes);
        auto profile = Load("marina_1234567890.prf");
        EXPECT_EQ(profile->name, u"Mar\u00edna");
        EXPECT_EQ(profile->settings.fullscreen, 0);
        EXPECT_FLOAT_EQ(profile->settings.batSpeed, 0.75f);
        EXPECT_EQ(profile->settings.exitMode, 2);
        EXPECT_FLOAT_EQ(profile->settings.saverMusicVolume, 0.125f);
        EXPECT_EQ(profile->difficulty, 2);
        EXPECT_EQ(profile->reachedLevel, 4);
        EXPECT_EQ(profile->selectedLevel, 2);
        ASSERT_EQ(profile->lastResults.size(), 2u);
        EXPECT_EQ(profile->lastResults[1].counters[5], 12u);
        ASSERT_EQ(profile->bestResults.size(), 1u);
        EXPECT_FLOAT_EQ(profile->bestResults[0].time, 40.0f);
        EXPECT_EQ(profile->hasSavedGame, savedGame ? 1 : 0);
        EXPECT_EQ(profile->savedScore, savedGame ? 98765 : 0);
        EXPECT_EQ(profile->shownTips, 0x55);
        EXPECT_EQ(profile->isNew, 0);

        ASSERT_TRUE(profile->Save());
        EXPECT_EQ(ReadBytes(ProfileHost("marina_1234567890.prf")), bytes);
    }
}

TEST_F(ProfileTest, ANewProfileGetsAFileNameFromItsLettersAndIsSavedAtOnce)
{
    struct Case {
        const char16_t* name;
        const char* pattern;
    };
    const Case cases[] = {
        {u" Anna Bel ", "annabel_[0-9]{8}\\.prf"},
        {u"Bob Smith", "bobsmith_[0-9]{7}\\.prf"},
        {u"1234 !?", "_[0-9]{15}\\.prf"},
        {u"Wilhelmina Octavia", "wilhelminaoctavia\\.prf"},
    };
    for (const Case& c : cases) {
        Profile profile(&log, &files, std::u16string(c.name), UserData());
        EXPECT_TRUE(std::regex_match(profile.fileName, std::regex(c.pattern))) << profile.fileName;
        EXPECT_EQ(profile.name, Profile::TrimName(c.name));
        EXPECT_EQ(profile.isNew, 1);
        EXPECT_TRUE(fs::is_regular_file(ProfileHost(profile.fileName)));
        EXPECT_EQ(profile.difficulty, 1);
        EXPECT_EQ(profile.difficultyOfferPending, 1);
        EXPECT_EQ(profile.showTips, 1);
    }
}

TEST_F(ProfileTest, WhenEveryOrdinaryNameIsTakenALongerRandomNameIsUsedAndNothingIsOverwritten)
{
    // A long name has no random part: all 1024 tries give this one name.
    const std::string other = ContentKit::WriteProfile(FullRecord(true));
    WriteProfile("wilhelminaoctavia.prf", other);
    Profile profile(&log, &files, u"Wilhelmina Octavia", UserData());
    EXPECT_TRUE(std::regex_match(profile.fileName, std::regex("wilhelminaoctavia_[0-9]{24}\\.prf")))
        << profile.fileName;
    EXPECT_EQ(ReadBytes(ProfileHost("wilhelminaoctavia.prf")), other);
    EXPECT_TRUE(fs::is_regular_file(ProfileHost(profile.fileName)));

    // Short names too: a folder full of the one name the generator repeats.
    VantorEngine::RandomSeed = 77;
    std::string repeated = "ann_";
    for (int i = 0; i < 12; ++i)
        repeated += static_cast<char>('0' + VantorEngine::RandomNext() % 10);
    VantorEngine::RandomSeed = 77;
    WriteProfile(repeated + ".prf", other);
    Profile second(&log, &files, u"Ann", UserData());
    EXPECT_NE(second.fileName, repeated + ".prf");
    EXPECT_EQ(ReadBytes(ProfileHost(repeated + ".prf")), other);
}

TEST_F(ProfileTest, ResultsKeepTheBestAndTheLatestPlayOfEachLevel)
{
    Profile profile(&log, &files, u"Tess", UserData());
    ASSERT_TRUE(profile.RecordLevelResult(0, 2, 60.0f, {10, 4, 30, 20, 2, 1}));
    ASSERT_TRUE(profile.RecordLevelResult(0, 2, 75.0f, {99, 6, 99, 18, 99, 2}));
    ASSERT_EQ(profile.bestResults.size(), 1u);
    const Corvalid::LevelResult& best = profile.bestResults[0];
    EXPECT_FLOAT_EQ(best.time, 60.0f);
    const uint32_t bestCounters[6] = {10, 6, 30, 20, 2, 2};
    EXPECT_TRUE(std::equal(std::begin(bestCounters), std::end(bestCounters), best.counters));
    const Corvalid::LevelResult& last = profile.lastResults[0];
    EXPECT_FLOAT_EQ(last.time, 75.0f);
    const uint32_t lastCounters[6] = {10, 6, 30, 18, 2, 2};
    EXPECT_TRUE(std::equal(std::begin(lastCounters), std::end(lastCounters), last.counters));

    ASSERT_TRUE(profile.RecordLevelResult(1, 0, 30.0f, {5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(profile.bestResults.size(), 2u);
    EXPECT_EQ(profile.lastResults.size(), 2u);
    EXPECT_FLOAT_EQ(profile.GetStageTime(0), 75.0f);
    EXPECT_EQ(profile.GetStageCounter0(0), 10u);
    EXPECT_EQ(profile.GetStageCounter1(1), 5u);

    auto loaded = Load(profile.fileName);
    ASSERT_EQ(loaded->lastResults.size(), 2u);
    EXPECT_FLOAT_EQ(loaded->bestResults[0].time, 60.0f);
}

TEST_F(ProfileTest, UnreadableFilesAreRefusedLoggedAndLeftOnDisk)
{
    ContentKit::ProfileRecord newer = FullRecord(false);
    newer.version = 119;
    ContentKit::ProfileRecord hugeCount = FullRecord(false);
    std::string hugeBytes = ContentKit::WriteProfile(hugeCount);
    // The first result count sits after the header, the name and the fixed fields.
    const size_t countAt = 13 + 1 + 2 * 7 + 32 + 4 + 2 + 16;
    hugeBytes[countAt + 3] = 0x10;
    std::string negativeBytes = ContentKit::WriteProfile(hugeCount);
    negativeBytes[countAt + 3] = static_cast<char>(0xFF);
    std::string truncated = ContentKit::WriteProfile(FullRecord(true));
    truncated.resize(truncated.size() - 3);
    truncated[0] = static_cast<char>(truncated.size());
    std::string otherMagic = ContentKit::WriteProfile(FullRecord(false));
    otherMagic.replace(4, 5, "CVXXX");

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"newer version", ContentKit::WriteProfile(newer), "format version, current is 118"},
        {"another magic", otherMagic, "file format"},
        {"count beyond the bytes left", hugeBytes, "Damaged \""},
        {"negative count", negativeBytes, "Damaged \""},
        {"cut short", truncated, "Failed to read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProfile("broken.prf", c.bytes);
        log.ClearFrameMessages();
        EXPECT_THROW(Load("broken.prf"), VantorEngine::Error);
        EXPECT_TRUE(Logged(LogMessageType::Error, c.message));
        // The file is named with the system's separators.
        EXPECT_TRUE(Logged(LogMessageType::Error, "\"" + ProfileHost("broken.prf") + "\""));
        EXPECT_EQ(ReadBytes(ProfileHost("broken.prf")), c.bytes);
    }
}

TEST_F(ProfileTest, AFailedSaveIsReportedLoggedAndLeavesThePreviousFile)
{
    Profile profile(&log, &files, u"Disk", UserData());
    const std::string before = ReadBytes(ProfileHost(profile.fileName));
    for (int i = 0; i < 200; ++i)
        profile.lastResults.push_back(Corvalid::LevelResult{0, i, 1.0f, {}});
    // The disk fills up: the bytes fail on their way out, after the file was
    // opened. Saved twice so: each failure is logged with the file and the
    // reason, and standard error hears of the file once.
    ::testing::internal::CaptureStderr();
    for (int attempt = 0; attempt < 2; ++attempt) {
        log.ClearFrameMessages();
        {
            TestSupport::FullDisk full(4096);
            ASSERT_TRUE(full.set);
            EXPECT_FALSE(profile.Save());
        }
        EXPECT_FALSE(profile.saveError.empty());
        EXPECT_TRUE(
            Logged(LogMessageType::Error, "Failed to save profile \"" + ProfileHost(profile.fileName) + "\": "));
        EXPECT_TRUE(Logged(LogMessageType::Error, "File too large"));
        EXPECT_EQ(ReadBytes(ProfileHost(profile.fileName)), before);
        EXPECT_FALSE(fs::exists(fs::symlink_status(ProfileHost(profile.fileName) + ".new")));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Test: Failed to save profile"), std::string::npos) << said;
    EXPECT_EQ(said.find("Failed to save"), said.rfind("Failed to save")) << "once: " << said;

    // The disk has room again: the next save goes through.
    EXPECT_TRUE(profile.Save());
    EXPECT_TRUE(profile.saveError.empty());
    EXPECT_EQ(Load(profile.fileName)->lastResults.size(), 200u);
}

// What is no file in a profile's place (a folder, a pipe) is said as such,
// never called damaged, and never opened: a pipe would stop the program for
// good. Found so when a profile is read, it is left out; found so at a save
// (made so while the program runs), it is not written over, said once a run
// whatever the number of saves, and a later save once the file is back
// writes it.
TEST_F(ProfileTest, WhatIsNoFileInAProfilesPlaceIsSaidAsSuchAndNeverWrittenOver)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> stands;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directories(path + "/kept"); },
         [](const std::string& path) { return fs::is_directory(path + "/kept"); }, "a folder stands in its place"},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(std::system(("mkfifo '" + path + "'").c_str()), 0); },
         [](const std::string& path) { return fs::is_fifo(fs::symlink_status(path)); }, "it is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.ClearFrameMessages();
        const std::string other = ProfileHost(std::string("other ") + c.what + ".prf");
        fs::create_directories(fs::path(other).parent_path());
        c.make(other);
        EXPECT_THROW(Load(std::string("other ") + c.what + ".prf"), VantorEngine::Error);
        EXPECT_TRUE(Logged(LogMessageType::Error, "Profile \"" + other + "\" is not readable (" + c.reason +
                                                      "); it is kept as it is and left out"));
        EXPECT_TRUE(c.stands(other));

        Profile profile(&log, &files, u"Ann", UserData());
        const std::string file = ProfileHost(profile.fileName);
        const std::string kept = file + ".kept";
        fs::rename(file, kept);
        c.make(file);
        log.ClearFrameMessages();
        profile.settings.batSpeed = 0.5f;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(profile.Save());
        EXPECT_FALSE(profile.Save());
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string line =
            "Profile \"" + file + "\" cannot be read (" + std::string(c.reason) + "): it is not written over";
        EXPECT_EQ(said, "Test: " + line + "\n");
        EXPECT_EQ(profile.saveError, line);
        ASSERT_EQ(log.FrameMessagesCopy().size(), 1u);
        EXPECT_EQ(log.FrameMessagesCopy()[0].type, LogMessageType::Error);
        EXPECT_TRUE(Logged(LogMessageType::Error, line));
        EXPECT_TRUE(c.stands(file));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".new")));

        // The file is back: the next save writes it, with the change.
        fs::remove_all(file);
        fs::rename(kept, file);
        EXPECT_TRUE(profile.Save()) << profile.saveError;
        EXPECT_FLOAT_EQ(Load(profile.fileName)->settings.batSpeed, 0.5f);
    }
}

TEST_F(ProfileTest, DeletingRemovesExactlyTheOneFile)
{
    Profile kept(&log, &files, u"Kept", UserData());
    Profile gone(&log, &files, u"Gone", UserData());
    EXPECT_TRUE(gone.DeleteFile());
    EXPECT_FALSE(fs::exists(ProfileHost(gone.fileName)));
    EXPECT_TRUE(fs::exists(ProfileHost(kept.fileName)));
    // Already gone counts as deleted.
    EXPECT_TRUE(gone.DeleteFile());

    // A folder or a link in the profile's place is not removed, nor what the link points to.
    fs::create_directories(ProfileHost("folder.prf/inside"));
    Profile folder(&log, &files, u"Folder", UserData());
    folder.fileName = "folder.prf";
    EXPECT_FALSE(folder.DeleteFile());
    EXPECT_TRUE(fs::exists(ProfileHost("folder.prf/inside")));

    fs::create_symlink(ProfileHost(kept.fileName), ProfileHost("link.prf"));
    folder.fileName = "link.prf";
    EXPECT_FALSE(folder.DeleteFile());
    EXPECT_TRUE(fs::exists(ProfileHost(kept.fileName)));

    for (const char* outside : {"..\\profiles.pmf", "../x.prf", "", ".."}) {
        folder.fileName = outside;
        EXPECT_FALSE(folder.DeleteFile()) << outside;
    }
    EXPECT_TRUE(fs::exists(ProfileHost(kept.fileName)));
}

// The game and the screensaver (or two copies of the game) each hold the
// profile as they read it and save it at their own times.
TEST_F(ProfileTest, TwoProgramsSavingOneProfileKeepEachOthersChangesAndProgressNeverGoesBack)
{
    ContentKit::ProfileRecord record = FullRecord(false);
    record.reachedStage = 1;
    record.reachedLevel = 4;
    record.bestResults = {{0, 0, 40.0f, {1, 2, 3, 4, 5, 6}}};
    record.lastResults = {{0, 0, 50.5f, {1, 2, 3, 4, 5, 6}}};
    WriteProfile("marina.prf", ContentKit::WriteProfile(record));
    auto game = Load("marina.prf");
    auto saver = Load("marina.prf");

    // The game plays on: further, a better time, a new level, a saved game.
    game->reachedStage = 2;
    game->reachedLevel = 1;
    game->difficulty = 0;
    game->totalTime += 100.0f;
    game->shownTips |= 0x100;
    const uint32_t counters[6] = {1, 9, 3, 4, 5, 6};
    ASSERT_TRUE(game->RecordLevelResult(0, 0, 30.0f, counters));
    ASSERT_TRUE(game->RecordLevelResult(0, 1, 70.0f, counters));
    ASSERT_TRUE(game->SetSavedGame(2, 1, 3, 5000, 400.0f));
    // The saver, still holding what it read, changes its own settings and an
    // older play of its own.
    saver->settings.exitMode = 4;
    saver->settings.aquariumIndex = 1;
    saver->totalTime += 20.0f;
    saver->reachedStage = 1;
    saver->reachedLevel = 5;
    const uint32_t slower[6] = {1, 1, 3, 4, 5, 7};
    saver->UpdateBestResult(0, 0, 45.0f, slower);
    ASSERT_TRUE(saver->Save());

    const auto next = Load("marina.prf");
    EXPECT_EQ(next->settings.exitMode, 4);
    EXPECT_EQ(next->settings.aquariumIndex, 1);
    EXPECT_EQ(next->difficulty, 0) << "the game's change stays";
    EXPECT_EQ(std::make_pair(next->reachedStage, next->reachedLevel), std::make_pair(2, 1))
        << "the furthest of the two";
    EXPECT_FLOAT_EQ(next->totalTime, record.totalTime + 120.0f) << "the play time of both";
    EXPECT_EQ(next->shownTips, record.shownTips | 0x100);
    ASSERT_TRUE(next->hasSavedGame);
    EXPECT_EQ(std::make_tuple(next->savedStage, next->savedLevel, next->savedScore), std::make_tuple(2, 1, 5000));
    ASSERT_EQ(next->bestResults.size(), 2u);
    EXPECT_FLOAT_EQ(next->bestResults[0].time, 30.0f);
    EXPECT_EQ(next->bestResults[0].counters[LevelResult::TreasuresCollected], 9u);
    EXPECT_EQ(next->bestResults[0].counters[LevelResult::JewelsCaught], 7u);
    ASSERT_EQ(next->lastResults.size(), 2u);
    EXPECT_FLOAT_EQ(next->lastResults[0].time, 30.0f);

    // Of a field both changed, the last save wins; the game goes on from the
    // file as it is now.
    game->settings.exitMode = 1;
    ASSERT_TRUE(game->Save());
    EXPECT_EQ(Load("marina.prf")->settings.exitMode, 1);
    EXPECT_EQ(Load("marina.prf")->settings.aquariumIndex, 1);
    EXPECT_EQ(game->settings.aquariumIndex, 1);
}

// Each stored field changed alone by one program comes through the other's
// save of something else: the file then holds what one program making both
// changes would have written.
TEST_F(ProfileTest, AFieldChangedOnlyByAnotherProgramSurvivesASaveOfAnUnrelatedChange)
{
    ContentKit::ProfileRecord record = FullRecord(true);
    record.gameCompleted = 0;
    const std::string bytes = ContentKit::WriteProfile(record);
    struct Case {
        const char* field;
        void (*change)(Profile&);
    };
    const Case cases[] = {
        {"name", [](Profile& p) { p.name = u"Coral"; }},
        {"fullscreen", [](Profile& p) { p.settings.fullscreen = 1; }},
        {"sound volume", [](Profile& p) { p.settings.soundVolume = 0.5f; }},
        {"music volume", [](Profile& p) { p.settings.musicVolume = 0.75f; }},
        {"bat speed", [](Profile& p) { p.settings.batSpeed = 0.25f; }},
        {"screensaver aquarium", [](Profile& p) { p.settings.aquariumIndex = 4; }},
        {"screensaver exit rule", [](Profile& p) { p.settings.exitMode = 3; }},
        {"screensaver cursor", [](Profile& p) { p.settings.showCursor = 0; }},
        {"screensaver music volume", [](Profile& p) { p.settings.saverMusicVolume = 1.0f; }},
        {"game over seen", [](Profile& p) { p.gameOverSeen = 0; }},
        {"difficulty offer", [](Profile& p) { p.difficultyOfferPending = 1; }},
        {"reached position", [](Profile& p) { p.reachedLevel = 5; }},
        {"selected position", [](Profile& p) { p.selectedStage = 0; }},
        {"latest result",
         [](Profile& p) {
             const uint32_t counters[6] = {1, 2, 3, 4, 5, 6};
             p.UpdateLastResult(0, 1, 65.0f, counters);
         }},
        {"latest result of a new level",
         [](Profile& p) {
             const uint32_t counters[6] = {1, 1, 1, 1, 1, 1};
             p.UpdateLastResult(1, 0, 80.0f, counters);
         }},
        {"best result",
         [](Profile& p) {
             const uint32_t counters[6] = {1, 2, 3, 4, 5, 6};
             p.UpdateBestResult(0, 0, 35.0f, counters);
         }},
        {"play time", [](Profile& p) { p.totalTime += 10.0f; }},
        {"completion", [](Profile& p) { p.gameCompleted = 1; }},
        {"saved game",
         [](Profile& p) {
             p.savedLives = 2;
             p.savedScore = 99000;
         }},
        {"saved game dropped", [](Profile& p) { p.hasSavedGame = 0; }},
        {"tips on", [](Profile& p) { p.showTips = 1; }},
        {"tips shown", [](Profile& p) { p.shownTips |= 0x200; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        WriteProfile("marina.prf", bytes);
        auto changer = Load("marina.prf");
        auto other = Load("marina.prf");
        auto both = Load("marina.prf");
        c.change(*changer);
        ASSERT_TRUE(changer->Save());
        other->difficulty = 0;
        ASSERT_TRUE(other->Save());

        c.change(*both);
        both->difficulty = 0;
        both->fileName = "both.prf";
        ASSERT_TRUE(both->Save());
        EXPECT_EQ(ReadBytes(ProfileHost("marina.prf")), ReadBytes(ProfileHost("both.prf")));
        ASSERT_TRUE(both->DeleteFile());
    }
}

TEST_F(ProfileTest, PositionsBeyondTheInstalledLevelsAreClampedAndASavedGameThereIsDropped)
{
    ContentKit::LevelListStage stage;
    stage.fieldFile = "f.fld";
    stage.environmentName = "reef";
    stage.levels.resize(3, ContentKit::LevelListLevel{"", "p.ptf", "l.lgt", 0, 0, 60.0f});
    WriteInstalled("data/levels/stages.ini", ContentKit::WriteStageCount(2));
    WriteInstalled("data/levels/stage0/levels.ini", ContentKit::WriteStageLevels(stage));
    stage.levels.resize(2, ContentKit::LevelListLevel{"", "p.ptf", "l.lgt", 0, 0, 60.0f});
    WriteInstalled("data/levels/stage1/levels.ini", ContentKit::WriteStageLevels(stage));
    Corvalid::LevelManager levels(&log, &files);

    Profile profile(&log, &files, u"Far", UserData());
    profile.reachedStage = 5;
    profile.reachedLevel = 9;
    profile.selectedStage = 0;
    profile.selectedLevel = 7;
    profile.hasSavedGame = 1;
    profile.savedStage = 1;
    profile.savedLevel = 2;
    log.ClearFrameMessages();
    EXPECT_TRUE(profile.FitToLevels(levels));
    // Each position put right is said once, as every other mend of the profile.
    std::vector<std::string> warnings;
    for (const auto& message : log.FrameMessagesCopy())
        if (message.type == LogMessageType::Warning)
            warnings.push_back(message.text.substr(message.text.find("\": ") + 3,
                                                   message.text.find('!') - message.text.find("\": ") - 3));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "the reached level 5.9 is not installed, 1.1 is used",
                            "the selected level 0.7 is not installed, 0.2 is used",
                            "the saved game's level 1.2 is not installed, saved game dropped",
                        }));
    EXPECT_EQ(profile.reachedStage, 1);
    EXPECT_EQ(profile.reachedLevel, 1);
    EXPECT_EQ(profile.selectedStage, 0);
    EXPECT_EQ(profile.selectedLevel, 2);
    EXPECT_EQ(profile.hasSavedGame, 0);

    profile.hasSavedGame = 1;
    profile.savedLevel = 1;
    profile.selectedStage = -1;
    EXPECT_TRUE(profile.FitToLevels(levels));
    EXPECT_EQ(profile.selectedStage, 0);
    EXPECT_EQ(profile.hasSavedGame, 1);
    EXPECT_FALSE(profile.FitToLevels(levels));

    // The finish after the last stage is a position of its own; past it is not.
    profile.reachedStage = 2;
    profile.reachedLevel = 0;
    profile.selectedStage = 2;
    profile.selectedLevel = 0;
    EXPECT_FALSE(profile.FitToLevels(levels));
    EXPECT_EQ(profile.reachedStage, 2);
    EXPECT_EQ(profile.selectedStage, 2);
    profile.reachedLevel = 1;
    EXPECT_TRUE(profile.FitToLevels(levels));
    EXPECT_EQ(profile.reachedStage, 1);
    EXPECT_EQ(profile.reachedLevel, 1);
}

} // namespace

namespace {

// Numbers in a profile that no play can make are put right where the file is
// read, each with one warning (saving, which reads the file again, repeats
// none): they never reach play or the next save. Volumes take the game's
// own defaults; a screensaver exit rule beyond the five, which no input would
// end, takes the default rule (Escape).
TEST_F(ProfileTest, NumbersOutsideTheirRangeAreDefaultedOrClampedWhenLoaded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ContentKit::ProfileRecord record = FullRecord(true);
    record.soundVolume = nan;
    record.musicVolume = 3.0f;
    record.batSpeed = nan;
    record.saverMusicVolume = -inf;
    record.aquariumIndex = 77;
    record.exitMode = -1;
    record.difficulty = 9;
    record.totalTime = inf;
    record.savedLives = -5;
    record.savedScore = -10;
    record.savedTime = nan;
    WriteProfile("bad.prf", ContentKit::WriteProfile(record));
    auto profile = Load("bad.prf");
    EXPECT_FLOAT_EQ(profile->settings.soundVolume, 0.9f);
    EXPECT_FLOAT_EQ(profile->settings.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(profile->settings.batSpeed, Profile::DefaultBatSpeed);
    EXPECT_FLOAT_EQ(profile->settings.saverMusicVolume, 0.225f);
    EXPECT_EQ(profile->settings.aquariumIndex, 4);
    EXPECT_EQ(profile->settings.exitMode, 2);
    EXPECT_EQ(profile->difficulty, 2);
    EXPECT_FLOAT_EQ(profile->totalTime, 0.0f);
    EXPECT_EQ(profile->savedLives, 1);
    EXPECT_EQ(profile->savedScore, 0);
    EXPECT_FLOAT_EQ(profile->savedTime, 0.0f);
    const auto warnings = [this] {
        size_t count = 0;
        for (const auto& message : log.FrameMessagesCopy())
            count += message.type == LogMessageType::Warning ? 1 : 0;
        return count;
    };
    EXPECT_EQ(warnings(), 11u);

    // What is saved back is what was put right.
    ASSERT_TRUE(profile->Save());
    EXPECT_EQ(warnings(), 11u);
    auto again = Load("bad.prf");
    EXPECT_FLOAT_EQ(again->settings.batSpeed, Profile::DefaultBatSpeed);
    EXPECT_EQ(again->settings.exitMode, 2);
    EXPECT_EQ(again->savedLives, 1);
}

// A time no level can take (not finite, negative, zero, below the shortest
// level) is never recorded: such a best time would show as 0:00 and could
// never be beaten. Read from the file, a latest result with such a time is
// dropped; a best result keeps its counters (what the game's completion
// counts) with the longest time, which any play beats. Each once logged.
TEST_F(ProfileTest, ResultsWithATimeNoLevelCanTakeAreNeverRecordedAndBestOnesKeepTheirCounters)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float longest = Corvalid::LevelResult::LongestTime;
    ContentKit::ProfileRecord record = FullRecord(false);
    record.bestResults = {{0, 0, nan, {7, 6, 5, 4, 3, 2}},
                          {0, 1, -3.0f, {1, 1, 0, 0, 0, 0}},
                          {0, 2, 0.0f, {}},
                          {0, 3, 0.5f, {}},
                          {0, 4, 41.0f, {9, 9, 9, 9, 9, 9}}};
    record.lastResults = {{0, 0, std::numeric_limits<float>::infinity(), {}}, {0, 4, 41.0f, {}}};
    WriteProfile("times.prf", ContentKit::WriteProfile(record));
    auto profile = Load("times.prf");
    const float times[] = {longest, longest, longest, longest, 41.0f};
    ASSERT_EQ(profile->bestResults.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(profile->bestResults[i].level, int32_t(i));
        EXPECT_FLOAT_EQ(profile->bestResults[i].time, times[i]) << i;
    }
    EXPECT_EQ(profile->bestResults[0].counters[0], 7u);
    EXPECT_EQ(profile->bestResults[0].counters[5], 2u);
    EXPECT_EQ(profile->bestResults[1].counters[1], 1u);
    ASSERT_EQ(profile->lastResults.size(), 1u);
    EXPECT_FLOAT_EQ(profile->GetStageTime(0), 41.0f);
    const auto warned = [this](const std::string& text) {
        size_t count = 0;
        for (const auto& message : log.FrameMessagesCopy())
            count += message.type == LogMessageType::Warning && message.text.find(text) != std::string::npos;
        return count;
    };
    EXPECT_EQ(warned("the best result of level 0.0 has the time nan, which no level can take; its counters are kept"),
              1u);
    EXPECT_EQ(warned("; its counters are kept with the time 360000.00"), 4u);
    EXPECT_EQ(warned("the latest result of level 0.0 has the time inf, which no level can take; it is dropped"), 1u);

    for (float time : {0.0f, 0.25f, -1.0f, nan}) {
        EXPECT_FALSE(profile->RecordLevelResult(0, 5, time, {1, 1, 1, 1, 1, 1})) << time;
        EXPECT_EQ(profile->bestResults.size(), 5u) << time;
        EXPECT_EQ(profile->lastResults.size(), 1u) << time;
    }
    // Any play beats the kept record's time; the saves logged nothing again.
    EXPECT_TRUE(profile->RecordLevelResult(0, 0, 70.0f, {7, 7, 5, 5, 3, 3}));
    EXPECT_FLOAT_EQ(profile->bestResults[0].time, 70.0f);
    EXPECT_EQ(profile->bestResults[0].counters[1], 7u);
    EXPECT_EQ(warned("which no level can take"), 5u);
    EXPECT_TRUE(profile->RecordLevelResult(0, 5, Corvalid::LevelResult::ShortestTime, {1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(profile->bestResults.size(), 6u);
}

} // namespace
