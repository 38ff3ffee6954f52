/*
 * Holds the profiles and the machine's best times in memory and carries changes to disk.
 * Construction loads the profiles before the list file, because the active name read from the list
 * is looked up among them. After construction the list is written in a fixed order: take the lock,
 * merge what the disk holds through RefreshFromDisk, then write through WriteListFile.
 * SelectOrCreate, Delete and Rename call Save while they hold the lock, so its holder must be able
 * to take it again. activeProfile is a plain pointer to an entry owned by profiles, so removing
 * that entry must also move the pointer.
 */
#include "game/session/ProfileManager.h"

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "game/session/LevelManager.h"
#include "game/session/LevelResult.h"
#include "game/session/UserDataLock.h"
#include "game/session/VolumeControl.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace Corvalid {

using VantorEngine::FileBinary;
using VantorEngine::FileError;

namespace {

// The smallest records the list file can hold: the numbers and an empty
// string's count byte.
constexpr int32_t SmallestLevelRecord = 4 + 4 + 4 + 1;
constexpr int32_t SmallestStageRecord = 4 + 4 + 1;

// Reads the count that stands before a row of records and refuses one the rest of the file could
// not hold. ReadRecords sizes its vectors by the result, so a damaged count is caught before
// memory is asked for. With 40 bytes left and level records of at least 13 bytes, 40 / 13 gives 3:
// a count of 3 passes and 4 throws.
int32_t ReadCount(FileBinary& file, int32_t smallestRecord, const char* what)
{
    int32_t count = 0;
    file.Read(count);
    if (count < 0 || count > (file.size - file.position) / smallestRecord)
        throw FileError("Damaged \"" + platform::ToShownPath(file.path) + "\" file: " + std::to_string(count) + " " +
                        what);
    return count;
}

} // namespace

ProfileManager::ProfileManager(const std::string& userDataFolder, VantorEngine::Log* log,
                               VantorEngine::FileManager* fileManager, VantorEngine::Config* config,
                               VolumeControl* volumes, const LevelManager* levels)
    : log(log), fileManager(fileManager), config(config), volumes(volumes), levels(levels),
      UserDataFolder(userDataFolder)
{
    // The lock is held to the end of the constructor, so the profiles, the list and a list written
    // anew belong to one undisturbed turn at the files.
    UserDataLock lock(log, UserDataFolder);
    LoadProfiles();
    // Sorting comes before the list is read because the fallback below takes profiles.front(),
    // which is then the first by name and not the first the folder listing gave.
    SortProfiles();

    StoredList stored;
    SharedUserFile::Problem problem;
    bool writeAnew = false;
    switch (ReadListFile(stored, problem)) {
    case ReadResult::Read:
        levelTimes = std::move(stored.levelTimes);
        stageTimes = std::move(stored.stageTimes);
        listedActiveName = stored.activeName;
        if (!stored.activeName.empty())
            activeProfile = FindActive(stored.activeName);
        // A name that is no profile's (a damaged list) gives way to the
        // first profile below, and the list is written with it.
        if (!activeProfile && !profiles.empty())
            log->Warning("Profile list \"" + SharedUserFile::HostPath(*fileManager, ListFilePath()) +
                         "\": the active profile \"" + VantorEngine::WideToMultiByte(stored.activeName) +
                         "\" is not among the profiles; \"" + VantorEngine::WideToMultiByte(profiles.front()->name) +
                         "\" is made active");
        break;
    case ReadResult::Missing:
        writeAnew = true;
        break;
    case ReadResult::Unreadable:
        // When moving aside fails, listFileBlocked is set. The fallback below may still ask for a
        // write, but WriteListFile then refuses it and leaves the old file alone.
        writeAnew = MoveAside(problem);
        break;
    }
    // Reached with a missing or unreadable list as well as with a name no profile has. Without
    // profiles activeProfile stays null, which the other methods have to expect.
    if (!activeProfile && !profiles.empty()) {
        activeProfile = profiles.front().get();
        writeAnew = true;
    }
    if (writeAnew)
        WriteListFile();
}

ProfileManager::~ProfileManager() = default;

std::string ProfileManager::ListFilePath() const
{
    return UserDataLock::UsersDataFolder(UserDataFolder) + "\\profiles.pmf";
}

std::string ProfileManager::ProfilesFolder() const
{
    return UserDataLock::UsersDataFolder(UserDataFolder) + "\\profiles";
}

