/*
 * The two ball kinds, whose values index the ball's paired arrays.
 */
#pragma once
#include <cstdint>

namespace Corvalid {

enum BallKind : int32_t {
    BallSimple = 0,
    BallSuper = 1,
};

} // namespace Corvalid
