/*
 * Turns window, keyboard and mouse notifications into held state and numbered events for the
 * registered devices. The input handlers drop input for a window outside the focused set, write
 * the state tables, then pass an event to SendKey or SendMouse, which number it and deliver it.
 * State is written before delivery, so a device that looks at it while receiving an event finds
 * the new value. Everything lives in file-level variables without a lock, so calls must not
 * overlap between threads.
 */
#include "platform/input/InputHub.h"

#include "platform/input/DeviceKey.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"

#include <algorithm>
#include <set>
#include <vector>

namespace platform {

namespace {

// A set, because one window may gain the focus before another reports losing it; held keys are
// released only when it becomes empty.
std::set<std::uint32_t> focusedWindows;
std::vector<KeyboardDevice*> keyboards;
std::vector<MouseDevice*> mice;
std::uint8_t keyState[256] = {};
std::array<std::uint8_t, 8> buttonState{};
bool virtualKeys[256] = {};
// Incremented before use, so the first event gets 1 and 0 means none was sent yet.
std::uint32_t sequence = 0;

// All keyboards receive the same number for one event, and a number is used up even when no device
// is registered.
void SendKey(int code, bool down, std::uint32_t timeMs)
{
    KeyEvent event;
    event.code = static_cast<std::uint8_t>(code);
    event.down = down;
    event.timeMs = timeMs;
    event.sequence = ++sequence;
    for (KeyboardDevice* device : keyboards)
        device->Deliver(event);
}

// Takes the event by value, so stamping it leaves the caller's copy free for reuse.
void SendMouse(MouseEvent event, std::uint32_t timeMs, EventClock clock = EventClock::Taken)
{
    event.timeMs = timeMs;
    event.clock = clock;
    event.sequence = ++sequence;
    for (MouseDevice* device : mice)
        device->Deliver(event);
}

// Code 0 stands for no virtual key and is ignored, as is anything outside the table.
void SetVirtualKey(int virtualKey, bool down)
{
    if (virtualKey > 0 && virtualKey < 256)
        virtualKeys[virtualKey] = down;
}

// The generic Shift, Ctrl and Alt codes are down while either side is.
void UpdateGenericModifiers()
{
    // Recomputed from both sides: with both Shift keys held, releasing the left one leaves the
    // generic code down.
    virtualKeys[VirtualKey::Shift] = virtualKeys[VirtualKey::LeftShift] || virtualKeys[VirtualKey::RightShift];
    virtualKeys[VirtualKey::Control] = virtualKeys[VirtualKey::LeftControl] || virtualKeys[VirtualKey::RightControl];
    virtualKeys[VirtualKey::Alt] = virtualKeys[VirtualKey::LeftAlt] || virtualKeys[VirtualKey::RightAlt];
}

// The key table gives both sides of a modifier the same generic code, so the device code decides
// the side here.
int SidedVirtualKey(int deviceCode, int virtualKey)
{
    switch (deviceCode) {
    case DeviceKey::LeftShift:
        return VirtualKey::LeftShift;
    case DeviceKey::RightShift:
        return VirtualKey::RightShift;
    case DeviceKey::LeftControl:
        return VirtualKey::LeftControl;
    case DeviceKey::RightControl:
        return VirtualKey::RightControl;
    case DeviceKey::LeftAlt:
        return VirtualKey::LeftAlt;
    case DeviceKey::RightAlt:
        return VirtualKey::RightAlt;
    default:
        return virtualKey;
    }
}

// Without the focus nothing is held any more: every device sees the releases.
void ReleaseEverything(std::uint32_t timeMs)
{
    for (int code = 0; code < 256; ++code) {
        if (!keyState[code])
            continue;
        keyState[code] = 0;
        SendKey(code, false, timeMs);
    }
    for (int button = 0; button < 8; ++button) {
        if (!buttonState[button])
            continue;
        buttonState[button] = 0;
        // A fresh event already has down and placed false, which makes it a release at no known
        // position.
        MouseEvent event;
        event.object = MouseObject::Button;
        event.button = button;
        SendMouse(event, timeMs);
    }
    // Cleared as a whole, since keys without a device code are held only here and got no release
    // above.
    std::fill(std::begin(virtualKeys), std::end(virtualKeys), false);
}

} // namespace

void InputHub::OnFocus(std::uint32_t window, bool focused)
{
    if (focused) {
        focusedWindows.insert(window);
        return;
    }
    focusedWindows.erase(window);
    if (focusedWindows.empty())
        ReleaseEverything(0);
}

void InputHub::OnKey(std::uint32_t window, int sdlScancode, int sdlKeycode, bool down, bool repeat,
                     std::uint32_t timeMs)
{
    if (!focusedWindows.count(window) || repeat)
        return;
    int code = KeyCodes::DeviceCode(sdlScancode);
    // Done before the check for code 0, so a key without a device code still shows in
    // IsVirtualKeyDown.
    SetVirtualKey(SidedVirtualKey(code, KeyCodes::VirtualKeyCode(sdlScancode, sdlKeycode)), down);
    UpdateGenericModifiers();
    if (code == 0)
        return;
    keyState[code] = down ? 0x80 : 0;
    SendKey(code, down, timeMs);
}

void InputHub::OnMouseMotion(std::uint32_t window, int dx, int dy, std::uint32_t timeMs)
{
    if (!focusedWindows.count(window))
        return;
    // One motion becomes up to two events: dx 5 and dy -3 give AxisX 5, then AxisY -3 with the
    // next sequence number and the same time.
    MouseEvent event;
    if (dx != 0) {
        event.object = MouseObject::AxisX;
        event.value = dx;
        SendMouse(event, timeMs);
    }
    if (dy != 0) {
        event.object = MouseObject::AxisY;
        event.value = dy;
        SendMouse(event, timeMs);
    }
}

void InputHub::OnMouseButton(std::uint32_t window, int sdlButton, bool down, std::uint32_t timeMs, EventClock clock,
                             bool placed, int screenX, int screenY)
{
    if (!focusedWindows.count(window))
        return;
    SetVirtualKey(KeyCodes::VirtualKeyOfMouseButton(sdlButton), down);
    int button = KeyCodes::DeviceButton(sdlButton);
    // Guards the index below; DeviceButton returns -1 or 0 to 7.
    if (button < 0)
        return;
    buttonState[button] = down ? 0x80 : 0;
    MouseEvent event;
    event.object = MouseObject::Button;
    event.button = button;
    event.down = down;
    event.placed = placed;
    event.screenX = screenX;
    event.screenY = screenY;
    SendMouse(event, timeMs, clock);
}

void InputHub::OnMouseWheel(std::uint32_t window, std::int32_t units, std::uint32_t timeMs)
{
    if (!focusedWindows.count(window) || units == 0)
        return;
    MouseEvent event;
    event.object = MouseObject::Wheel;
    event.value = units;
    SendMouse(event, timeMs);
}

// Only the pointer is kept, so the device must unregister before it is destroyed. Registering or
// unregistering from inside Deliver would disturb the loop walking this list.
void InputHub::Register(KeyboardDevice* device)
{
    keyboards.push_back(device);
}
void InputHub::Unregister(KeyboardDevice* device)
{
    keyboards.erase(std::remove(keyboards.begin(), keyboards.end(), device), keyboards.end());
}
void InputHub::Register(MouseDevice* device)
{
    mice.push_back(device);
}
void InputHub::Unregister(MouseDevice* device)
{
    mice.erase(std::remove(mice.begin(), mice.end(), device), mice.end());
}

std::uint32_t InputHub::LastSequence()
{
    return sequence;
}

bool InputHub::AnyWindowFocused()
{
    return !focusedWindows.empty();
}
bool InputHub::IsFocused(std::uint32_t window)
{
    return focusedWindows.count(window) != 0;
}
// Points at the live table of 256 entries, not a snapshot; later events change what the caller
// sees.
const std::uint8_t* InputHub::KeyState()
{
    return keyState;
}
const std::array<std::uint8_t, 8>& InputHub::ButtonState()
{
    return buttonState;
}

bool InputHub::IsVirtualKeyDown(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < 256 && virtualKeys[virtualKey];
}

} // namespace platform