void ProfileManager::LoadProfiles()
{
    std::vector<std::string> files;
    fileManager->ListFiles(ProfilesFolder(), "*.prf", files);
    for (const std::string& path : files) {
        const size_t slash = path.find_last_of('\\');
        // Profile takes the bare file name and the user-data folder separately, so the folder part
        // is cut off: "a\b.prf" becomes "b.prf", and a path without a backslash is used whole.
        const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
        try {
            auto profile = std::make_unique<Profile>(log, fileManager, fileName, UserDataFolder);
            // Done before the profile joins the list, so an engine error thrown here leaves the
            // profile out, just as a failed load does.
            if (levels)
                profile->FitToLevels(*levels);
            profiles.push_back(std::move(profile));
        } catch (const VantorEngine::Error&) {
            // The profile has logged why; its file stays on disk untouched.
        }
    }
    // The listing looks into folders: a folder named as a profile is met
    // here, and its loading says what stands in the profile's place.
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    // With an error code the iterator does not throw: a profiles folder that is absent or cannot
    // be opened ends the loop at once, and construction goes on.
    std::error_code error;
    for (fs::directory_iterator entry(SharedUserFile::HostPath(*fileManager, ProfilesFolder()), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code kindError;
        // The length test keeps substr within the name and asks for at least one character before
        // the ending: "a.prf" passes, ".prf" does not.
        if (name.size() > 4 && VantorEngine::ToLowerCopy(name.substr(name.size() - 4)) == ".prf" &&
            entry->is_directory(kindError))
            folders.push_back(name);
    }
    // A directory iterator gives its entries in no set order; sorting makes the log name the
    // folders in the same order at each start.
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : folders) {
        try {
            // Built only for what its loading logs, and destroyed at once; it never joins
            // profiles.
            Profile unused(log, fileManager, name, UserDataFolder);
        } catch (const VantorEngine::Error&) {
            // Said as the loader found it; the folder stays as it is.
        }
    }
}

// Fills stored through ReadRecords. An attempt that breaks off may leave it partly filled, so both
// callers take values from it only when the result is Read.
ProfileManager::ReadResult ProfileManager::ReadListFile(StoredList& stored, SharedUserFile::Problem& problem) const
{
    return SharedUserFile::Read(
        log, fileManager, ListFilePath(), Magic, Version, [&](FileBinary& file) { ReadRecords(file, stored); },
        problem);
}

void ProfileManager::ReadRecords(FileBinary& file, StoredList& stored) const
{
    // The order of these reads is the file's layout and must match the writes in WriteListFile:
    // active name, level count, level records, stage count, stage records. A change to one side
    // needs the same change on the other.
    file.ReadWString(stored.activeName);
    const int32_t levelCount = ReadCount(file, SmallestLevelRecord, "level times");
    stored.levelTimes.resize(static_cast<size_t>(levelCount));
    for (BestLevelTime& record : stored.levelTimes) {
        file.Read(record.stage);
        file.Read(record.level);
        file.Read(record.time);
        file.ReadWString(record.holder);
    }
    const int32_t stageCount = ReadCount(file, SmallestStageRecord, "stage times");
    stored.stageTimes.resize(static_cast<size_t>(stageCount));
    for (BestStageTime& record : stored.stageTimes) {
        file.Read(record.stage);
        file.Read(record.time);
        file.ReadWString(record.holder);
    }
    // Left until both rows are read, since removing entries must not disturb the counts that guide
    // the reading.
    DropUnusableTimes(stored);
}

void ProfileManager::DropUnusableTimes(StoredList& stored) const
{
    // Answers true for a record to be removed and logs it on the way. remove_if asks once for each
    // record, so a bad time gives one warning.
    const auto dropped = [&](const std::string& what, float time) {
        if (LevelResult::IsUsableTime(time))
            return false;
        log->Warning("Profile list: the best time " + VantorEngine::FloatToString(time, 2) + " of " + what +
                     " is not a time it can take; it is dropped");
        return true;
    };
    auto& levels = stored.levelTimes;
    levels.erase(std::remove_if(levels.begin(), levels.end(),
                                [&](const BestLevelTime& record) {
                                    return dropped("level " + std::to_string(record.stage) + "." +
                                                       std::to_string(record.level),
                                                   record.time);
                                }),
                 levels.end());
    auto& stages = stored.stageTimes;
    stages.erase(std::remove_if(stages.begin(), stages.end(),
                                [&](const BestStageTime& record) {
                                    return dropped("stage " + std::to_string(record.stage), record.time);
                                }),
                 stages.end());
}

