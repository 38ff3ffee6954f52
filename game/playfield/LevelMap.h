#pragma once
// A level map ("CVMAP" version 207): the keyframe count and speed shared by
// every path, a string table of texture names, the block instances with
// their flags, textures and positions, the CVLAN offsets of their paths, and
// the stacking links. Every count and index is checked while reading, and
// every float (the path speed, the block positions) must be a finite number,
// so a map that passes Read can be used without further checks on its own
// tables and values.
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class FileManager;
}

namespace Corvalid {

// Flags of a block instance (the MapFlags of the map).
enum MapFlagBits : int32_t {
    MapFixed = 0x0001,
    MapBonusFirst = 0x0002,
    MapBonusMask = 0x07FE,
    MapChannelFirst = 0x0800,
    MapChannelMask = 0x7800,
    MapChestOpen = 0x8000,
};

struct MapInstance {
    std::string typeName; // lower-cased
    int32_t flags = 0;
    int32_t textureIndex = 0;
    int32_t opacityIndex = 0;
    VantorEngine::Vector3 position;
    std::vector<uint16_t> below;
    std::vector<uint16_t> above;
};

class LevelMap {
public:
    static constexpr int32_t Version = 207;
    // Blocks get collision ids of their own, of which there are this many.
    static constexpr uint32_t MaxBlocks = 489;

    // Throws FileError for a missing or malformed map: fewer than 2 frames,
    // a path speed or a block position that is not a finite number, counts
    // beyond the bytes left or the collision ids, indices outside their
    // tables, a cycle in the stacking links.
    void Read(VantorEngine::FileManager* fileManager, const std::string& path);

    // BonusType 0 .. 9 from the lowest bonus bit, 19 for none.
    static int32_t BonusType(int32_t flags);
    // Teleport channel 0 .. 3 from the lowest channel bit, 0 for none.
    static int32_t Channel(int32_t flags);
    // A block of a cycle in the stacking links, -1 when there is none. A
    // block's below list and the above lists that name it both say which
    // block carries which; followed from carrier to carried, the links of a
    // playable map never lead back to where they started (a block resting
    // on itself included), or stack heights and falls would never end.
    // Every index must lie below the instance count.
    static int32_t FindStackingCycle(const std::vector<MapInstance>& instances);

    uint32_t frames = 0;
    float keyframesPerSecond = 0.0f;
    std::vector<std::string> strings;
    uint32_t posBase = 0;
    uint32_t rotBase = 0;
    std::vector<MapInstance> instances;
};

} // namespace Corvalid
