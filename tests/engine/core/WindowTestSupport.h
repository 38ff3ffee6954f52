#pragma once
// What the window and input tests share: a disabled log, a configuration with
// the engine's variables (no settings file), and a pump that dispatches every
// pending message the way the program's loop does, and the device codes of
// the keys and buttons they press through the platform's test seam.
#include "engine/core/Config.h"
#include "engine/core/Log.h"

#include "platform/window/MessagePump.h"

#include <memory>

namespace WindowTestSupport {

// Keys by device code: the scan code, extended keys at 0x80 and up.
namespace DeviceKey {
constexpr int Escape = 1, Digit1 = 2, Digit2 = 3, Backspace = 14;
constexpr int Q = 16, E = 18, I = 23, P = 25, Enter = 28;
constexpr int A = 30, D = 32, F = 33, G = 34, H = 35, J = 36, Semicolon = 39, Backslash = 43;
constexpr int X = 45, C = 46, B = 48, LeftAlt = 56, Space = 57, F4 = 62, Numpad0 = 82;
constexpr int PrintScreen = 183, RightAlt = 184, LeftSystem = 219;
} // namespace DeviceKey

// Mouse buttons by the device's numbering.
namespace DeviceButton {
constexpr int Left = 0, Right = 1;
} // namespace DeviceButton

inline void PumpMessages() {
    platform::Message message;
    while (platform::MessagePump::Peek(message)) platform::MessagePump::Dispatch(message);
}

struct Services {
    VantorEngine::Log log{"", "window", "Test", false, false};
    VantorEngine::Config config{"", "", &log, nullptr, nullptr, "", false, false, false};

    bool ExitIssued() const { return !config.IsCommandIdle("exit"); }
};

} // namespace WindowTestSupport
