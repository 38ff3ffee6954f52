#pragma once
// Key numbering of the layer. Input devices report device codes: the key's
// scan-code number on a US keyboard, with the extended keys (right-hand
// Ctrl and Alt, the arrow and editing block, keypad Enter and divide, Print
// Screen, Pause, the system keys) at the scan code plus 0x80. Window key
// messages and the asynchronous key state use virtual-key codes, which follow
// the keyboard layout for letters and digits.
namespace platform {

namespace VirtualKey {
constexpr int LeftButton = 0x01, RightButton = 0x02, MiddleButton = 0x04, XButton1 = 0x05, XButton2 = 0x06;
constexpr int Backspace = 0x08, Tab = 0x09, Clear = 0x0C, Enter = 0x0D;
constexpr int Shift = 0x10, Control = 0x11, Alt = 0x12, Pause = 0x13, CapsLock = 0x14, Escape = 0x1B;
constexpr int Space = 0x20, PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr int PrintScreen = 0x2C, Insert = 0x2D, Delete = 0x2E;
constexpr int Digit0 = 0x30;  // '0' to '9' are 0x30 to 0x39
constexpr int LetterA = 0x41; // 'A' to 'Z' are 0x41 to 0x5A
constexpr int LeftSystem = 0x5B, RightSystem = 0x5C, Menu = 0x5D;
constexpr int Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F;
constexpr int F1 = 0x70, F4 = 0x73, F10 = 0x79, F12 = 0x7B;
constexpr int NumLock = 0x90, ScrollLock = 0x91;
constexpr int LeftShift = 0xA0, RightShift = 0xA1, LeftControl = 0xA2, RightControl = 0xA3;
constexpr int LeftAlt = 0xA4, RightAlt = 0xA5;
constexpr int Semicolon = 0xBA, Equals = 0xBB, Comma = 0xBC, Minus = 0xBD, Period = 0xBE, Slash = 0xBF;
constexpr int Grave = 0xC0, LeftBracket = 0xDB, Backslash = 0xDC, RightBracket = 0xDD, Apostrophe = 0xDE;
constexpr int Oem102 = 0xE2;
} // namespace VirtualKey

class KeyCodes {
public:
    // The device code of an SDL scancode; 0 for a key without one.
    static int DeviceCode(int sdlScancode);
    // The virtual-key code of a key message, from its SDL scancode and keycode
    // (the keycode decides letters and digits, as the layout puts them); 0 for none.
    static int VirtualKeyCode(int sdlScancode, int sdlKeycode);
    // The virtual-key code of a mouse button as SDL numbers them (1 left, 2 middle, 3 right...).
    static int VirtualKeyOfMouseButton(int sdlButton);
    // The device's button number of an SDL mouse button (0 left, 1 right, 2 middle, 3 and 4 the
    // side buttons); -1 when the device has no such button.
    static int DeviceButton(int sdlButton);
    // The other way round, for injecting input by the layer's own numbering:
    // the SDL scancode of a device code and the SDL button of a device button;
    // 0 when there is none.
    static int SdlScancode(int deviceCode);
    static int SdlButton(int deviceButton);
};

} // namespace platform
