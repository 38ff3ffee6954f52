#include "engine/core/Random.h"

namespace VantorEngine {

std::uint32_t RandomSeed = 0;

int RandomInt(int min, int max)
{
    std::uint32_t r = static_cast<std::uint32_t>(RandomNext());
    if (max < min)
        return min;
    // The span is counted on unsigned 32-bit values; only the full 32-bit
    // range wraps it to 0, and there every r already lies in range.
    std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u;
    std::uint32_t offset = span == 0 ? r : r % span;
    return static_cast<int>(static_cast<std::uint32_t>(min) + offset);
}

} // namespace VantorEngine
