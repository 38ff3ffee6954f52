#pragma once
// The device codes of the keys, named: what KeyEvent::code and the keyboard
// state are indexed by. A code is the key's scan-code number on a US keyboard;
// the extended keys (right-hand Ctrl and Alt, the arrow and editing block,
// keypad Enter and divide, Print Screen, Pause, the system keys) sit at their
// scan code plus 0x80. The input module, the engine's key-name table and the
// tests all take the codes from here.
namespace platform {

namespace DeviceKey {
constexpr int Escape = 0x01;
// The digits of the main block: Digit1 to Digit9 are 0x02 to 0x0A, Digit0 0x0B.
constexpr int Digit1 = 0x02, Digit2 = 0x03, Digit3 = 0x04, Digit4 = 0x05, Digit5 = 0x06;
constexpr int Digit6 = 0x07, Digit7 = 0x08, Digit8 = 0x09, Digit9 = 0x0A, Digit0 = 0x0B;
constexpr int Minus = 0x0C, Equals = 0x0D, Backspace = 0x0E, Tab = 0x0F;
constexpr int Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16, I = 0x17;
constexpr int O = 0x18, P = 0x19, LeftBracket = 0x1A, RightBracket = 0x1B, Enter = 0x1C;
constexpr int LeftControl = 0x1D;
constexpr int A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24, K = 0x25;
constexpr int L = 0x26, Semicolon = 0x27, Apostrophe = 0x28, Grave = 0x29, LeftShift = 0x2A;
constexpr int Backslash = 0x2B;
constexpr int Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;
constexpr int Comma = 0x33, Period = 0x34, Slash = 0x35, RightShift = 0x36;
constexpr int NumpadMultiply = 0x37, LeftAlt = 0x38, Space = 0x39, CapsLock = 0x3A;
constexpr int F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41;
constexpr int F8 = 0x42, F9 = 0x43, F10 = 0x44;
constexpr int NumLock = 0x45, ScrollLock = 0x46;
constexpr int Numpad7 = 0x47, Numpad8 = 0x48, Numpad9 = 0x49, NumpadMinus = 0x4A;
constexpr int Numpad4 = 0x4B, Numpad5 = 0x4C, Numpad6 = 0x4D, NumpadPlus = 0x4E;
constexpr int Numpad1 = 0x4F, Numpad2 = 0x50, Numpad3 = 0x51, Numpad0 = 0x52;
constexpr int NumpadDecimal = 0x53;
constexpr int Oem102 = 0x56; // the extra key left of Z on European keyboards
constexpr int F11 = 0x57, F12 = 0x58, F13 = 0x64, F14 = 0x65, F15 = 0x66;
constexpr int NumpadEquals = 0x8D, NumpadEnter = 0x9C, RightControl = 0x9D;
constexpr int Mute = 0xA0, VolumeDown = 0xAE, VolumeUp = 0xB0;
constexpr int NumpadDivide = 0xB5, PrintScreen = 0xB7, RightAlt = 0xB8, Pause = 0xC5;
constexpr int Home = 0xC7, Up = 0xC8, PageUp = 0xC9, Left = 0xCB, Right = 0xCD;
constexpr int End = 0xCF, Down = 0xD0, PageDown = 0xD1, Insert = 0xD2, Delete = 0xD3;
constexpr int LeftSystem = 0xDB, RightSystem = 0xDC, Menu = 0xDD;
} // namespace DeviceKey

// The mouse device's button numbers (MouseEvent::button, MouseState::buttons).
namespace DeviceButton {
constexpr int Left = 0, Right = 1, Middle = 2, Side1 = 3, Side2 = 4;
constexpr int Count = 8;
} // namespace DeviceButton

} // namespace platform
