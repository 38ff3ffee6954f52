#include "platform/input/KeyCodes.h"

#include <SDL.h>

#include <array>

namespace platform {

namespace {

struct KeyEntry {
    SDL_Scancode scancode;
    int deviceCode;
    int virtualKey;
};

// Every key of a PC keyboard with its scan code (extended keys at 0x80 and up)
// and its virtual-key code.
const KeyEntry keyTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, VirtualKey::Escape},
    {SDL_SCANCODE_1, 0x02, 0x31}, {SDL_SCANCODE_2, 0x03, 0x32}, {SDL_SCANCODE_3, 0x04, 0x33},
    {SDL_SCANCODE_4, 0x05, 0x34}, {SDL_SCANCODE_5, 0x06, 0x35}, {SDL_SCANCODE_6, 0x07, 0x36},
    {SDL_SCANCODE_7, 0x08, 0x37}, {SDL_SCANCODE_8, 0x09, 0x38}, {SDL_SCANCODE_9, 0x0A, 0x39},
    {SDL_SCANCODE_0, 0x0B, 0x30},
    {SDL_SCANCODE_MINUS, 0x0C, VirtualKey::Minus}, {SDL_SCANCODE_EQUALS, 0x0D, VirtualKey::Equals},
    {SDL_SCANCODE_BACKSPACE, 0x0E, VirtualKey::Backspace}, {SDL_SCANCODE_TAB, 0x0F, VirtualKey::Tab},
    {SDL_SCANCODE_Q, 0x10, 'Q'}, {SDL_SCANCODE_W, 0x11, 'W'}, {SDL_SCANCODE_E, 0x12, 'E'},
    {SDL_SCANCODE_R, 0x13, 'R'}, {SDL_SCANCODE_T, 0x14, 'T'}, {SDL_SCANCODE_Y, 0x15, 'Y'},
    {SDL_SCANCODE_U, 0x16, 'U'}, {SDL_SCANCODE_I, 0x17, 'I'}, {SDL_SCANCODE_O, 0x18, 'O'},
    {SDL_SCANCODE_P, 0x19, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, VirtualKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, VirtualKey::RightBracket},
    {SDL_SCANCODE_RETURN, 0x1C, VirtualKey::Enter}, {SDL_SCANCODE_LCTRL, 0x1D, VirtualKey::Control},
    {SDL_SCANCODE_A, 0x1E, 'A'}, {SDL_SCANCODE_S, 0x1F, 'S'}, {SDL_SCANCODE_D, 0x20, 'D'},
    {SDL_SCANCODE_F, 0x21, 'F'}, {SDL_SCANCODE_G, 0x22, 'G'}, {SDL_SCANCODE_H, 0x23, 'H'},
    {SDL_SCANCODE_J, 0x24, 'J'}, {SDL_SCANCODE_K, 0x25, 'K'}, {SDL_SCANCODE_L, 0x26, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, VirtualKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, 0x28, VirtualKey::Apostrophe}, {SDL_SCANCODE_GRAVE, 0x29, VirtualKey::Grave},
    {SDL_SCANCODE_LSHIFT, 0x2A, VirtualKey::Shift}, {SDL_SCANCODE_BACKSLASH, 0x2B, VirtualKey::Backslash},
    {SDL_SCANCODE_Z, 0x2C, 'Z'}, {SDL_SCANCODE_X, 0x2D, 'X'}, {SDL_SCANCODE_C, 0x2E, 'C'},
    {SDL_SCANCODE_V, 0x2F, 'V'}, {SDL_SCANCODE_B, 0x30, 'B'}, {SDL_SCANCODE_N, 0x31, 'N'},
    {SDL_SCANCODE_M, 0x32, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, VirtualKey::Comma}, {SDL_SCANCODE_PERIOD, 0x34, VirtualKey::Period},
    {SDL_SCANCODE_SLASH, 0x35, VirtualKey::Slash}, {SDL_SCANCODE_RSHIFT, 0x36, VirtualKey::Shift},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, VirtualKey::Multiply}, {SDL_SCANCODE_LALT, 0x38, VirtualKey::Alt},
    {SDL_SCANCODE_SPACE, 0x39, VirtualKey::Space}, {SDL_SCANCODE_CAPSLOCK, 0x3A, VirtualKey::CapsLock},
    {SDL_SCANCODE_F1, 0x3B, 0x70}, {SDL_SCANCODE_F2, 0x3C, 0x71}, {SDL_SCANCODE_F3, 0x3D, 0x72},
    {SDL_SCANCODE_F4, 0x3E, 0x73}, {SDL_SCANCODE_F5, 0x3F, 0x74}, {SDL_SCANCODE_F6, 0x40, 0x75},
    {SDL_SCANCODE_F7, 0x41, 0x76}, {SDL_SCANCODE_F8, 0x42, 0x77}, {SDL_SCANCODE_F9, 0x43, 0x78},
    {SDL_SCANCODE_F10, 0x44, 0x79},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, VirtualKey::NumLock}, {SDL_SCANCODE_SCROLLLOCK, 0x46, VirtualKey::ScrollLock},
    {SDL_SCANCODE_KP_7, 0x47, 0x67}, {SDL_SCANCODE_KP_8, 0x48, 0x68}, {SDL_SCANCODE_KP_9, 0x49, 0x69},
    {SDL_SCANCODE_KP_MINUS, 0x4A, VirtualKey::Subtract},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64}, {SDL_SCANCODE_KP_5, 0x4C, 0x65}, {SDL_SCANCODE_KP_6, 0x4D, 0x66},
    {SDL_SCANCODE_KP_PLUS, 0x4E, VirtualKey::Add},
    {SDL_SCANCODE_KP_1, 0x4F, 0x61}, {SDL_SCANCODE_KP_2, 0x50, 0x62}, {SDL_SCANCODE_KP_3, 0x51, 0x63},
    {SDL_SCANCODE_KP_0, 0x52, 0x60}, {SDL_SCANCODE_KP_PERIOD, 0x53, VirtualKey::Decimal},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, VirtualKey::Oem102},
    {SDL_SCANCODE_F11, 0x57, 0x7A}, {SDL_SCANCODE_F12, 0x58, 0x7B},
    {SDL_SCANCODE_F13, 0x64, 0x7C}, {SDL_SCANCODE_F14, 0x65, 0x7D}, {SDL_SCANCODE_F15, 0x66, 0x7E},
    {SDL_SCANCODE_KP_EQUALS, 0x8D, 0},
    {SDL_SCANCODE_KP_ENTER, 0x9C, VirtualKey::Enter}, {SDL_SCANCODE_RCTRL, 0x9D, VirtualKey::Control},
    {SDL_SCANCODE_MUTE, 0xA0, 0xAD}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0, 0xAF},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, VirtualKey::Divide}, {SDL_SCANCODE_PRINTSCREEN, 0xB7, VirtualKey::PrintScreen},
    {SDL_SCANCODE_RALT, 0xB8, VirtualKey::Alt},
    {SDL_SCANCODE_PAUSE, 0xC5, VirtualKey::Pause}, {SDL_SCANCODE_HOME, 0xC7, VirtualKey::Home},
    {SDL_SCANCODE_UP, 0xC8, VirtualKey::Up}, {SDL_SCANCODE_PAGEUP, 0xC9, VirtualKey::PageUp},
    {SDL_SCANCODE_LEFT, 0xCB, VirtualKey::Left}, {SDL_SCANCODE_RIGHT, 0xCD, VirtualKey::Right},
    {SDL_SCANCODE_END, 0xCF, VirtualKey::End}, {SDL_SCANCODE_DOWN, 0xD0, VirtualKey::Down},
    {SDL_SCANCODE_PAGEDOWN, 0xD1, VirtualKey::PageDown}, {SDL_SCANCODE_INSERT, 0xD2, VirtualKey::Insert},
    {SDL_SCANCODE_DELETE, 0xD3, VirtualKey::Delete},
    {SDL_SCANCODE_LGUI, 0xDB, VirtualKey::LeftSystem}, {SDL_SCANCODE_RGUI, 0xDC, VirtualKey::RightSystem},
    {SDL_SCANCODE_APPLICATION, 0xDD, VirtualKey::Menu},
};

