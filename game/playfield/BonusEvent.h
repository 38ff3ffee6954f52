#pragma once
// A pick-up for the game panel: the bonus type caught by the bat (0 .. 18),
// 19 for a rocket block's rockets and 20 for a rail block's shot reaching the
// bat, with the world position it happened at.
#include <cstdint>

namespace Corvalid {

struct BonusEvent {
    int32_t type = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace Corvalid
