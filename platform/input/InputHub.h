#pragma once
// The one place the system's keyboard and mouse events arrive (from the
// message pump): it keeps the key and button state and hands every event, in
// order, to the reading devices. Events count only while one of our windows
// has the focus; losing it releases whatever was held.
#include "platform/input/InputEvent.h"

#include <cstdint>

namespace platform {

class KeyboardDevice;
class MouseDevice;

class InputHub {
public:
    static void OnFocus(std::uint32_t window, bool focused);
    static void OnKey(std::uint32_t window, int sdlScancode, int sdlKeycode, bool down, bool repeat,
                      std::uint32_t timeMs);
    static void OnMouseMotion(std::uint32_t window, int dx, int dy, std::uint32_t timeMs);
    // (screenX, screenY): where the pointer was on the screen when it
    // happened, when placed (it is known).
    static void OnMouseButton(std::uint32_t window, int sdlButton, bool down, std::uint32_t timeMs, EventClock clock,
                              bool placed, int screenX, int screenY);
    static void OnMouseWheel(std::uint32_t window, std::int32_t units, std::uint32_t timeMs);

    static void Register(KeyboardDevice* device);
    static void Unregister(KeyboardDevice* device);
    static void Register(MouseDevice* device);
    static void Unregister(MouseDevice* device);

    // The sequence number of the last event handed to the devices.
    static std::uint32_t LastSequence();

    static bool AnyWindowFocused();
    static bool IsFocused(std::uint32_t window);
    // Keyboard state by device code, 0x80 when down.
    static const std::uint8_t* KeyState();
    static const std::array<std::uint8_t, 8>& ButtonState();
    static bool IsVirtualKeyDown(int virtualKey);
};

} // namespace platform
