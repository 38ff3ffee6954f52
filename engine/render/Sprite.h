#pragma once
// One camera-facing square of a sprite batch. Owners read and write the
// fields directly; the batch turns the live sprites into quads every frame.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace VantorEngine {

struct Sprite {
    // 1: not in use, not drawn.
    uint8_t free = 1;
    // Distance in front of the batch's camera, written by the batch update
    // while depth sorting is on.
    float depth = 0.0f;
    // World position of the centre.
    Vector3 position;
    // Half the side of the square.
    float size = 0.0f;
    // Radians about the camera's look axis; ignored when at most 0.0001.
    float rotation = 0.0f;
    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace VantorEngine
