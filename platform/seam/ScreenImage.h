#pragma once
// What the X server shows on the screen, read from the root window: the
// pictures of every program's windows as a person would see them.
#include <cstdint>
#include <vector>

namespace platform {

class ScreenImage {
public:
    // Red, green and blue bytes, top row first; false without an X server.
    static bool Read(std::vector<std::uint8_t>& rgb, int& width, int& height);
};

} // namespace platform