struct Tables {
    std::array<int, SDL_NUM_SCANCODES> device{};
    std::array<int, SDL_NUM_SCANCODES> virtualKey{};
    std::array<int, 256> scancode{};
    Tables() {
        for (const KeyEntry& entry : keyTable) {
            device[entry.scancode] = entry.deviceCode;
            virtualKey[entry.scancode] = entry.virtualKey;
            scancode[entry.deviceCode] = entry.scancode;
        }
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

bool InRange(int scancode) { return scancode > 0 && scancode < SDL_NUM_SCANCODES; }

} // namespace

int KeyCodes::DeviceCode(int sdlScancode) {
    return InRange(sdlScancode) ? GetTables().device[sdlScancode] : 0;
}

int KeyCodes::VirtualKeyCode(int sdlScancode, int sdlKeycode) {
    // Letters and digits follow the layout: the key that types 'a' is 'A'.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return VirtualKey::LetterA + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return VirtualKey::Digit0 + (sdlKeycode - SDLK_0);
    return InRange(sdlScancode) ? GetTables().virtualKey[sdlScancode] : 0;
}

int KeyCodes::VirtualKeyOfMouseButton(int sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return VirtualKey::LeftButton;
    case SDL_BUTTON_MIDDLE: return VirtualKey::MiddleButton;
    case SDL_BUTTON_RIGHT: return VirtualKey::RightButton;
    case SDL_BUTTON_X1: return VirtualKey::XButton1;
    case SDL_BUTTON_X2: return VirtualKey::XButton2;
    default: return 0;
    }
}

int KeyCodes::DeviceButton(int sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return sdlButton >= SDL_BUTTON_X1 && sdlButton <= 8 ? sdlButton - 1 : -1;
    }
}

int KeyCodes::SdlScancode(int deviceCode) {
    return deviceCode > 0 && deviceCode < 256 ? GetTables().scancode[deviceCode] : 0;
}

int KeyCodes::SdlButton(int deviceButton) {
    switch (deviceButton) {
    case 0: return SDL_BUTTON_LEFT;
    case 1: return SDL_BUTTON_RIGHT;
    case 2: return SDL_BUTTON_MIDDLE;
    default: return deviceButton >= 3 && deviceButton <= 7 ? deviceButton + 1 : 0;
    }
}

} // namespace platform
