#pragma once
// One change of a key or mouse button that a frame read: going down or up,
// and, where the device's event said so, when it happened and (for a mouse
// button) where the pointer was.
#include "platform/input/InputEvent.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

struct KeyTransition {
    std::string name;
    bool down = false;
    // The event's time in milliseconds on its clock; not timed when the
    // change was read from the device's state instead of its events.
    bool timed = false;
    platform::EventClock clock = platform::EventClock::Taken;
    std::uint32_t timeMs = 0;
    // Where it came among the keyboard's and the mouse's events, by the
    // numbers the window's keys and characters carry too; not sequenced
    // when the change was read from the device's state.
    bool sequenced = false;
    std::uint32_t sequence = 0;
    // For a mouse button: the pointer's position in the engine window's
    // client pixels when it happened; not placed when that is not known.
    bool placed = false;
    int x = 0;
    int y = 0;
};

} // namespace VantorEngine
