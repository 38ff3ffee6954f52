#pragma once
// Lists the display drivers with their devices and display modes.
//
// Linux desktops (and Xvfb) offer one display mode, so the list is made of
// the standard PC sizes from 640x480 up to the desktop's size, each at 16 and
// 32 bits, plus the desktop's own size. A desktop of at least 640x400 that is
// smaller than 800x600 lists 640x480 and 800x600 as well: the full-screen
// picture is scaled down into it with bars. There is one driver, the primary
// display. Its devices: a hardware device when OpenGL runs on a GPU, and
// always a software device on the same OpenGL path, so that the engine's
// fall-back to software can run.
//
// Main thread only: the device capabilities are read from a short-lived
// hidden OpenGL window.
#include "platform/graphics/GraphicsDriver.h"

#include <cstdint>
#include <vector>

namespace platform {

class GraphicsDriverList {
public:
    // Empty when no OpenGL context can be made (no display).
    static std::vector<GraphicsDriver> Enumerate();

    // The display modes for a desktop of the given size, largest first.
    static std::vector<DisplayMode> ModesForDesktop(uint32_t width, uint32_t height);

    // Seams for tests. A desktop size of 0 x 0 reads the real one.
    static void SetDesktopSizeForTests(uint32_t width, uint32_t height);
    // Lists a hardware device even when OpenGL runs in software.
    static void SetListHardwareDeviceForTests(bool list);
};

} // namespace platform
