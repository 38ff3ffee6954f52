#include "game/session/LevelManager.h"

#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ValueCheck.h"
#include "game/session/LevelResult.h"
#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Corvalid {

using VantorEngine::FileTextual;

namespace {

const char* const StageListFile = "data\\levels\\stages.ini";

// Where in a list the last word stood, for the messages.
std::string Place(const FileTextual& file, const std::string& shown)
{
    return "\"" + shown + "\", line " + std::to_string(std::max(file.line, 1));
}

// The next word as a whole number. A word that is not one is said with its
// line and read as the runtime reads it (its leading digits, or 0); false,
// the value 0, when the list has no word left.
bool ReadWhole(FileTextual& file, const std::string& shown, VantorEngine::Log* log, const std::string& what,
               int32_t& value)
{
    value = 0;
    std::string word;
    if (!file.ReadToken(word))
        return false;
    char* end = nullptr;
    const long long read = std::strtoll(word.c_str(), &end, 10);
    value = static_cast<int32_t>(std::clamp<long long>(read, INT32_MIN, INT32_MAX));
    if (end == word.c_str() || *end != '\0')
        log->Error(Place(file, shown) + ": " + what + " \"" + word + "\" is not a whole number, " +
                   std::to_string(value) + " is used");
    return true;
}

// As ReadWhole, for a number with decimals.
bool ReadDecimal(FileTextual& file, const std::string& shown, VantorEngine::Log* log, const std::string& what,
                 float& value)
{
    value = 0.0f;
    std::string word;
    if (!file.ReadToken(word))
        return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    value = VantorEngine::StringToFloat(word);
    if (end == word.c_str() || *end != '\0')
        log->Error(Place(file, shown) + ": " + what + " \"" + word + "\" is not a number, " + std::to_string(value) +
                   " is used");
    return true;
}

} // namespace

std::string LevelManager::StageListPath(int32_t stage)
{
    return "data\\levels\\stage" + std::to_string(stage) + "\\levels.ini";
}

std::string LevelManager::MapPath(int32_t stage, int32_t level)
{
    return "data\\levels\\stage" + std::to_string(stage) + "\\level" + std::to_string(level) + ".map";
}

LevelManager::LevelManager(VantorEngine::Log* log, VantorEngine::FileManager* fileManager)
    : log(log), fileManager(fileManager)
{
    int32_t stageCount = 0;
    // Where the stage list gives its count, for a count the lists fall short of.
    std::string countPlace;
    try {
        std::unique_ptr<FileTextual> file(fileManager->OpenTextual(StageListFile, false));
        const std::string shown = ShownPath(StageListFile);
        // A list without stages leaves the game nothing to play: said, and
        // the menus offer no level.
        if (!ReadCount(*file, shown, "stage", stageCount))
            log->Error("The stage list \"" + shown + "\" is empty: there is no level to play");
        else if (stageCount == 0)
            log->Error("The stage list \"" + shown + "\" lists no stages: there is no level to play");
        countPlace = Place(*file, shown);
    } catch (const VantorEngine::FileError& error) {
        // A missing list is said by the opening itself; one that is there
        // but cannot be read is said with the reason, as the texts are.
        if (!fileManager->Exists(StageListFile))
            log->Fatal(error.message);
        log->Error(error.message);
        log->Fatal("Failed to read the stage list: \"" + ShownPath(StageListFile) + "\" " +
                   ListProblem(StageListFile, error));
    }
    stages.resize(static_cast<size_t>(stageCount));
    stageReferenceTimes.resize(static_cast<size_t>(stageCount));

    int32_t levelTotal = 0;
    for (int32_t stage = 0; stage < stageCount; ++stage) {
        try {
            ReadStage(stage);
        } catch (const VantorEngine::FileError& error) {
            // A count beyond the installed lists, or a list that cannot be
            // read: the stages before it are whole and offered, this one
            // and every later one are left out (stages are played in order).
            log->Error(countPlace + ": the stage count is " + std::to_string(stageCount) + ", but \"" +
                       ShownPath(StageListPath(stage)) + "\" " + ListProblem(StageListPath(stage), error) +
                       ": stages " + std::to_string(stage + 1) + " to " + std::to_string(stageCount) + " are left out");
            stages.resize(static_cast<size_t>(stage));
            stageReferenceTimes.resize(static_cast<size_t>(stage));
            break;
        }
        levelTotal += GetLevelCount(stage);
    }
    log->Message("\nLevel Manager: Found " + std::to_string(GetStageCount()) + " stages with " +
                 std::to_string(levelTotal) + " levels...");
}

LevelManager::~LevelManager() = default;

std::string LevelManager::ShownPath(const std::string& path) const
{
    return platform::ToShownPath(fileManager->HostPath(path));
}

std::string LevelManager::ListProblem(const std::string& path, const VantorEngine::FileError& error) const
{
    if (!fileManager->Exists(path))
        return "is missing";
    const std::string reason = platform::UnreadableReason(fileManager->HostPath(path));
    return "cannot be read (" + (reason.empty() ? error.Explained() : reason) + ")";
}

