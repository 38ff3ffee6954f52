#pragma once
// What the keyboard and mouse devices report. Buffered events carry a
// sequence number shared by both devices, so their order can be told apart,
// and their time in milliseconds on the clock named by the event.
#include <array>
#include <cstdint>

namespace platform {

enum class InputResult {
    Ok,
    NotReading,  // the device was not reading
    NotBuffered, // no buffer size was set
};

struct KeyEvent {
    std::uint8_t code = 0; // device code (see KeyCodes)
    bool down = false;
    std::uint32_t timeMs = 0;
    std::uint32_t sequence = 0;
};

// The clock of an event's time. Taken: when the program took the event from
// the system's queue, which a slow frame delays. Server: when the window
// system saw the button, on its own clock, whenever the program takes it.
// Only times on one clock can be compared.
enum class EventClock : std::uint8_t { Taken, Server };

enum class MouseObject { AxisX, AxisY, Wheel, Button };

struct MouseEvent {
    MouseObject object = MouseObject::AxisX;
    int button = 0;         // 0 to 7 for Button
    std::int32_t value = 0; // movement in device units; wheel in 120 units a notch
    bool down = false;      // for Button
    std::uint32_t timeMs = 0;
    EventClock clock = EventClock::Taken;
    std::uint32_t sequence = 0;
    // For Button: where the pointer was on the screen when it happened; not
    // placed when that is not known (a release made by losing the focus).
    bool placed = false;
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
};

// Relative movement since the previous state read; buttons 0x80 when down.
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;
    std::array<std::uint8_t, 8> buttons{};
};

constexpr int WheelUnitsPerNotch = 120;

// Movements (of one axis, or of the wheel) may be told as one, their values
// added; keys and buttons never.
inline bool IsMovement(const KeyEvent&)
{
    return false;
}
inline bool IsMovement(const MouseEvent& event)
{
    return event.object != MouseObject::Button;
}
inline bool SameMovement(const KeyEvent&, const KeyEvent&)
{
    return false;
}
inline bool SameMovement(const MouseEvent& a, const MouseEvent& b)
{
    return IsMovement(a) && a.object == b.object;
}
inline void AddMovement(KeyEvent&, const KeyEvent&) {}
// The later movement's time is kept; the earlier's place in the order.
inline void AddMovement(MouseEvent& into, const MouseEvent& later)
{
    into.value += later.value;
    into.timeMs = later.timeMs;
}

} // namespace platform
