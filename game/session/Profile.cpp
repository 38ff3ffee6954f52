/*
 * Holds one player's stored fields in memory, moves them to and from a binary file, and settles
 * what happens when two programs change that file. Loading reads the fields in a fixed order,
 * mends values that cannot be used and keeps a snapshot, lastStored. A save takes the user-data
 * lock, puts back the positions the file held, merges the file's present content against the
 * snapshot, writes the body and takes a new snapshot before the run's own positions return.
 * Recording a result, renaming and setting a saved game change memory first and then save, so
 * after a failed save memory is ahead of the file.
 */
#include "game/session/Profile.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "game/session/HeldProgress.h"
#include "game/session/ProfileValueMend.h"
#include "game/session/SharedUserFile.h"
#include "game/session/UserDataLock.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

namespace Corvalid {

using VantorEngine::FileBinary;
using VantorEngine::FileError;

namespace {

// Stage, level, time and six counters at four bytes each, 36 in all. ReadResults uses it to bound
// a stored count, so it must change together with the fields read and written there.
constexpr int32_t ResultRecordSize = 9 * 4;
// Digits of the fall-back name once every ordinary name was taken.
constexpr size_t LongNameDigits = 24;

void AppendRandomDigits(std::string& text, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        text += static_cast<char>('0' + VantorEngine::RandomNext() % 10);
}

// Searches from the front and returns the first match, or null. The pointer leads into the vector,
// so a push_back on the same vector can make it invalid.
LevelResult* FindResult(std::vector<LevelResult>& results, int32_t stage, int32_t level)
{
    for (LevelResult& result : results) {
        if (result.stage == stage && result.level == level)
            return &result;
    }
    return nullptr;
}

LevelResult MakeResult(int32_t stage, int32_t level, float time, const uint32_t (&counters)[6])
{
    LevelResult result;
    result.stage = stage;
    result.level = level;
    result.time = time;
    std::copy(std::begin(counters), std::end(counters), std::begin(result.counters));
    return result;
}

// True the first time in the run that a save finds the file unreadable:
// only then is it said.
bool FirstUnreadableSave(const std::string& hostPath)
{
    // The set lives as long as the program and is shared by all profiles, so the mutex guards it.
    // insert reports true in second only when the path was not in it yet.
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard<std::mutex> lock(mutex);
    return said.insert(hostPath).second;
}

} // namespace

// lastStored is still empty here, so the first save has nothing to merge with. If that save fails,
// the object stays usable in memory, with the reason in saveError.
Profile::Profile(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::u16string& name,
                 const std::string& userDataFolder)
    : log(log), fileManager(fileManager), isNew(1), UserDataFolder(userDataFolder)
{
    this->name = TrimName(name);
    // Choosing the name and writing the file under the lock keeps another
    // program from taking the same name in between.
    UserDataLock lock(log, UserDataFolder);
    // Save takes the same lock again while this one is held, so UserDataLock has to allow nesting.
    fileName = MakeFileName();
    Save();
}

Profile::Profile(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& fileName,
                 const std::string& userDataFolder)
    : Profile(log, fileManager, fileName, userDataFolder, true)
{}

// An Error from Load leaves the constructor, so no half-read profile comes to exist.
Profile::Profile(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& fileName,
                 const std::string& userDataFolder, bool logMends)
    : log(log), fileManager(fileManager), fileName(fileName), UserDataFolder(userDataFolder), logMends(logMends)
{
    Load();
    // Taken after the mending, so a value put right at loading does not count as a change made by
    // this run when a later save merges.
    lastStored = CaptureFields();
}

Profile::~Profile() = default;

std::u16string Profile::TrimName(const std::u16string& name)
{
    // The range from first up to but not including last shrinks from both ends: "  Ann " ends with
    // first 2 and last 5, which gives "Ann". A name of nothing but white space meets in the middle
    // and becomes empty.
    size_t first = 0;
    size_t last = name.size();
    while (first < last && std::iswspace(static_cast<wint_t>(name[first])))
        ++first;
    while (last > first && std::iswspace(static_cast<wint_t>(name[last - 1])))
        --last;
    return name.substr(first, last - first);
}

// Reads the snapshot and not the current name, so after a rename whose save failed it still gives
// the old one.
std::optional<std::u16string> Profile::StoredName() const
{
    if (!lastStored)
        return std::nullopt;
    return lastStored->name;
}

std::string Profile::GetFilePath(const std::string& otherName) const
{
    return UserDataLock::UsersDataFolder(UserDataFolder) + "\\profiles\\" + (otherName.empty() ? fileName : otherName);
}

// Keeps the letters a to z of the lower-cased name and fills up with random digits: "Ann 7" gives
// "ann_", twelve digits and ".prf". A name without such letters starts at the underscore. The
// answer holds only while nobody else creates files, so the caller keeps the user-data lock until
// the file is written.
std::string Profile::MakeFileName() const
{
    std::string letters;
    for (char c : VantorEngine::ToLowerCopy(VantorEngine::FileTextual::WideToMultiByte(TrimName(name)))) {
        if (c >= 'a' && c <= 'z')
            letters += c;
    }
    for (int32_t attempt = 0; attempt < FileNameTries; ++attempt) {
        std::string candidate = letters;
        // Below 15 letters there is room for the underscore and at least one digit within 16
        // characters: 14 letters get one digit, 3 letters get twelve. From 15 letters on nothing
        // is added, so every attempt tests the same name.
        if (candidate.size() < 15) {
            candidate += '_';
            AppendRandomDigits(candidate, 16 - candidate.size());
        }
        candidate += ".prf";
        if (!fileManager->Exists(GetFilePath(candidate)))
            return candidate;
    }
    // Every ordinary name is taken (a long name has no random part at all):
    // a longer random part finds a free name without touching another file.
    for (;;) {
        // This loop has no limit of its own; it ends at the first name that is not taken.
        std::string candidate = letters + "_";
        AppendRandomDigits(candidate, LongNameDigits);
        candidate += ".prf";
        if (!fileManager->Exists(GetFilePath(candidate)))
            return candidate;
    }
}

void Profile::ReadResults(FileBinary& file, std::vector<LevelResult>& results)
{
    int32_t count = 0;
    // The stream must stand at the start of a result list. With 72 bytes left, 72 / 36 lets a
    // count of 2 pass and makes 3 throw a FileError, which Load turns into a failed load. Dividing
    // the rest, rather than multiplying the count, keeps a huge count from overflowing.
    file.Read(count);
    // The count is checked against what the file still holds before it sizes anything.
    if (count < 0 || count > (file.size - file.position) / ResultRecordSize)
        throw FileError("Damaged \"" + platform::ToShownPath(file.path) + "\" file: " + std::to_string(count) +
                        " level results");
    results.resize(static_cast<size_t>(count));
    for (LevelResult& result : results) {
        file.Read(result.stage);
        file.Read(result.level);
        file.Read(result.time);
        for (uint32_t& counter : result.counters)
            file.Read(counter);
    }
}

// Mirrors ReadResults: the count, then the fields in the same order. A change to one side needs
// the same change to the other.
void Profile::WriteResults(FileBinary& file, const std::vector<LevelResult>& results)
{
    file.Write(static_cast<int32_t>(results.size()));
    for (const LevelResult& result : results) {
        file.Write(result.stage);
        file.Write(result.level);
        file.Write(result.time);
        for (uint32_t counter : result.counters)
            file.Write(counter);
    }
}

void Profile::Load()
{
    // Nothing in a file the user may not open is known to be wrong: it stays
    // where it is, and the user is told why it was left out. (A read again
    // before a save only logs the failure, as for any other.)
    const std::string reason = SharedUserFile::NotReadableReason(*fileManager, GetFilePath(""));
    if (!reason.empty()) {
        const std::string host = SharedUserFile::HostPath(*fileManager, GetFilePath(""));
        if (logMends)
            log->SaveError(host, "Profile \"" + host + "\" is not readable (" + reason +
                                     "); it is kept as it is and left out");
        throw VantorEngine::Error("");
    }
    // Declared outside the try block so that the handler can still close it.
    GameTools::CheckedFile checked(fileManager, Magic, Version);
    try {
        checked.Open(0, GetFilePath(""));
        FileBinary& file = *checked.File();
        // The file has no field names, so this order must match writeBody in Save exactly. A field
        // added or moved changes the format for both and calls for another Version.
        file.ReadWString(name);
        file.Read(settings);
        file.Read(difficulty);
        file.Read(gameOverSeen);
        file.Read(difficultyOfferPending);
        file.Read(reachedStage);
        file.Read(reachedLevel);
        file.Read(selectedStage);
        file.Read(selectedLevel);
        ReadResults(file, lastResults);
        ReadResults(file, bestResults);
        file.Read(gameCompleted);
        file.Read(totalTime);
        file.Read(hasSavedGame);
        // The five values are in the file only when the flag is set. Save branches on the same
        // flag; if the two differed, every field after this point would be read from the wrong
        // place.
        if (hasSavedGame != 0) {
            file.Read(savedStage);
            file.Read(savedLevel);
            file.Read(savedLives);
            file.Read(savedScore);
            file.Read(savedTime);
        }
        file.Read(showTips);
        file.Read(shownTips);
        checked.Close();
        CheckLoadedValues();
    } catch (const FileError& error) {
        checked.Close();
        log->Error(error.message);
        lastResults.clear();
        bestResults.clear();
        throw VantorEngine::Error("");
    }
    isNew = 0;
    fishEventPending = 0;
}

void Profile::CheckLoadedValues()
{
    // A null log keeps the mending silent for the second reading during a merge, while the values
    // are still put right. The flag then stays set until a save succeeds.
    valuesPutRight = ProfileValueMend::Mend(*this, logMends ? log : nullptr, fileName);
}

bool Profile::Save()
{
    // Held to the end of the method, so that reading the file again, merging and writing are one
    // step to other programs that take this lock.
    UserDataLock lock(log, UserDataFolder);
    // A file that is there but cannot be read now may hold what another
    // program wrote: it is left as it is, and said once a run; later saves
    // try again.
    const std::string reason = SharedUserFile::NotReadableReason(*fileManager, GetFilePath(""));
    if (!reason.empty()) {
        const std::string host = SharedUserFile::HostPath(*fileManager, GetFilePath(""));
        saveError = "Profile \"" + host + "\" cannot be read (" + reason + "): it is not written over";
        if (FirstUnreadableSave(host))
            log->SaveError(host, saveError);
        return false;
    }
    // Positions fitted to this run's installation are written as the file
    // held them, unless the run played further; the run goes on with its own.
    const HeldProgress::Positions played = heldProgress.Store(*this);
    // Must follow Store: the snapshot holds positions in the file's form, and comparing the fitted
    // ones with it would make them look like changes of this run.
    MergeWithFile();
    const auto writeBody = [this](FileBinary& file) {
        file.WriteWString(name);
        file.Write(settings);
        file.Write(difficulty);
        file.Write(gameOverSeen);
        file.Write(difficultyOfferPending);
        file.Write(reachedStage);
        file.Write(reachedLevel);
        file.Write(selectedStage);
        file.Write(selectedLevel);
        WriteResults(file, lastResults);
        WriteResults(file, bestResults);
        file.Write(gameCompleted);
        file.Write(totalTime);
        file.Write(hasSavedGame);
        if (hasSavedGame != 0) {
            file.Write(savedStage);
            file.Write(savedLevel);
            file.Write(savedLives);
            file.Write(savedScore);
            file.Write(savedTime);
        }
        file.Write(showTips);
        file.Write(shownTips);
    };
    const bool written =
        SharedUserFile::Write(log, fileManager, GetFilePath(""), Magic, Version, writeBody, "profile", saveError);
    // The snapshot is taken before Resume, so it describes what was written and not the run's
    // fitted positions. After a failed write the old snapshot stays, and the unsaved changes still
    // count as changes at the next save.
    if (written)
        lastStored = CaptureFields();
    heldProgress.Resume(*this, played);
    if (!written)
        return false;
    // The file now holds the mended values.
    valuesPutRight = false;
    return true;
}

ProfileFields Profile::CaptureFields() const
{
    // Copies only the ProfileFields part, so members declared in Profile itself, such as fileName
    // or isNew, take no part in merging. A new stored field belongs in ProfileFields and also
    // needs its line in Load, in writeBody and in MergeFields.
    return static_cast<const ProfileFields&>(*this);
}

void Profile::MergeWithFile()
{
    // A profile made in this run has nothing to merge with; nor has one whose
    // file is gone or cannot be read (the loader has logged why).
    if (!lastStored || !fileManager->Exists(GetFilePath("")))
        return;
    // Built with new because the constructor used is private and std::make_unique could not reach
    // it. That constructor only loads, so no save starts inside this one.
    std::unique_ptr<Profile> onDisk;
    try {
        // The file's mends were logged when it was first read.
        onDisk.reset(new Profile(log, fileManager, fileName, UserDataFolder, false));
    } catch (const VantorEngine::Error&) {
        return;
    }
    MergeFields(*lastStored, onDisk->CaptureFields());
}

void Profile::MergeFields(const ProfileFields& base, const ProfileFields& disk)
{
    // A field this program left as it read it takes the file's value, which
    // another program may have changed; one changed here keeps its value.
    const auto take = [](auto& own, const auto& read, const auto& stored) {
        if (own == read)
            own = stored;
    };
    // Both changed it: the furthest of the two.
    const auto bothChanged = [](const auto& own, const auto& read, const auto& stored) {
        return !(own == read) && !(stored == read);
    };

    take(name, base.name, disk.name);
    // The settings are merged one by one, so a sound volume changed here and a music volume
    // changed elsewhere both survive. A setting without a line here would keep this program's
    // value and overwrite the other's.
    take(settings.fullscreen, base.settings.fullscreen, disk.settings.fullscreen);
    take(settings.soundVolume, base.settings.soundVolume, disk.settings.soundVolume);
    take(settings.musicVolume, base.settings.musicVolume, disk.settings.musicVolume);
    take(settings.batSpeed, base.settings.batSpeed, disk.settings.batSpeed);
    take(settings.aquariumIndex, base.settings.aquariumIndex, disk.settings.aquariumIndex);
    take(settings.exitMode, base.settings.exitMode, disk.settings.exitMode);
    take(settings.showCursor, base.settings.showCursor, disk.settings.showCursor);
    take(settings.saverMusicVolume, base.settings.saverMusicVolume, disk.settings.saverMusicVolume);
    take(difficulty, base.difficulty, disk.difficulty);
    take(gameOverSeen, base.gameOverSeen, disk.gameOverSeen);
    take(difficultyOfferPending, base.difficultyOfferPending, disk.difficultyOfferPending);
    take(showTips, base.showTips, disk.showTips);

    using Position = std::pair<int32_t, int32_t>;
    // Stage and level are compared as a pair, stage first, so the two are not mixed from different
    // sources. From a base of (1, 3), an own (1, 5) and a stored (2, 0) give (2, 0).
    Position reached(reachedStage, reachedLevel);
    const Position baseReached(base.reachedStage, base.reachedLevel);
    const Position diskReached(disk.reachedStage, disk.reachedLevel);
    if (bothChanged(reached, baseReached, diskReached))
        reached = std::max(reached, diskReached);
    else
        take(reached, baseReached, diskReached);
    std::tie(reachedStage, reachedLevel) = reached;
    // The selection is a choice and not progress, so when both changed it this program's pair
    // stays.
    Position selected(selectedStage, selectedLevel);
    take(selected, Position(base.selectedStage, base.selectedLevel), Position(disk.selectedStage, disk.selectedLevel));
    std::tie(selectedStage, selectedLevel) = selected;

    // Adds this program's play since the snapshot to the file's total: base 100, own 130 and disk
    // 150 give 150 + 30 = 180. Taking the larger would lose the 30 seconds.
    if (bothChanged(totalTime, base.totalTime, disk.totalTime))
        totalTime = disk.totalTime + (totalTime - base.totalTime);
    else
        take(totalTime, base.totalTime, disk.totalTime);
    // Each bit set on either side stays set, so a tip shown in one program counts as shown in
    // both.
    if (bothChanged(shownTips, base.shownTips, disk.shownTips))
        shownTips |= disk.shownTips;
    else
        take(shownTips, base.shownTips, disk.shownTips);
    if (bothChanged(gameCompleted, base.gameCompleted, disk.gameCompleted))
        gameCompleted = std::max(gameCompleted, disk.gameCompleted);
    else
        take(gameCompleted, base.gameCompleted, disk.gameCompleted);

    // The saved game is one record.
    auto saved = std::tie(hasSavedGame, savedStage, savedLevel, savedLives, savedScore, savedTime);
    const auto baseSaved = std::make_tuple(base.hasSavedGame, base.savedStage, base.savedLevel, base.savedLives,
                                           base.savedScore, base.savedTime);
    const auto diskSaved = std::make_tuple(disk.hasSavedGame, disk.savedStage, disk.savedLevel, disk.savedLives,
                                           disk.savedScore, disk.savedTime);
    if (saved == baseSaved)
        saved = diskSaved;

    // Results of levels played only there are added (a record this program
    // dropped stays dropped); best results only improve; a latest result
    // changed only there is taken.
    const auto sameResult = [](const LevelResult& a, const LevelResult& b) {
        return a.time == b.time && std::equal(std::begin(a.counters), std::end(a.counters), std::begin(b.counters));
    };
    // A copy, because FindResult takes a vector it may change and base is const.
    std::vector<LevelResult> baseBest = base.bestResults;
    for (const LevelResult& stored : disk.bestResults) {
        const LevelResult* read = FindResult(baseBest, stored.stage, stored.level);
        // The file's record is as this program last knew it, so there is nothing new to bring in.
        if (read && sameResult(*read, stored))
            continue;
        // Known at the snapshot but gone from memory: this program dropped it, and adding it would
        // bring it back.
        if (read && !FindResult(bestResults, stored.stage, stored.level))
            continue;
        // Adds the record when memory has none, and otherwise improves the one there value by
        // value, so the order in which the programs save does not lose a best.
        UpdateBestResult(stored.stage, stored.level, stored.time, stored.counters);
    }
    std::vector<LevelResult> baseLast = base.lastResults;
    for (const LevelResult& stored : disk.lastResults) {
        // Used only before the list can grow: the push_back below may move the records, and own is
        // looked up afresh for the next one.
        LevelResult* own = FindResult(lastResults, stored.stage, stored.level);
        const LevelResult* read = FindResult(baseLast, stored.stage, stored.level);
        if (!own && !read)
            lastResults.push_back(stored);
        else if (own && read && sameResult(*own, *read))
            *own = stored;
    }
}

bool Profile::Rename(const std::u16string& newName)
{
    // The new name stays in memory even when the save fails, and StoredName then still tells the
    // old one.
    name = TrimName(newName);
    return Save();
}

bool Profile::DeleteFile()
{
    namespace fs = std::filesystem;
    // Only a plain name of this folder: nothing above it, nothing below it.
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find_first_of("\\/") != std::string::npos) {
        log->Error("Refused to delete profile file \"" + fileName + "\"");
        return false;
    }
    UserDataLock lock(log, UserDataFolder);
    const std::string path = GetFilePath("");
    const fs::path host = platform::ToHostPath(VantorEngine::MakeAbsolutePath(fileManager->FullPath(path)));
    std::error_code error;
    // Looks at the entry itself and does not follow a link, so a symbolic link is refused below as
    // not a plain file.
    const fs::file_status status = fs::symlink_status(host, error);
    // Tested before the error code, which may be set for a missing file as well. A file already
    // gone counts as deleted.
    if (status.type() == fs::file_type::not_found)
        return true;
    if (error || status.type() != fs::file_type::regular) {
        log->Error("Failed to delete profile \"" + host.string() + "\": not a plain file");
        return false;
    }
    if (!fs::remove(host, error) || error) {
        log->Error("Failed to delete profile \"" + host.string() + "\": " + error.message());
        return false;
    }
    return true;
}

