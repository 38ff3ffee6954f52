#pragma once
// Writes level maps ("CVMAP" version 207): keyframes per path and their
// speed, the string table, the block instances with the CVLAN offsets of
// their paths, then the stacking links of every block.
#include "game/playfield/LevelMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct MapBlock {
    std::string typeName;
    int32_t flags = 0;
    int32_t textureIndex = 0;
    int32_t opacityIndex = 0;
    std::array<float, 3> position{};
    std::vector<uint16_t> below;
    std::vector<uint16_t> above;
};

struct LevelMapData {
    uint32_t frames = 2;
    float keyframesPerSecond = 1.0f;
    std::vector<std::string> strings;
    uint32_t posBase = 13;
    uint32_t rotBase = 13;
    std::vector<MapBlock> blocks;
};

class LevelMapWriter {
public:
    // The game reader's own version.
    static constexpr int32_t Version = Corvalid::LevelMap::Version;
    // Writes the map as given, so that tests can also make maps the game
    // must refuse; the level checker decides what a data set may hold.
    static std::string Build(const LevelMapData& map);
    static bool Write(const std::string& hostPath, const LevelMapData& map);
};

} // namespace ContentKit
