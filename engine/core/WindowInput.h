#pragma once
// One key or character message the window received in the current frame.
#include <cstdint>

namespace VantorEngine {

struct WindowInput {
    // A typed character rather than a key.
    bool isChar = false;
    // Virtual-key code of the key, or UTF-16 code unit of the character.
    std::uint16_t code = 0;
    // Where it came among the keyboard and mouse events (InputHub's order).
    std::uint32_t sequence = 0;
    // The device code of the key that made it, 0 when none did.
    int deviceKey = 0;
};

} // namespace VantorEngine
