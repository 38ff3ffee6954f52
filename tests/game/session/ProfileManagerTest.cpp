#include "game/session/ProfileManager.h"

#include "game/session/LevelManager.h"
#include "game/session/VolumeControl.h"
#include "tests/game/session/AppFixture.h"
#include "tests/platform/folders/FullDisk.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <cstdlib>
#include <functional>
#include <limits>

using Corvalid::Profile;
using Corvalid::ProfileManager;
using VantorEngine::LogMessageType;
namespace fs = std::filesystem;

namespace {

class FakeVolumes : public Corvalid::VolumeControl {
public:
    float GetSoundVolume() const override { return sound; }
    float GetMusicVolume() const override { return music; }
    void SetSoundVolume(float volume) override { sound = volume; }
    void SetMusicVolume(float volume) override { music = volume; }
    float sound = 0.5f;
    float music = 0.5f;
};

class ProfileManagerTest : public AppTests::AppFixture {
protected:
    std::unique_ptr<ProfileManager> Open()
    {
        return std::make_unique<ProfileManager>(UserData(), &log, &files, &config, &volumes);
    }
    void WriteProfile(const std::string& fileName, const std::u16string& name)
    {
        ContentKit::ProfileRecord record;
        record.name = name;
        WriteBytes(ProfileHost(fileName), ContentKit::WriteProfile(record));
    }
    static std::vector<std::u16string> Names(const ProfileManager& manager)
    {
        std::vector<std::u16string> names;
        for (const auto& profile : manager.profiles)
            names.push_back(profile->name);
        return names;
    }
    // The active name the list file holds, read from its bytes: after the
    // 13-byte header, a count of units (its closing zero included) and the
    // units, low byte first.
    std::u16string ListedActiveName() const
    {
        const std::string bytes = ReadBytes(ListHost());
        if (bytes.size() < 14)
            return u"(no list)";
        std::u16string name;
        for (size_t i = 0; i + 1 < static_cast<uint8_t>(bytes[13]); ++i)
            name += static_cast<char16_t>(static_cast<uint8_t>(bytes[14 + 2 * i]) |
                                          static_cast<uint8_t>(bytes[15 + 2 * i]) << 8);
        return name;
    }
    // The active name as the list file on disk holds it, read back through a fresh manager.
    std::u16string StoredActiveName()
    {
        auto reader = Open();
        return reader->activeProfile ? reader->activeProfile->name : std::u16string();
    }

