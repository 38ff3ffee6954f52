#include "game/session/LevelManager.h"

#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/ValueCheck.h"
#include "game/session/LevelResult.h"
#include "platform/folders/HostPath.h"

#include <memory>

namespace Corvalid {

using VantorEngine::FileTextual;

namespace {

const char* const StageListFile = "data\\levels\\stages.ini";

std::string ReadWord(FileTextual& file)
{
    std::string word;
    file.ReadToken(word);
    return word;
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
    try {
        std::unique_ptr<FileTextual> file(fileManager->OpenTextual(StageListFile, false));
        stageCount = ReadCount(*file, StageListFile, "stage");
    } catch (const VantorEngine::FileError& error) {
        log->Fatal(error.message);
    }
    stages.resize(static_cast<size_t>(stageCount));
    stageReferenceTimes.resize(static_cast<size_t>(stageCount));

    int32_t levelTotal = 0;
    for (int32_t stage = 0; stage < stageCount; ++stage) {
        try {
            ReadStage(stage);
        } catch (const VantorEngine::FileError& error) {
            log->Fatal(error.message);
        }
        levelTotal += GetLevelCount(stage);
    }
    log->Message("\nLevel Manager: Found " + std::to_string(stageCount) + " stages with " + std::to_string(levelTotal) +
                 " levels...");
}

LevelManager::~LevelManager() = default;

// Counts become sizes: a negative one is a data error, not an empty list.
int32_t LevelManager::ReadCount(FileTextual& file, const std::string& path, const char* what)
{
    const int32_t count = file.ReadInt();
    if (count > MostCount)
        log->Fatal("Too large a " + std::string(what) + " count " + std::to_string(count) + " in \"" +
                   platform::ToShownPath(path) + "\" file");
    if (count < 0)
        log->Fatal("Negative " + std::string(what) + " count " + std::to_string(count) + " in \"" +
                   platform::ToShownPath(path) + "\" file");
    return count;
}

void LevelManager::ReadStage(int32_t stage)
{
    const std::string path = StageListPath(stage);
    std::unique_ptr<FileTextual> file(fileManager->OpenTextual(path, false));
    const int32_t levelCount = ReadCount(*file, path, "level");
    const std::string fieldFile = ReadWord(*file);
    const bool perLevelEnvironment = file->ReadInt() != 0;
    const std::string sharedEnvironment = perLevelEnvironment ? std::string() : ReadWord(*file);

    std::vector<LevelInfo>& levels = stages[static_cast<size_t>(stage)];
    levels.resize(static_cast<size_t>(levelCount));
    for (int32_t level = 0; level < levelCount; ++level) {
        LevelInfo& info = levels[static_cast<size_t>(level)];
        info.stage = stage;
        info.level = level;
        info.fieldFile = fieldFile;
        info.environmentName = perLevelEnvironment ? ReadWord(*file) : sharedEnvironment;
        info.plantsFile = ReadWord(*file);
        info.lightingFile = ReadWord(*file);
        info.texturePack = file->ReadInt();
        info.rocketThreshold = file->ReadInt();
        info.referenceTime = file->ReadFloat();
        info.mapPath = MapPath(stage, level);
        CheckNumbers(path, info);
    }
    int32_t& stageTime = stageReferenceTimes[static_cast<size_t>(stage)];
    stageTime = file->ReadInt();
    VantorEngine::ValueCheck::Int(stageTime, 0, static_cast<int32_t>(LevelResult::LongestTime), log,
                                  "\"" + platform::ToShownPath(path) + "\": the stage's reference time");
}

void LevelManager::CheckNumbers(const std::string& path, LevelInfo& info) const
{
    using VantorEngine::ValueCheck;
    const std::string what = "\"" + platform::ToShownPath(path) + "\": level " + std::to_string(info.level) + "'s ";
    ValueCheck::Float(info.referenceTime, 0.0f, LevelResult::LongestTime, 0.0f, log, what + "reference time");
    ValueCheck::Int(info.texturePack, 0, INT32_MAX, log, what + "texture pack");
    ValueCheck::Int(info.rocketThreshold, 0, MostBlocks, log, what + "rocket threshold");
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
