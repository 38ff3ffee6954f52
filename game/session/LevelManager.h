#pragma once
// The level list: which stages and levels exist and which files make up each
// level. Read once at start-up from "data\levels\stages.ini" (the stage count)
// and "data\levels\stage" + i + "\levels.ini" for each stage; answers lookups
// by index afterwards.
//
// A stage's list holds, as white-space separated tokens ("//" comments run to
// the end of the line): the level count, the field file, a per-level
// environment flag, the stage's environment name unless the flag is set, then
// for each level its own environment name when the flag is set, plants file,
// lighting file, texture pack, rocket threshold and reference time, and last
// the stage's reference time in whole seconds.
#include "game/session/LevelInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class FileError;
class FileManager;
class FileTextual;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class LevelManager {
public:
    // Reads every list. A stage list that cannot be read (with the reason
    // when it is there), or a negative stage or level count, ends the program
    // through the log's fatal error naming the file and line. An empty stage
    // list, a word that is not the number it should be and a list that ends
    // early are said with the file and line: a level cut short is left out
    // with every level after it. A stage whose level list is missing or
    // cannot be read is said with the stage list's line and left out with
    // every stage after it.
    LevelManager(VantorEngine::Log* log, VantorEngine::FileManager* fileManager);
    virtual ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // Both indexes must lie within the counts (see HasLevel).
    const LevelInfo& GetLevel(int32_t stage, int32_t level) const;
    int32_t GetStageCount() const;
    int32_t GetLevelCount(int32_t stage) const;
    int32_t GetStageReferenceTime(int32_t stage) const;
    // Whether the installed lists have this stage and level.
    bool HasLevel(int32_t stage, int32_t level) const;
    // Why a stage and level the lists do not have is missing: the list
    // (named as it lies on disk) and how many stages or levels it holds.
    std::string MissingLevelReason(int32_t stage, int32_t level) const;

    static std::string StageListPath(int32_t stage);
    static std::string MapPath(int32_t stage, int32_t level);

    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    std::vector<std::vector<LevelInfo>> stages;
    std::vector<int32_t> stageReferenceTimes;

    // Counts above this are damage, not lists: they would only size memory.
    static constexpr int32_t MostCount = 1000;
    // A level holds at most this many blocks, so no rocket threshold is larger.
    static constexpr int32_t MostBlocks = 489;

private:
    void ReadStage(int32_t stage);
    // Reference times outside [0, the longest level time] (not finite
    // included) and negative pack numbers or rocket thresholds are put right
    // with a warning.
    void CheckNumbers(const std::string& shown, LevelInfo& info) const;
    // False, the count 0, when the list has no word left.
    bool ReadCount(VantorEngine::FileTextual& file, const std::string& shown, const char* what, int32_t& count);
    // Why a level list that failed to open cannot be read: "is missing" or
    // "cannot be read (<reason>)".
    std::string ListProblem(const std::string& path, const VantorEngine::FileError& error) const;
    // A list's path as it lies on disk, for the messages.
    std::string ShownPath(const std::string& path) const;
};

} // namespace Corvalid