bool Profile::SetSavedGame(int32_t stage, int32_t level, int32_t lives, int32_t score, float time)
{
    savedStage = stage;
    savedLevel = level;
    savedLives = lives;
    savedScore = score;
    savedTime = time;
    // Without the flag Save would leave the five values out of the file.
    hasSavedGame = 1;
    return Save();
}

bool Profile::RecordLevelResult(int32_t stage, int32_t level, float time, const uint32_t (&counters)[6])
{
    // A time no level can take (a level that ended at once) is no result.
    if (!LevelResult::IsUsableTime(time)) {
        log->Warning("Profile \"" + fileName + "\": the time " + VantorEngine::FloatToString(time, 2) + " of level " +
                     std::to_string(stage) + "." + std::to_string(level) + " is not recorded");
        return false;
    }
    // Both lists change before the one save, so a single write carries the result.
    UpdateBestResult(stage, level, time, counters);
    UpdateLastResult(stage, level, time, counters);
    return Save();
}

// The best is kept per value and may join several plays: 80 seconds with 10 treasures followed by
// 70 seconds with 8 leaves 70 seconds and 10 treasures. MergeFields uses it too, for records of
// another program.
void Profile::UpdateBestResult(int32_t stage, int32_t level, float time, const uint32_t (&counters)[6])
{
    LevelResult* best = FindResult(bestResults, stage, level);
    if (!best) {
        bestResults.push_back(MakeResult(stage, level, time, counters));
        return;
    }
    if (time < best->time)
        best->time = time;
    // Only the achieved counters are raised; the totals they are measured against stay as first
    // recorded for the level.
    for (int counter :
         {LevelResult::TreasuresCollected, LevelResult::CountedBlocksDestroyed, LevelResult::JewelsCaught})
        best->counters[counter] = std::max(best->counters[counter], counters[counter]);
}

