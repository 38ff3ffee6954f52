#pragma once
// The level lists: "data\levels\stages.ini" (the stage count) and each
// stage's "levels.ini" (field file, environment, the files and numbers of
// each level, the stage's reference time), as ANSI text with one value per
// line and a comment naming what follows.
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct LevelListLevel {
    // Used only when the stage gives every level its own environment.
    std::string environmentName;
    std::string plantsFile;
    std::string lightingFile;
    int32_t texturePack = 0;
    int32_t rocketThreshold = 0;
    float referenceTime = 60.0f;
};

struct LevelListStage {
    std::string fieldFile;
    bool perLevelEnvironment = false;
    // The stage's one environment when perLevelEnvironment is clear.
    std::string environmentName;
    std::vector<LevelListLevel> levels;
    int32_t referenceTime = 0;
};

std::string WriteStageCount(int32_t stageCount);
// Throws std::invalid_argument for a word the reader would split (empty or
// with white space).
std::string WriteStageLevels(const LevelListStage& stage);

} // namespace ContentKit
