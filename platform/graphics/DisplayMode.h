#pragma once
// One display mode the device can render in: a size and a bit depth (16 or 32).
#include <cstdint>

namespace platform {

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 0;

    bool operator==(const DisplayMode& other) const
    {
        return width == other.width && height == other.height && bits == other.bits;
    }
    bool operator!=(const DisplayMode& other) const { return !(*this == other); }
};

} // namespace platform
