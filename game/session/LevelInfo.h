#pragma once
// One level of the level list: where it sits (stage and level, 0-based) and
// the files it is built from. Copied whole wherever a level is handed on.
#include <cstdint>
#include <string>

namespace Corvalid {

struct LevelInfo {
    int32_t stage = 0;
    int32_t level = 0;
    // The block textures come from "pack" + this number.
    int32_t texturePack = 0;
    // The end-level rocket starts once this many blocks (or fewer) must still
    // be destroyed; 0 means no rocket. Compared unsigned.
    int32_t rocketThreshold = 0;
    std::string fieldFile;
    std::string environmentName;
    std::string plantsFile;
    std::string lightingFile;
    // "data\levels\stage" + stage + "\level" + level + ".map".
    std::string mapPath;
    // The "ace" time in seconds the player's time is measured against.
    float referenceTime = 0.0f;
};

} // namespace Corvalid
