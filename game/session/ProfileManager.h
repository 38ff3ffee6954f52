#pragma once
// Every profile of the user-data folder, sorted by name, and the active one;
// the machine's best time of every level and stage with its holder; and the
// active profile's settings pushed into the console variables. The list file
// "usersdata\profiles.pmf" ("CVPMF", version 106) keeps the active profile's
// name and the best times.
//
// The game and the screensaver share these files: every change takes the
// user-data lock and re-reads the list file before it writes, so best times
// the other program stored meanwhile are kept. A list file that cannot be
// read is never overwritten: it is moved aside under a name that says why
// (".damaged", ".newer", or ".unreadable" when it could not be opened at
// all; a list kept as a link keeps the link, and the file it leads to is
// moved aside), and when even that fails the list is not written at all.
// Saves that fail are logged and reported by their result and by saveError;
// the program goes on. The list names as active only a profile whose file
// was written, by the name that file holds.
#include "game/session/BestLevelTime.h"
#include "game/session/BestStageTime.h"
#include "game/session/Profile.h"
#include "game/session/SharedUserFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VantorEngine {
class Config;
class FileBinary;
class FileManager;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class LevelManager;
class VolumeControl;

class ProfileManager {
public:
    static constexpr const char* Magic = "CVPMF";
    static constexpr int32_t Version = 106;

    // Loads every profile and the list file. volumes may be null (no sound
    // desk); levels, when given, keeps each profile's positions within the
    // installed level lists.
    ProfileManager(const std::string& userDataFolder, VantorEngine::Log* log, VantorEngine::FileManager* fileManager,
                   VantorEngine::Config* config, VolumeControl* volumes, const LevelManager* levels = nullptr);
    virtual ~ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // The profile of that name (letter case ignored), else a new one with the
    // current settings. The caller makes it active and saves the list.
    Profile* SelectOrCreate(const std::u16string& name);
    Profile* FindByName(const std::u16string& name) const;
    // The profile kept in that file. Names may differ only in letter case
    // (files copied in from elsewhere); the file tells such profiles apart.
    Profile* FindByFile(const std::string& fileName) const;
    // Deletes the profile's file and then the profile. A file that cannot be
    // removed keeps the profile in the list; the result is then false.
    bool Delete(const std::u16string& name);
    bool Delete(Profile* profile);
    void Rename(const std::u16string& newName, const std::u16string& oldName);
    // Refused when any profile already has the new name (letter case ignored).
    void Rename(const std::u16string& newName, Profile* profile);

    // True when the time set a new record or improved one (strictly lower).
    bool RecordLevelTime(int32_t stage, int32_t level, float time, const std::u16string& holder);
    bool RecordStageTime(int32_t stage, float time, const std::u16string& holder);
    bool GetLevelTime(int32_t stage, int32_t level, float& time, std::u16string& holder) const;
    bool GetStageTime(int32_t stage, float& time, std::u16string& holder) const;

    void ApplySettings();
    bool AnyGameCompleted() const;
    void SortProfiles();
    static bool CompareNames(const Profile& a, const Profile& b);
    // Writes the list file (after merging the best times stored on disk).
    bool Save();
    // Saves each profile whose values loading put right and no save has
    // written since, so that the next start has nothing to say of them. A
    // profile whose file is gone meanwhile (the other program deleted it) is
    // not made again.
    void SavePutRightProfiles();
    void ClearLevelTimes();
    void ClearStageTimes();

    std::string ListFilePath() const;
    std::string ProfilesFolder() const;

    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    VantorEngine::Config* config;
    VolumeControl* volumes;
    const LevelManager* levels;
    std::vector<std::unique_ptr<Profile>> profiles;
    Profile* activeProfile = nullptr;
    std::vector<BestLevelTime> levelTimes;
    std::vector<BestStageTime> stageTimes;
    std::string UserDataFolder;
    // Why the last save of the list failed; empty after one that succeeded.
    std::string saveError;
    // Set when an unreadable list file could not be moved aside: it is then
    // left alone and the list is kept in memory only.
    bool listFileBlocked = false;
    // The active profile's name as the list file held it when last read or
    // written; written again while the active profile has no saved file.
    std::u16string listedActiveName;

private:
    struct StoredList {
        std::u16string activeName;
        std::vector<BestLevelTime> levelTimes;
        std::vector<BestStageTime> stageTimes;
    };
    using ReadResult = SharedUserFile::ReadResult;

    void LoadProfiles();
    Profile* FindActive(const std::u16string& name) const;
    ReadResult ReadListFile(StoredList& stored, SharedUserFile::Problem& problem) const;
    void ReadRecords(VantorEngine::FileBinary& file, StoredList& stored) const;
    // Best times no level or stage can take (not finite, below the shortest
    // time) are dropped with a warning: nobody could ever beat them.
    void DropUnusableTimes(StoredList& stored) const;
    // Reads the file for a change: merges its best times into ours. An
    // unreadable file is moved aside; false when it could not be.
    bool RefreshFromDisk();
    bool MoveAside(const SharedUserFile::Problem& problem);
    bool WriteListFile();
    void MergeTimes(const StoredList& stored);
    BestLevelTime* FindLevelTime(int32_t stage, int32_t level);
    BestStageTime* FindStageTime(int32_t stage);
};

} // namespace Corvalid
