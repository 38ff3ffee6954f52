#pragma once
// What the X server shows in a window, ours or another program's, read on a
// connection of its own: for tests that check a picture drawn into a window
// they did not make (the screensaver's preview inside a foreign window).
#include "platform/window/NativeWindowId.h"

#include <cstdint>
#include <vector>

namespace platform {

class WindowPixels {
public:
    // Red, green and blue per pixel, top row first; false when the window
    // does not exist or there is no X server.
    static bool Read(NativeWindowId id, std::vector<uint8_t>& rgb, int& width, int& height);
};

} // namespace platform
