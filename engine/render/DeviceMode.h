#pragma once
// One display mode a rendering device can draw in: its size and its bit depth
// as the device renders it (16, or 32 for every deeper display mode).
#include "platform/graphics/DisplayMode.h"

#include <cstdint>

namespace VantorEngine {

struct DeviceMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 0;
    // The driver's display mode this entry stands for.
    const platform::DisplayMode* displayMode = nullptr;
};

} // namespace VantorEngine
