#pragma once
// The machine's best time of one level and the display name of the profile
// that set it.
#include <cstdint>
#include <string>

namespace Corvalid {

struct BestLevelTime {
    int32_t stage = 0;
    int32_t level = 0;
    float time = 0.0f;
    std::u16string holder;
};

} // namespace Corvalid