// True means the path is free for a new list. False also sets listFileBlocked, which nothing in
// these methods clears, so the manager keeps its list in memory for the rest of its life.
bool ProfileManager::MoveAside(const SharedUserFile::Problem& problem)
{
    if (SharedUserFile::KeepAside(log, fileManager, ListFilePath(), problem, "Profile list", "a new list is written",
                                  "the list is not saved"))
        return true;
    listFileBlocked = true;
    return false;
}

bool ProfileManager::RefreshFromDisk()
{
    // A blocked list is not read again; the false result makes Save stop before it writes.
    if (listFileBlocked)
        return false;
    StoredList stored;
    SharedUserFile::Problem problem;
    switch (ReadListFile(stored, problem)) {
    case ReadResult::Read:
        MergeTimes(stored);
        // Only the best times are merged. The active profile in memory stays as chosen here, while
        // the name from disk is kept for WriteListFile to fall back on.
        listedActiveName = stored.activeName;
        return true;
    case ReadResult::Missing:
        // No file means nothing to merge, which is no failure: the write that follows makes the
        // file from memory.
        return true;
    case ReadResult::Unreadable:
        return MoveAside(problem);
    }
    return false;
}

// Takes over a stored record that is new to us or strictly faster, holder and time together. Own
// time 61.5 against a stored 60.0 is replaced; against a stored 61.5 our record and its holder
// stay.
void ProfileManager::MergeTimes(const StoredList& stored)
{
    for (const BestLevelTime& record : stored.levelTimes) {
        BestLevelTime* own = FindLevelTime(record.stage, record.level);
        if (!own)
            levelTimes.push_back(record);
        else if (record.time < own->time)
            *own = record;
    }
    for (const BestStageTime& record : stored.stageTimes) {
        BestStageTime* own = FindStageTime(record.stage);
        if (!own)
            stageTimes.push_back(record);
        else if (record.time < own->time)
            *own = record;
    }
}

bool ProfileManager::WriteListFile()
{
    const std::string path = ListFilePath();
    if (listFileBlocked) {
        saveError = "The unreadable profile list \"" + SharedUserFile::HostPath(*fileManager, path) + "\" is kept";
        log->Error(saveError);
        return false;
    }
    // The list names a profile only as its file holds it: one whose file was
    // never written (every save of it refused) leaves the list's name as it
    // was, and so does a new name its file could not take.
    const std::optional<std::u16string> saved =
        activeProfile ? activeProfile->StoredName() : std::optional<std::u16string>(std::u16string());
    // No active profile gives an empty name, which is a present value and is written as such. Only
    // an absent value, from a profile with no saved name, falls back to the name last seen in the
    // file.
    const std::u16string activeName = saved ? *saved : listedActiveName;
    const bool written = SharedUserFile::Write(
        log, fileManager, path, Magic, Version,
        [&](FileBinary& file) {
            file.WriteWString(activeName);
            file.Write(static_cast<int32_t>(levelTimes.size()));
            for (const BestLevelTime& record : levelTimes) {
                file.Write(record.stage);
                file.Write(record.level);
                file.Write(record.time);
                file.WriteWString(record.holder);
            }
            file.Write(static_cast<int32_t>(stageTimes.size()));
            for (const BestStageTime& record : stageTimes) {
                file.Write(record.stage);
                file.Write(record.time);
                file.WriteWString(record.holder);
            }
        },
        "profile list", saveError);
    // Updated only after a successful write, so that it goes on matching what the file holds.
    if (written)
        listedActiveName = activeName;
    return written;
}

bool ProfileManager::Save()
{
    UserDataLock lock(log, UserDataFolder);
    if (!RefreshFromDisk()) {
        // WriteListFile, which otherwise sets saveError, is not reached on this path, so the
        // reason is set here.
        saveError =
            "The unreadable profile list \"" + SharedUserFile::HostPath(*fileManager, ListFilePath()) + "\" is kept";
        return false;
    }
    return WriteListFile();
}

void ProfileManager::SavePutRightProfiles()
{
    // One lock covers both the check for the file and the save, so another program that takes the
    // same lock cannot delete the file between the two.
    UserDataLock lock(log, UserDataFolder);
    for (const auto& profile : profiles) {
        if (profile->valuesPutRight && fileManager->Exists(profile->GetFilePath("")))
            profile->Save();
    }
}