// Counts become sizes: a negative one is a data error, not an empty list.
bool LevelManager::ReadCount(FileTextual& file, const std::string& shown, const char* what, int32_t& count)
{
    if (!ReadWhole(file, shown, log, std::string("the ") + what + " count", count))
        return false;
    if (count > MostCount)
        log->Fatal("Too large a " + std::string(what) + " count " + std::to_string(count) + " in \"" + shown +
                   "\" file, line " + std::to_string(file.line));
    if (count < 0)
        log->Fatal("Negative " + std::string(what) + " count " + std::to_string(count) + " in \"" + shown +
                   "\" file, line " + std::to_string(file.line));
    return true;
}

void LevelManager::ReadStage(int32_t stage)
{
    const std::string path = StageListPath(stage);
    const std::string shown = ShownPath(path);
    std::unique_ptr<FileTextual> file(fileManager->OpenTextual(path, false));
    int32_t& stageTime = stageReferenceTimes[static_cast<size_t>(stage)];
    int32_t levelCount = 0;
    if (!ReadCount(*file, shown, "level", levelCount)) {
        log->Error("The level list \"" + shown + "\" is empty: stage " + std::to_string(stage + 1) + " has no levels");
        return;
    }
    // The header is read whole before any level: a list that ends within it
    // has no level to give.
    std::string fieldFile, sharedEnvironment;
    int32_t perLevelEnvironment = 0;
    bool whole = file->ReadToken(fieldFile) &&
                 ReadWhole(*file, shown, log, "the per-level environment flag", perLevelEnvironment) &&
                 (perLevelEnvironment != 0 || file->ReadToken(sharedEnvironment));
    if (!whole) {
        log->Error(Place(*file, shown) + ": the list ends within its header: stage " + std::to_string(stage + 1) +
                   "'s " + std::to_string(levelCount) + " levels are left out");
        return;
    }

    std::vector<LevelInfo>& levels = stages[static_cast<size_t>(stage)];
    levels.resize(static_cast<size_t>(levelCount));
    for (int32_t level = 0; level < levelCount; ++level) {
        LevelInfo& info = levels[static_cast<size_t>(level)];
        info.stage = stage;
        info.level = level;
        info.fieldFile = fieldFile;
        info.environmentName = sharedEnvironment;
        const std::string what = "level " + std::to_string(level + 1) + "'s ";
        whole = (perLevelEnvironment == 0 || file->ReadToken(info.environmentName)) &&
                file->ReadToken(info.plantsFile) && file->ReadToken(info.lightingFile) &&
                ReadWhole(*file, shown, log, what + "texture pack", info.texturePack) &&
                ReadWhole(*file, shown, log, what + "rocket threshold", info.rocketThreshold) &&
                ReadDecimal(*file, shown, log, what + "reference time", info.referenceTime);
        if (!whole) {
            // Only levels read whole are offered: one with files missing would
            // fail when played.
            log->Error(Place(*file, shown) + ": the list ends within level " + std::to_string(level + 1) + " of " +
                       std::to_string(levelCount) + ": levels " + std::to_string(level + 1) + " to " +
                       std::to_string(levelCount) + " of stage " + std::to_string(stage + 1) + " are left out");
            levels.resize(static_cast<size_t>(level));
            return;
        }
        info.mapPath = MapPath(stage, level);
        CheckNumbers(shown, info);
    }
    if (!ReadWhole(*file, shown, log, "the stage's reference time", stageTime))
        log->Error(Place(*file, shown) + ": the list ends before the stage's reference time, 0 is used");
    VantorEngine::ValueCheck::Int(stageTime, 0, static_cast<int32_t>(LevelResult::LongestTime), log,
                                  "\"" + shown + "\": the stage's reference time");
}

void LevelManager::CheckNumbers(const std::string& shown, LevelInfo& info) const
{
    using VantorEngine::ValueCheck;
    const std::string what = "\"" + shown + "\": level " + std::to_string(info.level) + "'s ";
    ValueCheck::Float(info.referenceTime, 0.0f, LevelResult::LongestTime, 0.0f, log, what + "reference time");
    ValueCheck::Int(info.texturePack, 0, INT32_MAX, log, what + "texture pack");
    ValueCheck::Int(info.rocketThreshold, 0, MostBlocks, log, what + "rocket threshold");
}

std::string LevelManager::MissingLevelReason(int32_t stage, int32_t level) const
{
    if (stage < 0 || stage >= GetStageCount())
        return "\"" + ShownPath(StageListFile) + "\" lists " + std::to_string(GetStageCount()) + " stages";
    return "\"" + ShownPath(StageListPath(stage)) + "\" lists " + std::to_string(GetLevelCount(stage)) + " levels";
}

const LevelInfo& LevelManager::GetLevel(int32_t stage, int32_t level) const
{
    return stages[static_cast<size_t>(stage)][static_cast<size_t>(level)];
}

int32_t LevelManager::GetStageCount() const
{
    return static_cast<int32_t>(stages.size());
}

int32_t LevelManager::GetLevelCount(int32_t stage) const
{
    return static_cast<int32_t>(stages[static_cast<size_t>(stage)].size());
}

int32_t LevelManager::GetStageReferenceTime(int32_t stage) const
{
    return stageReferenceTimes[static_cast<size_t>(stage)];
}

bool LevelManager::HasLevel(int32_t stage, int32_t level) const
{
    return stage >= 0 && stage < GetStageCount() && level >= 0 && level < GetLevelCount(stage);
}

} // namespace Corvalid
