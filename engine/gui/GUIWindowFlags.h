#pragma once
// The bits of a GUI window's flag word.
#include <cstdint>

namespace VantorEngine {

struct GUIWindowFlags {
    // The window wants to be shown; it is, while every ancestor is shown too.
    static constexpr uint32_t Visible = 0x01;
    // Depths of a root window: back -1, middle -5, front -10 (without any: -3).
    static constexpr uint32_t DepthBack = 0x02;
    static constexpr uint32_t DepthMiddle = 0x04;
    static constexpr uint32_t DepthFront = 0x08;
    static constexpr uint32_t DepthFlags = DepthBack | DepthMiddle | DepthFront;
    // The quad's v (or u) texture coordinates are mirrored. FlipU also keeps
    // a checked check box from being unchecked by a click.
    static constexpr uint32_t FlipV = 0x10;
    static constexpr uint32_t FlipU = 0x20;
};

} // namespace VantorEngine