// Compares lower-case copies and returns the first match in list order, or null. Names that differ
// only in letter case cannot be told apart here; FindActive and FindByFile can do that.
Profile* ProfileManager::FindByName(const std::u16string& name) const
{
    const std::u16string wanted = VantorEngine::ToLowerCopy(name);
    for (const auto& profile : profiles) {
        if (VantorEngine::ToLowerCopy(profile->name) == wanted)
            return profile.get();
    }
    return nullptr;
}

Profile* ProfileManager::FindByFile(const std::string& fileName) const
{
    for (const auto& profile : profiles) {
        if (profile->fileName == fileName)
            return profile.get();
    }
    return nullptr;
}

Profile* ProfileManager::FindActive(const std::u16string& name) const
{
    // The list file keeps the active profile by its name: of profiles whose
    // names differ only in letter case, the one spelt exactly so is meant.
    for (const auto& profile : profiles) {
        if (profile->name == name)
            return profile.get();
    }
    // No exact spelling was found, so letter case is let go: a list that says "ANNA" still finds
    // the profile "Anna".
    return FindByName(name);
}

Profile* ProfileManager::SelectOrCreate(const std::u16string& name)
{
    if (Profile* existing = FindByName(name))
        return existing;
    UserDataLock lock(log, UserDataFolder);
    // The wide string is a player's name and makes a new profile, whereas LoadProfiles passes a
    // narrow file name to load one.
    auto profile = std::make_unique<Profile>(log, fileManager, name, UserDataFolder);
    ProfileSettings& settings = profile->settings;
    // The reverse of ApplySettings: the console variables in force become the new profile's
    // settings. A setting added to one of the two methods belongs in the other as well. Without
    // volumes the profile keeps the volumes it was built with.
    settings.fullscreen = config->GetBool("v_fullscreen") ? 1 : 0;
    if (volumes) {
        settings.soundVolume = volumes->GetSoundVolume();
        settings.musicVolume = volumes->GetMusicVolume();
    }
    settings.batSpeed = config->GetFloat("c_bat_speed");
    settings.aquariumIndex = config->GetInt("ss_aquarium_index");
    settings.exitMode = config->GetInt("ss_exit_mode");
    settings.showCursor = config->GetBool("ss_show_cursor") ? 1 : 0;
    settings.saverMusicVolume = config->GetFloat("ss_music_volume");
    profile->Save();
    // The plain pointer is taken before the move empties the unique_ptr. It stays valid through
    // sorting, which moves the owning pointers and not the profiles themselves.
    Profile* created = profile.get();
    profiles.push_back(std::move(profile));
    SortProfiles();
    Save();
    return created;
}

bool ProfileManager::Delete(const std::u16string& name)
{
    return Delete(FindByName(name));
}

bool ProfileManager::Delete(Profile* profile)
{
    // A null profile, such as a name not found by the overload above, or one whose file name is
    // not in the list is refused before the disk is touched.
    if (!profile || !FindByFile(profile->fileName))
        return false;
    UserDataLock lock(log, UserDataFolder);
    if (!profile->DeleteFile())
        return false;
    // Compared before the erase, which destroys the profile; activeProfile must not keep pointing
    // at it.
    const bool wasActive = profile == activeProfile;
    profiles.erase(std::find_if(profiles.begin(), profiles.end(),
                                [profile](const std::unique_ptr<Profile>& p) { return p.get() == profile; }));
    if (wasActive)
        activeProfile = profiles.empty() ? nullptr : profiles.front().get();
    Save();
    return true;
}

void ProfileManager::Rename(const std::u16string& newName, const std::u16string& oldName)
{
    Rename(newName, FindByName(oldName));
}

void ProfileManager::Rename(const std::u16string& newName, Profile* profile)
{
    // The profile being renamed counts too, so a new name that differs from its own only in letter
    // case changes nothing.
    if (!profile || FindByName(newName))
        return;
    UserDataLock lock(log, UserDataFolder);
    profile->Rename(newName);
    // The new name may belong elsewhere in the order, and the list file may name this profile as
    // active, so both are brought up to date.
    SortProfiles();
    Save();
}

// The pointer leads into the vector and goes stale when a record is added, so use it before any
// push_back.
BestLevelTime* ProfileManager::FindLevelTime(int32_t stage, int32_t level)
{
    for (BestLevelTime& record : levelTimes) {
        if (record.stage == stage && record.level == level)
            return &record;
    }
    return nullptr;
}

BestStageTime* ProfileManager::FindStageTime(int32_t stage)
{
    for (BestStageTime& record : stageTimes) {
        if (record.stage == stage)
            return &record;
    }
    return nullptr;
}