    FakeVolumes volumes;
};

TEST_F(ProfileManagerTest, LoadsSortedProfilesAndTheActiveOneSkippingUnreadableFiles)
{
    WriteProfile("zed.prf", u"zed");
    WriteProfile("anna.prf", u"Anna");
    WriteProfile("bob.prf", u"bob");
    WriteBytes(ProfileHost("broken.prf"), "not a profile");
    ContentKit::ProfileListRecord list;
    list.activeName = u"BOB";
    list.levelTimes = {{0, 1, 42.5f, u"Anna"}};
    list.stageTimes = {{2, 0, 300.0f, u"zed"}};
    WriteBytes(ListHost(), ContentKit::WriteProfileList(list));

    auto manager = Open();
    EXPECT_EQ(Names(*manager), (std::vector<std::u16string>{u"Anna", u"bob", u"zed"}));
    ASSERT_NE(manager->activeProfile, nullptr);
    EXPECT_EQ(manager->activeProfile->name, u"bob");
    float time = 0;
    std::u16string holder;
    ASSERT_TRUE(manager->GetLevelTime(0, 1, time, holder));
    EXPECT_FLOAT_EQ(time, 42.5f);
    EXPECT_EQ(holder, u"Anna");
    ASSERT_TRUE(manager->GetStageTime(2, time, holder));
    EXPECT_EQ(holder, u"zed");
    EXPECT_FALSE(manager->GetStageTime(1, time, holder));
    EXPECT_EQ(ReadBytes(ProfileHost("broken.prf")), "not a profile");
}

TEST_F(ProfileManagerTest, WithoutAListFileOrItsActiveProfileTheFirstProfileBecomesActive)
{
    WriteProfile("b.prf", u"Bea");
    WriteProfile("a.prf", u"Al");
    {
        auto manager = Open();
        ASSERT_NE(manager->activeProfile, nullptr);
        EXPECT_EQ(manager->activeProfile->name, u"Al");
    }
    EXPECT_TRUE(fs::is_regular_file(ListHost()));
    EXPECT_EQ(StoredActiveName(), u"Al");

    // A list naming no profile (damaged, or the profile's file went): the
    // switch to the first profile is said once and written, so the next start
    // has nothing to say.
    ContentKit::ProfileListRecord list;
    list.activeName = u"Gone";
    WriteBytes(ListHost(), ContentKit::WriteProfileList(list));
    log.ClearFrameMessages();
    EXPECT_EQ(Open()->activeProfile->name, u"Al");
    size_t said = 0;
    for (const VantorEngine::LogMessage& message : log.FrameMessagesCopy())
        said += message.text.find("\"Gone\" is not among the profiles; \"Al\" is made active") != std::string::npos;
    EXPECT_EQ(said, 1u);
    // The list is named with the system's separators, as the user finds it.
    EXPECT_TRUE(Logged(LogMessageType::Warning, "Profile list \"" + ListHost() + "\": the active profile \"Gone\""));
    log.ClearFrameMessages();
    EXPECT_EQ(Open()->activeProfile->name, u"Al");
    EXPECT_FALSE(Logged(LogMessageType::Warning, "not among the profiles"));
}

TEST_F(ProfileManagerTest, AnUnreadableListIsKeptAsideUnderANameThatSaysWhy)
{
    ContentKit::ProfileListRecord newer;
    newer.version = 107;
    newer.activeName = u"From the future";
    ContentKit::ProfileListRecord counted;
    counted.levelTimes = {{0, 0, 1.0f, u"x"}};
    std::string hugeCount = ContentKit::WriteProfileList(counted);
    hugeCount[13 + 3 + 3] = 0x7F; // the level count's high byte, after an empty active name

    struct Case {
        const char* what;
        std::string bytes;
        const char* asideName;
    };
    const Case cases[] = {
        {"newer version", ContentKit::WriteProfileList(newer), "profiles.pmf.newer"},
        {"damaged", "garbage that is no profile list", "profiles.pmf.damaged"},
        {"count beyond the bytes left", hugeCount, "profiles.pmf.damaged.2"},
    };
    WriteProfile("al.prf", u"Al");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(ListHost(), c.bytes);
        auto manager = Open();
        EXPECT_EQ(ReadBytes(UsersDataHost(c.asideName)), c.bytes);
        // Named as the user finds it on disk.
        EXPECT_TRUE(Logged(LogMessageType::Warning, UsersDataHost(c.asideName)));
        if (std::string(c.what) == "count beyond the bytes left") {
            EXPECT_TRUE(Logged(LogMessageType::Error, "Damaged \"" + ListHost() + "\" file")) << c.what;
        }
        // A fresh list is written in its place.
        EXPECT_NE(ReadBytes(ListHost()), c.bytes);
        EXPECT_EQ(StoredActiveName(), u"Al");
    }
}

// A list kept as a link (into a synced folder, say), found damaged or from a
// newer program: the file the link leads to is kept aside in its own folder,
// under the first free name (a link there that leads nowhere counts as
// taken), and the link stays, leading to the fresh list.
TEST_F(ProfileManagerTest, AListKeptAsALinkStaysALinkAndTheFileItLeadsToIsKeptAside)
{
    ContentKit::ProfileListRecord newer;
    newer.version = 107;
    const struct {
        const char* what;
        std::string bytes;
        const char* asideName;
    } cases[] = {
        {"damaged", "garbage that is no profile list", "list.pmf.damaged.2"},
        {"newer version", ContentKit::WriteProfileList(newer), "list.pmf.newer"},
    };
    WriteProfile("al.prf", u"Al");
    fs::create_directories(temp.Path() + "/synced");
    const std::string synced = fs::canonical(temp.Path() + "/synced").string();
    fs::create_symlink(synced + "/nowhere", synced + "/list.pmf.damaged");
    fs::create_directories(UsersDataHost());
    fs::create_symlink("../../../../synced/list.pmf", ListHost());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(synced + "/list.pmf", c.bytes);
        auto manager = Open();
        EXPECT_EQ(ReadBytes(synced + "/" + c.asideName), c.bytes);
        EXPECT_TRUE(Logged(LogMessageType::Warning, "\"" + synced + "/" + c.asideName + "\""));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(ListHost())));
        EXPECT_EQ(fs::read_symlink(ListHost()), "../../../../synced/list.pmf");
        EXPECT_EQ(StoredActiveName(), u"Al");
        EXPECT_EQ(ReadBytes(synced + "/list.pmf"), ReadBytes(ListHost()));
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(synced + "/list.pmf.damaged")));
    for (const char* kind : {"damaged", "newer"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(UsersDataHost("profiles.pmf." + std::string(kind)))));
}

