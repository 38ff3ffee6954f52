#pragma once
// The machine's best time of one stage and the display name of the profile
// that set it.
#include <cstdint>
#include <string>

namespace Corvalid {

struct BestStageTime {
    int32_t stage = 0;
    float time = 0.0f;
    std::u16string holder;
};

} // namespace Corvalid
