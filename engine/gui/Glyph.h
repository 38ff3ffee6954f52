#pragma once
// One character of a GUI font: a rectangle of the font texture and the
// glyph's width relative to the font height.
#include <cstdint>

namespace VantorEngine {

struct Glyph {
    uint16_t code = 0;
    // Lower-left corner and size of the rectangle, in texture coordinates.
    float u = 0.0f;
    float v = 0.0f;
    float du = 0.0f;
    float dv = 0.0f;
    // The quad is width x height wide.
    float width = 0.0f;
};

} // namespace VantorEngine
