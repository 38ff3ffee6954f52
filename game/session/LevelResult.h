#pragma once
// One play of a level as a profile keeps it: the time and three (total,
// achieved) pairs of counters. Stored as nine 32-bit values.
#include <cmath>
#include <cstdint>

namespace Corvalid {

struct LevelResult {
    // The six counters by index.
    enum Counter {
        ChestTreasures = 0,         // treasures in all chests at the level's start
        TreasuresCollected = 1,     // collected from destroyed chests
        CountedBlocks = 2,          // blocks that count for destruction at the start
        CountedBlocksDestroyed = 3, // of those, destroyed at completion
        JewelChests = 4,            // chests that held a jewel
        JewelsCaught = 5,           // jewels caught by the bat
        CounterCount = 6
    };

    // No level can be played in less (the ball must first reach a block), and
    // none takes longer: a time outside is no result and never a record.
    static constexpr float ShortestTime = 1.0f;
    static constexpr float LongestTime = 360000.0f;
    static bool IsUsableTime(float seconds)
    {
        return std::isfinite(seconds) && seconds >= ShortestTime && seconds <= LongestTime;
    }

    int32_t stage = 0;
    int32_t level = 0;
    float time = 0.0f;
    uint32_t counters[CounterCount] = {0, 0, 0, 0, 0, 0};
};

} // namespace Corvalid