// Replaces the time and the achieved counters even when the new play was worse. The totals stay
// from the level's first record.
void Profile::UpdateLastResult(int32_t stage, int32_t level, float time, const uint32_t (&counters)[6])
{
    LevelResult* last = FindResult(lastResults, stage, level);
    if (!last) {
        lastResults.push_back(MakeResult(stage, level, time, counters));
        return;
    }
    last->time = time;
    for (int counter :
         {LevelResult::TreasuresCollected, LevelResult::CountedBlocksDestroyed, LevelResult::JewelsCaught})
        last->counters[counter] = counters[counter];
}

// Adds up the latest plays, not the best ones, so replaying a level more slowly makes the sum
// grow. A stage without results gives 0.
float Profile::GetStageTime(int32_t stage) const
{
    float sum = 0.0f;
    for (const LevelResult& result : lastResults) {
        if (result.stage == stage)
            sum += result.time;
    }
    return sum;
}

// The total that GetStageCounter1 is measured against: the treasures in the chests of the stage's
// levels that have a latest result. Levels not yet played add nothing to either sum.
uint32_t Profile::GetStageCounter0(int32_t stage) const
{
    uint32_t sum = 0;
    for (const LevelResult& result : lastResults) {
        if (result.stage == stage)
            sum += result.counters[LevelResult::ChestTreasures];
    }
    return sum;
}

uint32_t Profile::GetStageCounter1(int32_t stage) const
{
    uint32_t sum = 0;
    for (const LevelResult& result : lastResults) {
        if (result.stage == stage)
            sum += result.counters[LevelResult::TreasuresCollected];
    }
    return sum;
}

bool Profile::FitToLevels(const LevelManager& levels)
{
    // What is fitted here is remembered in heldProgress, which Save relies on through Store and
    // Resume, so the positions must not be clamped past it.
    return heldProgress.Fit(*this, levels, log, fileName);
}

} // namespace Corvalid