bool ProfileManager::RecordLevelTime(int32_t stage, int32_t level, float time, const std::u16string& holder)
{
    // A level that ended at once sets no record nobody could beat.
    if (!LevelResult::IsUsableTime(time))
        return false;
    UserDataLock lock(log, UserDataFolder);
    // Merging first makes the comparison fair to the other program: with 70 in memory, 60 on disk
    // and a new time of 65, the merge brings in 60 and 65 is no record. The result can be ignored,
    // because a blocked list is refused again by WriteListFile.
    RefreshFromDisk();
    BestLevelTime* record = FindLevelTime(stage, level);
    if (!record) {
        levelTimes.push_back(BestLevelTime{stage, level, time, holder});
    } else if (time < record->time) {
        record->time = time;
        record->holder = holder;
    } else {
        return false;
    }
    // The record stands in memory even if this write fails, so the answer is still true; saveError
    // tells of the failure.
    WriteListFile();
    return true;
}

bool ProfileManager::RecordStageTime(int32_t stage, float time, const std::u16string& holder)
{
    // A level that ended at once sets no record nobody could beat.
    if (!LevelResult::IsUsableTime(time))
        return false;
    UserDataLock lock(log, UserDataFolder);
    // As for a level, the merge must come before the search: it may add records and so make an
    // earlier pointer stale.
    RefreshFromDisk();
    BestStageTime* record = FindStageTime(stage);
    if (!record) {
        stageTimes.push_back(BestStageTime{stage, time, holder});
    } else if (time < record->time) {
        record->time = time;
        record->holder = holder;
    } else {
        return false;
    }
    WriteListFile();
    return true;
}

// time and holder are set only when a record is found; on false they keep what the caller put in.
bool ProfileManager::GetLevelTime(int32_t stage, int32_t level, float& time, std::u16string& holder) const
{
    for (const BestLevelTime& record : levelTimes) {
        if (record.stage == stage && record.level == level) {
            time = record.time;
            holder = record.holder;
            return true;
        }
    }
    return false;
}

bool ProfileManager::GetStageTime(int32_t stage, float& time, std::u16string& holder) const
{
    for (const BestStageTime& record : stageTimes) {
        if (record.stage == stage) {
            time = record.time;
            holder = record.holder;
            return true;
        }
    }
    return false;
}

void ProfileManager::ApplySettings()
{
    if (!activeProfile)
        return;
    const ProfileSettings& settings = activeProfile->settings;
    // Both sides are compared as on or off, and the video mode command is given only when they
    // differ, so applying unchanged settings asks for no mode change.
    if ((settings.fullscreen != 0) != config->GetBool("v_fullscreen")) {
        config->SetValue("v_fullscreen", settings.fullscreen != 0 ? "1" : "0");
        config->SetCommandIdle("g_update_video_mode", false);
    }
    if (volumes) {
        volumes->SetSoundVolume(settings.soundVolume);
        volumes->SetMusicVolume(settings.musicVolume);
    }
    config->SetValue("c_bat_speed", VantorEngine::FloatToString(settings.batSpeed, 6));
    config->SetValue("ss_aquarium_index", std::to_string(settings.aquariumIndex));
    config->SetValue("ss_exit_mode", std::to_string(settings.exitMode));
    config->SetValue("ss_music_volume", VantorEngine::FloatToString(settings.saverMusicVolume, 6));
    config->SetValue("ss_show_cursor", settings.showCursor != 0 ? "1" : "0");
    config->Save();
}

bool ProfileManager::AnyGameCompleted() const
{
    return std::any_of(profiles.begin(), profiles.end(),
                       [](const std::unique_ptr<Profile>& p) { return p->gameCompleted != 0; });
}

bool ProfileManager::CompareNames(const Profile& a, const Profile& b)
{
    // Names equal but for letter case are less in neither direction, which the sort takes as a
    // tie.
    return VantorEngine::ToLowerCopy(a.name) < VantorEngine::ToLowerCopy(b.name);
}

void ProfileManager::SortProfiles()
{
    // A stable sort keeps tied names in their present order, so sorting again does not change
    // which of them FindByName meets first.
    std::stable_sort(
        profiles.begin(), profiles.end(),
        [](const std::unique_ptr<Profile>& a, const std::unique_ptr<Profile>& b) { return CompareNames(*a, *b); });
}

void ProfileManager::ClearLevelTimes()
{
    levelTimes.clear();
}

void ProfileManager::ClearStageTimes()
{
    stageTimes.clear();
}

} // namespace Corvalid