TEST_F(ProfileManagerTest, AListThatCannotBeMovedAsideIsNeverOverwritten)
{
    ContentKit::ProfileListRecord newer;
    newer.version = 200;
    const std::string bytes = ContentKit::WriteProfileList(newer);
    WriteBytes(ListHost(), bytes);
    // Every name it could be kept under is taken.
    WriteBytes(UsersDataHost("profiles.pmf.newer"), "");
    for (int number = 2; number < 1000; ++number)
        WriteBytes(UsersDataHost("profiles.pmf.newer." + std::to_string(number)), "");
    WriteProfile("al.prf", u"Al");

    auto manager = Open();
    EXPECT_TRUE(manager->listFileBlocked);
    EXPECT_FALSE(manager->Save());
    EXPECT_NE(manager->saveError.find(ListHost()), std::string::npos) << manager->saveError;
    EXPECT_TRUE(manager->RecordLevelTime(0, 0, 10.0f, u"Al"));
    EXPECT_EQ(ReadBytes(ListHost()), bytes);
    EXPECT_TRUE(Logged(LogMessageType::Error, "nor moved aside"));
    EXPECT_TRUE(Logged(LogMessageType::Error, ListHost()));
}

TEST_F(ProfileManagerTest, BestTimesAreSetOnlyByAStrictlyLowerTime)
{
    auto manager = Open();
    struct Step {
        float time;
        const char16_t* holder;
        bool improved;
        float storedTime;
        const char16_t* storedHolder;
    };
    const Step steps[] = {
        {50.0f, u"Ann", true, 50.0f, u"Ann"},
        {50.0f, u"Bob", false, 50.0f, u"Ann"},
        {60.0f, u"Bob", false, 50.0f, u"Ann"},
        {49.5f, u"Bob", true, 49.5f, u"Bob"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(manager->RecordLevelTime(1, 2, step.time, step.holder), step.improved);
        EXPECT_EQ(manager->RecordStageTime(1, step.time, step.holder), step.improved);
        // What is on disk is what the next start reads.
        auto reader = Open();
        float time = 0;
        std::u16string holder;
        ASSERT_TRUE(reader->GetLevelTime(1, 2, time, holder));
        EXPECT_FLOAT_EQ(time, step.storedTime);
        EXPECT_EQ(holder, step.storedHolder);
        ASSERT_TRUE(reader->GetStageTime(1, time, holder));
        EXPECT_EQ(holder, step.storedHolder);
    }
}

TEST_F(ProfileManagerTest, TwoProgramsRecordingTimesKeepEachOthersRecords)
{
    auto game = Open();
    auto saver = Open();
    EXPECT_TRUE(game->RecordLevelTime(0, 0, 50.0f, u"Game"));
    // The second program re-reads the list before it changes it.
    EXPECT_TRUE(saver->RecordLevelTime(0, 1, 30.0f, u"Saver"));
    EXPECT_FALSE(saver->RecordLevelTime(0, 0, 60.0f, u"Saver"));
    EXPECT_TRUE(game->Save());

    auto reader = Open();
    float time = 0;
    std::u16string holder;
    ASSERT_TRUE(reader->GetLevelTime(0, 0, time, holder));
    EXPECT_EQ(holder, u"Game");
    ASSERT_TRUE(reader->GetLevelTime(0, 1, time, holder));
    EXPECT_EQ(holder, u"Saver");
}

TEST_F(ProfileManagerTest, DeletingMovesTheActiveProfileAndKeepsAProfileWhoseFileStays)
{
    auto manager = Open();
    Profile* ann = manager->SelectOrCreate(u"Ann");
    manager->SelectOrCreate(u"Bob");
    Profile* cid = manager->SelectOrCreate(u"Cid");
    manager->activeProfile = ann;
    ASSERT_TRUE(manager->Save());

    const std::string annFile = ann->fileName;
    EXPECT_TRUE(manager->Delete(u"ann"));
    EXPECT_FALSE(fs::exists(ProfileHost(annFile)));
    ASSERT_NE(manager->activeProfile, nullptr);
    EXPECT_EQ(manager->activeProfile->name, u"Bob");
    EXPECT_EQ(StoredActiveName(), u"Bob");

    // A file that cannot be removed keeps its profile.
    const std::string cidFile = cid->fileName;
    fs::remove(ProfileHost(cidFile));
    fs::create_directories(ProfileHost(cidFile + "/stuck"));
    EXPECT_FALSE(manager->Delete(u"Cid"));
    EXPECT_EQ(Names(*manager), (std::vector<std::u16string>{u"Bob", u"Cid"}));
    fs::remove_all(ProfileHost(cidFile));

    EXPECT_TRUE(manager->Delete(u"Cid"));
    EXPECT_TRUE(manager->Delete(u"Bob"));
    EXPECT_EQ(manager->activeProfile, nullptr);
    EXPECT_FALSE(manager->Delete(u"Nobody"));
    // No active profile: the list stores the empty wide string (count 1, one zero unit).
    const std::string stored = ReadBytes(ListHost());
    ASSERT_GE(stored.size(), 16u);
    EXPECT_EQ(stored.substr(13, 3), std::string("\x01\x00\x00", 3));
}

TEST_F(ProfileManagerTest, RenamingToATakenNameOrTheSameNameDoesNothing)
{
    auto manager = Open();
    manager->SelectOrCreate(u"Ann");
    Profile* bob = manager->SelectOrCreate(u"Bob");
    const std::string bobFile = bob->fileName;

    manager->Rename(u"ANN", u"Bob");
    manager->Rename(u"BOB", u"Bob");
    EXPECT_EQ(Names(*manager), (std::vector<std::u16string>{u"Ann", u"Bob"}));

    manager->Rename(u"  Aaron ", u"bob");
    EXPECT_EQ(Names(*manager), (std::vector<std::u16string>{u"Aaron", u"Ann"}));
    EXPECT_EQ(bob->fileName, bobFile);
    EXPECT_EQ(Names(*Open()), (std::vector<std::u16string>{u"Aaron", u"Ann"}));
}

TEST_F(ProfileManagerTest, FindByNameIgnoresCaseAndTakesTheFirstInSortedOrder)
{
    WriteProfile("b.prf", u"Eve");
    WriteProfile("a.prf", u"EVE");
    auto manager = Open();
    ASSERT_NE(manager->FindByName(u"eve"), nullptr);
    EXPECT_EQ(manager->FindByName(u"eve"), manager->profiles.front().get());
    EXPECT_EQ(manager->SelectOrCreate(u"eVe"), manager->profiles.front().get());
    EXPECT_EQ(manager->FindByName(u"Adam"), nullptr);
    EXPECT_FALSE(manager->AnyGameCompleted());
    manager->profiles.back()->gameCompleted = 1;
    EXPECT_TRUE(manager->AnyGameCompleted());
}

TEST_F(ProfileManagerTest, ANewProfileTakesTheCurrentSettingsAndApplyingPutsThemBack)
{
    config.SetValue("v_fullscreen", "0");
    config.SetValue("c_bat_speed", "1.5");
    config.SetValue("ss_aquarium_index", "2");
    config.SetValue("ss_exit_mode", "3");
    config.SetValue("ss_show_cursor", "1");
    config.SetValue("ss_music_volume", "0.25");
    volumes.sound = 0.75f;
    volumes.music = 0.125f;

    auto manager = Open();
    Profile* profile = manager->SelectOrCreate(u"Set");
    const Corvalid::ProfileSettings& settings = profile->settings;
    EXPECT_EQ(settings.fullscreen, 0);
    EXPECT_FLOAT_EQ(settings.batSpeed, 1.5f);
    EXPECT_EQ(settings.aquariumIndex, 2);
    EXPECT_EQ(settings.exitMode, 3);
    EXPECT_EQ(settings.showCursor, 1);
    EXPECT_FLOAT_EQ(settings.saverMusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(settings.soundVolume, 0.75f);
    EXPECT_FLOAT_EQ(settings.musicVolume, 0.125f);

    // Another player's settings come back in; a change of full screen asks for a new video mode.
    manager->activeProfile = profile;
    profile->settings.fullscreen = 1;
    profile->settings.batSpeed = 2.0f;
    profile->settings.soundVolume = 0.5f;
    profile->settings.showCursor = 0;
    manager->ApplySettings();
    EXPECT_TRUE(config.GetBool("v_fullscreen"));
    EXPECT_FALSE(config.IsCommandIdle("g_update_video_mode"));
    EXPECT_EQ(config.GetValueString("c_bat_speed"), "2.000000");
    EXPECT_FALSE(config.GetBool("ss_show_cursor"));
    EXPECT_FLOAT_EQ(volumes.sound, 0.5f);
    EXPECT_TRUE(fs::exists(temp.File("config/Test.ini")));

    config.SetCommandIdle("g_update_video_mode", true);
    manager->ApplySettings();
    EXPECT_TRUE(config.IsCommandIdle("g_update_video_mode"));
}

// A profile whose file cannot be written lives in this run only: the list
// never names it as active, and keeps the name of the profile it named
// before; a new name that the profile's file could not take is not listed
// either. The list itself, with its best times, is written as always. Once
// the files can be written, the list follows again.
TEST_F(ProfileManagerTest, TheListNamesAsActiveOnlyAProfileAsItsFileWasWritten)
{
    const std::string profiles = UsersDataHost("profiles");
    const std::string elsewhere = temp.File("elsewhere");
    const bool root = std::system("test \"$(id -u)\" = 0") == 0;
    const struct {
        const char* what;
        bool asRoot;
        std::function<void()> refuse;
    } cases[] = {
        {"a file where the profiles folder belongs", false,
         [&] {
             fs::rename(profiles, elsewhere);
             WriteBytes(profiles, "in the way");
         }},
        // A run as root over a user's folder, whose profiles folder is the
        // user's link: it is not followed, and no profile is saved there.
        {"the profiles folder a link another user owns", true,
         [&] {
             fs::rename(profiles, elsewhere);
             fs::create_symlink(elsewhere, profiles);
             ASSERT_EQ(std::system(("chown -h 65534:65534 '" + profiles + "'").c_str()), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asRoot && !root) {
            ADD_FAILURE() << "only a run as root meets another user's link; the tests run as root";
            continue;
        }
        fs::remove_all(UsersDataHost());
        fs::remove_all(elsewhere);
        WriteProfile("ann.prf", u"Ann");
        ContentKit::ProfileListRecord list;
        list.activeName = u"Ann";
        WriteBytes(ListHost(), ContentKit::WriteProfileList(list));
        auto manager = Open();
        Profile* ann = manager->FindByName(u"Ann");
        ASSERT_NE(ann, nullptr);
        c.refuse();

        // As the welcome and the new-profile windows make a profile.
        Profile* bo = manager->SelectOrCreate(u"Bo");
        manager->activeProfile = manager->FindByName(u"Bo");
        ASSERT_EQ(manager->activeProfile, bo);
        EXPECT_FALSE(bo->saveError.empty());
        EXPECT_TRUE(manager->Save()) << manager->saveError;
        EXPECT_EQ(ListedActiveName(), u"Ann");
        EXPECT_TRUE(manager->RecordLevelTime(0, 0, 30.0f, u"Bo"));
        EXPECT_EQ(ListedActiveName(), u"Ann");
        EXPECT_EQ(manager->activeProfile, bo) << "the run goes on with the profile it made";

        // A renaming the file could not take.
        manager->activeProfile = ann;
        manager->Rename(u"Anna", ann);
        EXPECT_EQ(ann->name, u"Anna");
        EXPECT_TRUE(manager->Save());
        EXPECT_EQ(ListedActiveName(), u"Ann");

        // The place can be written again: each profile saved is listed by
        // the name its file took.
        fs::remove(profiles);
        fs::rename(elsewhere, profiles);
        ASSERT_TRUE(ann->Save());
        EXPECT_TRUE(manager->Save());
        EXPECT_EQ(ListedActiveName(), u"Anna");
        ASSERT_TRUE(bo->Save());
        manager->activeProfile = bo;
        EXPECT_TRUE(manager->Save());
        EXPECT_EQ(ListedActiveName(), u"Bo");
        log.ClearFrameMessages();
        auto reader = Open();
        EXPECT_EQ(reader->activeProfile->name, u"Bo");
        float time = 0;
        std::u16string holder;
        EXPECT_TRUE(reader->GetLevelTime(0, 0, time, holder));
        EXPECT_FALSE(Logged(LogMessageType::Warning, "not among the profiles"));
    }
}

// A new profile whose file cannot be written, made when the list has no
// name yet, leaves the list without one.
TEST_F(ProfileManagerTest, AListWithoutAnActiveProfileStaysSoWhileTheOnlyProfileIsUnsaved)
{
    WriteBytes(UsersDataHost("profiles"), "in the way");
    auto manager = Open();
    EXPECT_EQ(manager->activeProfile, nullptr);
    manager->activeProfile = manager->SelectOrCreate(u"Cy");
    EXPECT_TRUE(manager->Save());
    EXPECT_EQ(ListedActiveName(), u"");
}

TEST_F(ProfileManagerTest, AFailedListSaveIsReportedAndLeavesThePreviousList)
{
    auto manager = Open();
    manager->activeProfile = manager->SelectOrCreate(u"Ann");
    ASSERT_TRUE(manager->Save());
    const std::string before = ReadBytes(ListHost());
    for (int i = 0; i < 300; ++i)
        manager->levelTimes.push_back({0, i, 1.0f, u"Ann, a long holder name to fill the disk"});
    {
        TestSupport::FullDisk full(4096);
        ASSERT_TRUE(full.set);
        EXPECT_FALSE(manager->Save());
    }
    EXPECT_FALSE(manager->saveError.empty());
    EXPECT_TRUE(Logged(LogMessageType::Error, "Failed to save profile list"));
    EXPECT_EQ(ReadBytes(ListHost()), before);
}

} // namespace

namespace {

TEST_F(ProfileManagerTest, ProfilesAreFittedToTheInstalledLevelsWhenLoaded)
{
    ContentKit::WriteLevelsData(install.Path());
    Corvalid::LevelManager levels(&log, &files);
    ContentKit::ProfileRecord record;
    record.name = u"Old";
    record.selectedStage = 12;
    record.selectedLevel = 2;
    record.hasSavedGame = true;
    record.savedStage = 11;
    record.savedLevel = 1;
    WriteBytes(ProfileHost("old.prf"), ContentKit::WriteProfile(record));

    ProfileManager manager(UserData(), &log, &files, &config, &volumes, &levels);
    ASSERT_EQ(manager.profiles.size(), 1u);
    const Profile& profile = *manager.profiles.front();
    EXPECT_EQ(profile.selectedStage, levels.GetStageCount() - 1);
    EXPECT_EQ(profile.selectedLevel, 2);
    EXPECT_EQ(profile.hasSavedGame, 0);
    EXPECT_TRUE(Logged(LogMessageType::Warning, "saved game dropped"));
}

} // namespace

namespace {

// Best times of the list that no level or stage can take are dropped when
// read, and a time below the shortest level never becomes a record.
TEST_F(ProfileManagerTest, BestTimesNoLevelCanTakeAreDroppedAndNeverSet)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ContentKit::ProfileListRecord list;
    list.levelTimes = {{0, 0, nan, u"Nan"}, {0, 1, -2.0f, u"Neg"}, {0, 2, 0.0f, u"Zero"}, {0, 3, 35.0f, u"Ann"}};
    list.stageTimes = {{0, 0, std::numeric_limits<float>::infinity(), u"Inf"}, {1, 0, 300.0f, u"Bob"}};
    WriteBytes(ListHost(), ContentKit::WriteProfileList(list));
    auto manager = Open();
    float time = 0.0f;
    std::u16string holder;
    for (int32_t level : {0, 1, 2})
        EXPECT_FALSE(manager->GetLevelTime(0, level, time, holder)) << level;
    ASSERT_TRUE(manager->GetLevelTime(0, 3, time, holder));
    EXPECT_EQ(holder, u"Ann");
    EXPECT_FALSE(manager->GetStageTime(0, time, holder));
    EXPECT_TRUE(manager->GetStageTime(1, time, holder));

    for (float bad : {0.0f, 0.5f, nan, -1.0f}) {
        EXPECT_FALSE(manager->RecordLevelTime(0, 0, bad, u"Cy")) << bad;
        EXPECT_FALSE(manager->RecordLevelTime(0, 3, bad, u"Cy")) << bad;
        EXPECT_FALSE(manager->RecordStageTime(1, bad, u"Cy")) << bad;
    }
    auto reader = Open();
    EXPECT_FALSE(reader->GetLevelTime(0, 0, time, holder));
    ASSERT_TRUE(reader->GetLevelTime(0, 3, time, holder));
    EXPECT_FLOAT_EQ(time, 35.0f);
}

} // namespace
