#pragma once
// One display driver: its description, the desktop's current mode, the display
// modes it offers (largest first) and its rendering devices.
#include "platform/graphics/DisplayMode.h"
#include "platform/graphics/GraphicsDeviceInfo.h"

#include <string>
#include <vector>

namespace platform {

struct GraphicsDriver {
    std::string description;
    // The driver of the primary display (the only one listed here).
    bool primary = true;
    // It can render into a window.
    bool rendersWindowed = true;
    // The desktop's current size and depth (a 24-bit desktop is reported as 32).
    DisplayMode desktop;
    // Sorted by width, then height, then bits, largest first.
    std::vector<DisplayMode> modes;
    std::vector<GraphicsDeviceInfo> devices;
};

} // namespace platform
