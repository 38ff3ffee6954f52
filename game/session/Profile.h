#pragma once
// One player: display name, settings, difficulty, progress on the level map,
// the latest and the best result of every level played, total play time, a
// saved game and the in-game tips already shown. Each profile is one "CVPRF"
// file (version 118) in the user-data folder's "usersdata\profiles", written
// whole at every change.
//
// Saving goes through SharedUserFile::Write, as the profile list and the
// high scores do: the file is written beside its target and renamed over it,
// so an interrupted save leaves the previous file. A failed save is logged
// and reported by the result and by saveError; the program goes on with the
// profile in memory.
//
// The game and the screensaver (or two copies of the game) may hold the same
// profile: a save reads the file again under the user-data lock and writes
// over it only what this program changed since it last read or wrote it. Of a
// field both changed the last save wins, except progress, which never goes
// backwards: the furthest reached position, the best results, the game's
// completion, the tips shown and the play time of both.
#include "game/session/HeldProgress.h"
#include "game/session/LevelResult.h"
#include "game/session/ProfileFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VantorEngine {
class FileBinary;
class FileManager;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class LevelManager;

class Profile : public ProfileFields {
public:
    static constexpr const char* Magic = "CVPRF";
    static constexpr int32_t Version = 118;
    // New file names: tries with fresh random digits before a longer name.
    static constexpr int32_t FileNameTries = 1024;

    // A new profile with the default values and a file name of its own, saved at once.
    Profile(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::u16string& name,
            const std::string& userDataFolder);
    // Loads "usersdata\profiles\" + fileName. A file that cannot be read
    // (missing, another format or version, damaged) is logged and raises a
    // plain Error with an empty message; one the user may not open is said
    // once on standard error too, with the system's reason.
    Profile(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& fileName,
            const std::string& userDataFolder);
    virtual ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Writes the whole file. False (the error logged and kept in saveError)
    // when it could not be written; the previous file then stays as it was.
    // A file that is there but cannot be read (no permission, a folder in its
    // place) is not written over: said once a run, tried again each save.
    bool Save();
    // The trimmed name becomes the display name; the file name stays.
    bool Rename(const std::u16string& newName);
    // Removes this profile's one file from the profiles folder. True when the
    // file is gone; false when it could not be removed (or is not a plain
    // file of that folder), which is logged.
    bool DeleteFile();
    bool SetSavedGame(int32_t stage, int32_t level, int32_t lives, int32_t score, float time);
    bool RecordLevelResult(int32_t stage, int32_t level, float time, const uint32_t (&counters)[6]);
    void UpdateBestResult(int32_t stage, int32_t level, float time, const uint32_t (&counters)[6]);
    void UpdateLastResult(int32_t stage, int32_t level, float time, const uint32_t (&counters)[6]);

    // Sums over this stage's latest results.
    float GetStageTime(int32_t stage) const;
    uint32_t GetStageCounter0(int32_t stage) const;
    uint32_t GetStageCounter1(int32_t stage) const;

    // Keeps the level-map positions within the installed level lists for
    // this run: the reached and selected levels are clamped (the finish of a
    // completed game, one stage past the last at level 0, is kept), a saved
    // game of a level that is not installed is dropped. Saves write what the
    // file held for a position the installation lacks, unless the run played
    // further (HeldProgress). True when anything changed.
    bool FitToLevels(const LevelManager& levels);

    // The name as this profile's file holds it since this object read or
    // wrote it; none when it never did (every save of a new profile failed).
    std::optional<std::u16string> StoredName() const;

    // The profiles folder joined with the name (this profile's own when empty).
    std::string GetFilePath(const std::string& name) const;
    static std::u16string TrimName(const std::u16string& name);

    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    std::string fileName;
    // Not stored: set by the level-complete window, cleared by the fish.
    uint8_t fishEventPending = 0;
    // Not stored: created during this run.
    uint8_t isNew = 0;
    // Not stored: loading put values of the file right (and said so), and no
    // save has written them since.
    bool valuesPutRight = false;
    std::string UserDataFolder;
    // Why the last save failed; empty after a save that succeeded.
    std::string saveError;

    // A saved game holds at most this many lives (a level adds one at a time).
    static constexpr int32_t MostSavedLives = 999;
    // What a bat speed that cannot be used becomes ("c_bat_speed"'s default).
    static constexpr float DefaultBatSpeed = 0.4f;
    // What volumes that cannot be used become: the game's own defaults, the
    // music's also that of the screensaver ("ss_music_volume").
    static constexpr float DefaultSoundVolume = 0.9f;
    static constexpr float DefaultMusicVolume = 0.225f;
    // What a screensaver exit rule beyond the five becomes: Escape, "ss_exit_mode"'s default.
    static constexpr int32_t DefaultExitMode = 2;
    // Play times beyond this (about three years) are damage, not play.
    static constexpr float LongestTotalTime = 1.0e8f;

private:
    // Loading; logMends false reads the file again without repeating what
    // its first reading put right and logged.
    Profile(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& fileName,
            const std::string& userDataFolder, bool logMends);
    // The stored fields as they are now.
    ProfileFields CaptureFields() const;
    // Takes over what another program saved in the file since this one read
    // it, keeping this program's own changes.
    void MergeWithFile();
    void MergeFields(const ProfileFields& base, const ProfileFields& disk);

    // The stored fields as this program last read or wrote them; none until
    // the file was read or written by this object.
    std::optional<ProfileFields> lastStored;
    // Whether what loading puts right is logged.
    bool logMends = true;
    // The positions fitted to the installed levels and what the file held.
    HeldProgress heldProgress;

    std::string MakeFileName() const;
    void Load();
    // Puts right what the file held that the game cannot use (said in the
    // log unless logMends is off); sets valuesPutRight when anything was.
    void CheckLoadedValues();
    void ReadResults(VantorEngine::FileBinary& file, std::vector<LevelResult>& results);
    void WriteResults(VantorEngine::FileBinary& file, const std::vector<LevelResult>& results);
};

} // namespace Corvalid
