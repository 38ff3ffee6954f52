/*
 * Translates between SDL's key and button numbers, the layer's device codes and virtual-key codes.
 * One list of keys is the source for the keyboard: on first use it is spread into three arrays, so
 * that each later lookup is a single index. Letters and digits are the exception, as their
 * virtual-key code comes from the SDL keycode before the arrays are asked. Mouse buttons are few
 * and go through switches instead. The functions keep no state beyond those constant arrays.
 */
#include "platform/input/KeyCodes.h"

#include "platform/input/DeviceKey.h"

#include <SDL.h>

#include <array>

namespace platform {

namespace {

// One row ties a physical key to both numberings. A virtualKey of 0 means the key has none, as for
// keypad equals; left and right modifiers carry the same generic code, and the caller that needs
// the side works it out from the device code.
struct KeyEntry {
    SDL_Scancode scancode;
    int deviceCode;
    int virtualKey;
};

// Every key of a PC keyboard with its scan code (extended keys at 0x80 and up)
// and its virtual-key code.
const KeyEntry KeyTable[] = {
    {SDL_SCANCODE_ESCAPE, DeviceKey::Escape, VirtualKey::Escape},
    {SDL_SCANCODE_1, DeviceKey::Digit1, 0x31},
    {SDL_SCANCODE_2, DeviceKey::Digit2, 0x32},
    {SDL_SCANCODE_3, DeviceKey::Digit3, 0x33},
    {SDL_SCANCODE_4, DeviceKey::Digit4, 0x34},
    {SDL_SCANCODE_5, DeviceKey::Digit5, 0x35},
    {SDL_SCANCODE_6, DeviceKey::Digit6, 0x36},
    {SDL_SCANCODE_7, DeviceKey::Digit7, 0x37},
    {SDL_SCANCODE_8, DeviceKey::Digit8, 0x38},
    {SDL_SCANCODE_9, DeviceKey::Digit9, 0x39},
    {SDL_SCANCODE_0, DeviceKey::Digit0, 0x30},
    {SDL_SCANCODE_MINUS, DeviceKey::Minus, VirtualKey::Minus},
    {SDL_SCANCODE_EQUALS, DeviceKey::Equals, VirtualKey::Equals},
    {SDL_SCANCODE_BACKSPACE, DeviceKey::Backspace, VirtualKey::Backspace},
    {SDL_SCANCODE_TAB, DeviceKey::Tab, VirtualKey::Tab},
    {SDL_SCANCODE_Q, DeviceKey::Q, 'Q'},
    {SDL_SCANCODE_W, DeviceKey::W, 'W'},
    {SDL_SCANCODE_E, DeviceKey::E, 'E'},
    {SDL_SCANCODE_R, DeviceKey::R, 'R'},
    {SDL_SCANCODE_T, DeviceKey::T, 'T'},
    {SDL_SCANCODE_Y, DeviceKey::Y, 'Y'},
    {SDL_SCANCODE_U, DeviceKey::U, 'U'},
    {SDL_SCANCODE_I, DeviceKey::I, 'I'},
    {SDL_SCANCODE_O, DeviceKey::O, 'O'},
    {SDL_SCANCODE_P, DeviceKey::P, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, DeviceKey::LeftBracket, VirtualKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, DeviceKey::RightBracket, VirtualKey::RightBracket},
    {SDL_SCANCODE_RETURN, DeviceKey::Enter, VirtualKey::Enter},
    {SDL_SCANCODE_LCTRL, DeviceKey::LeftControl, VirtualKey::Control},
    {SDL_SCANCODE_A, DeviceKey::A, 'A'},
    {SDL_SCANCODE_S, DeviceKey::S, 'S'},
    {SDL_SCANCODE_D, DeviceKey::D, 'D'},
    {SDL_SCANCODE_F, DeviceKey::F, 'F'},
    {SDL_SCANCODE_G, DeviceKey::G, 'G'},
    {SDL_SCANCODE_H, DeviceKey::H, 'H'},
    {SDL_SCANCODE_J, DeviceKey::J, 'J'},
    {SDL_SCANCODE_K, DeviceKey::K, 'K'},
    {SDL_SCANCODE_L, DeviceKey::L, 'L'},
    {SDL_SCANCODE_SEMICOLON, DeviceKey::Semicolon, VirtualKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, DeviceKey::Apostrophe, VirtualKey::Apostrophe},
    {SDL_SCANCODE_GRAVE, DeviceKey::Grave, VirtualKey::Grave},
    {SDL_SCANCODE_LSHIFT, DeviceKey::LeftShift, VirtualKey::Shift},
    {SDL_SCANCODE_BACKSLASH, DeviceKey::Backslash, VirtualKey::Backslash},
    {SDL_SCANCODE_Z, DeviceKey::Z, 'Z'},
    {SDL_SCANCODE_X, DeviceKey::X, 'X'},
    {SDL_SCANCODE_C, DeviceKey::C, 'C'},
    {SDL_SCANCODE_V, DeviceKey::V, 'V'},
    {SDL_SCANCODE_B, DeviceKey::B, 'B'},
    {SDL_SCANCODE_N, DeviceKey::N, 'N'},
    {SDL_SCANCODE_M, DeviceKey::M, 'M'},
    {SDL_SCANCODE_COMMA, DeviceKey::Comma, VirtualKey::Comma},
    {SDL_SCANCODE_PERIOD, DeviceKey::Period, VirtualKey::Period},
    {SDL_SCANCODE_SLASH, DeviceKey::Slash, VirtualKey::Slash},
    {SDL_SCANCODE_RSHIFT, DeviceKey::RightShift, VirtualKey::Shift},
    {SDL_SCANCODE_KP_MULTIPLY, DeviceKey::NumpadMultiply, VirtualKey::Multiply},
    {SDL_SCANCODE_LALT, DeviceKey::LeftAlt, VirtualKey::Alt},
    {SDL_SCANCODE_SPACE, DeviceKey::Space, VirtualKey::Space},
    {SDL_SCANCODE_CAPSLOCK, DeviceKey::CapsLock, VirtualKey::CapsLock},
    {SDL_SCANCODE_F1, DeviceKey::F1, 0x70},
    {SDL_SCANCODE_F2, DeviceKey::F2, 0x71},
    {SDL_SCANCODE_F3, DeviceKey::F3, 0x72},
    {SDL_SCANCODE_F4, DeviceKey::F4, 0x73},
    {SDL_SCANCODE_F5, DeviceKey::F5, 0x74},
    {SDL_SCANCODE_F6, DeviceKey::F6, 0x75},
    {SDL_SCANCODE_F7, DeviceKey::F7, 0x76},
    {SDL_SCANCODE_F8, DeviceKey::F8, 0x77},
    {SDL_SCANCODE_F9, DeviceKey::F9, 0x78},
    {SDL_SCANCODE_F10, DeviceKey::F10, 0x79},
    {SDL_SCANCODE_NUMLOCKCLEAR, DeviceKey::NumLock, VirtualKey::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, DeviceKey::ScrollLock, VirtualKey::ScrollLock},
    {SDL_SCANCODE_KP_7, DeviceKey::Numpad7, 0x67},
    {SDL_SCANCODE_KP_8, DeviceKey::Numpad8, 0x68},
    {SDL_SCANCODE_KP_9, DeviceKey::Numpad9, 0x69},
    {SDL_SCANCODE_KP_MINUS, DeviceKey::NumpadMinus, VirtualKey::Subtract},
    {SDL_SCANCODE_KP_4, DeviceKey::Numpad4, 0x64},
    {SDL_SCANCODE_KP_5, DeviceKey::Numpad5, 0x65},
    {SDL_SCANCODE_KP_6, DeviceKey::Numpad6, 0x66},
    {SDL_SCANCODE_KP_PLUS, DeviceKey::NumpadPlus, VirtualKey::Add},
    {SDL_SCANCODE_KP_1, DeviceKey::Numpad1, 0x61},
    {SDL_SCANCODE_KP_2, DeviceKey::Numpad2, 0x62},
    {SDL_SCANCODE_KP_3, DeviceKey::Numpad3, 0x63},
    {SDL_SCANCODE_KP_0, DeviceKey::Numpad0, 0x60},
    {SDL_SCANCODE_KP_PERIOD, DeviceKey::NumpadDecimal, VirtualKey::Decimal},
    {SDL_SCANCODE_NONUSBACKSLASH, DeviceKey::Oem102, VirtualKey::Oem102},
    {SDL_SCANCODE_F11, DeviceKey::F11, 0x7A},
    {SDL_SCANCODE_F12, DeviceKey::F12, 0x7B},
    {SDL_SCANCODE_F13, DeviceKey::F13, 0x7C},
    {SDL_SCANCODE_F14, DeviceKey::F14, 0x7D},
    {SDL_SCANCODE_F15, DeviceKey::F15, 0x7E},
    {SDL_SCANCODE_KP_EQUALS, DeviceKey::NumpadEquals, 0},
    {SDL_SCANCODE_KP_ENTER, DeviceKey::NumpadEnter, VirtualKey::Enter},
    {SDL_SCANCODE_RCTRL, DeviceKey::RightControl, VirtualKey::Control},
    {SDL_SCANCODE_MUTE, DeviceKey::Mute, 0xAD},
    {SDL_SCANCODE_VOLUMEDOWN, DeviceKey::VolumeDown, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, DeviceKey::VolumeUp, 0xAF},
    {SDL_SCANCODE_KP_DIVIDE, DeviceKey::NumpadDivide, VirtualKey::Divide},
    {SDL_SCANCODE_PRINTSCREEN, DeviceKey::PrintScreen, VirtualKey::PrintScreen},
    {SDL_SCANCODE_RALT, DeviceKey::RightAlt, VirtualKey::Alt},
    {SDL_SCANCODE_PAUSE, DeviceKey::Pause, VirtualKey::Pause},
    {SDL_SCANCODE_HOME, DeviceKey::Home, VirtualKey::Home},
    {SDL_SCANCODE_UP, DeviceKey::Up, VirtualKey::Up},
    {SDL_SCANCODE_PAGEUP, DeviceKey::PageUp, VirtualKey::PageUp},
    {SDL_SCANCODE_LEFT, DeviceKey::Left, VirtualKey::Left},
    {SDL_SCANCODE_RIGHT, DeviceKey::Right, VirtualKey::Right},
    {SDL_SCANCODE_END, DeviceKey::End, VirtualKey::End},
    {SDL_SCANCODE_DOWN, DeviceKey::Down, VirtualKey::Down},
    {SDL_SCANCODE_PAGEDOWN, DeviceKey::PageDown, VirtualKey::PageDown},
    {SDL_SCANCODE_INSERT, DeviceKey::Insert, VirtualKey::Insert},
    {SDL_SCANCODE_DELETE, DeviceKey::Delete, VirtualKey::Delete},
    {SDL_SCANCODE_LGUI, DeviceKey::LeftSystem, VirtualKey::LeftSystem},
    {SDL_SCANCODE_RGUI, DeviceKey::RightSystem, VirtualKey::RightSystem},
    {SDL_SCANCODE_APPLICATION, DeviceKey::Menu, VirtualKey::Menu},
};

// The key list turned into direct lookups, two by SDL scancode and one back from the device code.
// The arrays start zeroed, so an entry that no row fills reads as 0, the value the public
// functions return for "none".
struct Tables {
    std::array<int, SDL_NUM_SCANCODES> device{};
    std::array<int, SDL_NUM_SCANCODES> virtualKey{};
    // Indexed by device code, so a code in the key list must stay below 256; the highest there is
    // 0xDD.
    std::array<int, 256> scancode{};
    // For right Ctrl the loop stores device code 0x9D and virtual key 0x11 under its scancode, and
    // that scancode under 0x9D. Scancodes and device codes must each be unique in the list,
    // because a later row would overwrite an earlier one.
    Tables()
    {
        for (const KeyEntry& entry : KeyTable) {
            device[entry.scancode] = entry.deviceCode;
            virtualKey[entry.scancode] = entry.virtualKey;
            scancode[entry.deviceCode] = entry.scancode;
        }
    }
};

const Tables& GetTables()
{
    // Built on the first call and kept until the program ends; the language guarantees a single
    // construction even if two threads arrive together.
    static const Tables tables;
    return tables;
}

// Scancode 0 is SDL's unknown key, so it is refused along with negative values and those past the
// end of the arrays. Lookups by scancode must pass this check before they index.
bool InRange(int scancode)
{
    return scancode > 0 && scancode < SDL_NUM_SCANCODES;
}

} // namespace

int KeyCodes::DeviceCode(int sdlScancode)
{
    // Gives 0 both for a scancode out of range and for a valid one that has no row in the key
    // list.
    return InRange(sdlScancode) ? GetTables().device[sdlScancode] : 0;
}

// Tries the keycode first and the physical position second. On a French layout the key at the US Q
// position types 'a', so it yields 0x41 here while DeviceCode still reports 0x10 for the same key.
int KeyCodes::VirtualKeyCode(int sdlScancode, int sdlKeycode)
{
    // Letters and digits follow the layout: the key that types 'a' is 'A'.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return VirtualKey::LetterA + (sdlKeycode - SDLK_a);
    // Keypad digits have keycodes of their own outside this range, so they fall through to the
    // table and stay distinct: keypad 1 gives 0x61, the main block's 1 gives 0x31.
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return VirtualKey::Digit0 + (sdlKeycode - SDLK_0);
    // Reached by all other keys, punctuation included, which are therefore numbered by position
    // whatever the layout types. It also serves a digit-row key whose keycode is not a digit.
    return InRange(sdlScancode) ? GetTables().virtualKey[sdlScancode] : 0;
}

// The two numberings differ in order, so no arithmetic links them: SDL's middle button 2 becomes
// 0x04 and its right button 3 becomes 0x02. Buttons past the second side button give 0.
int KeyCodes::VirtualKeyOfMouseButton(int sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return VirtualKey::LeftButton;
    case SDL_BUTTON_MIDDLE:
        return VirtualKey::MiddleButton;
    case SDL_BUTTON_RIGHT:
        return VirtualKey::RightButton;
    case SDL_BUTTON_X1:
        return VirtualKey::XButton1;
    case SDL_BUTTON_X2:
        return VirtualKey::XButton2;
    default:
        return 0;
    }
}

// SDL counts middle before right and starts at 1, while the device counts right before middle and
// starts at 0, so the first three are mapped by name.
int KeyCodes::DeviceButton(int sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return DeviceButton::Left;
    case SDL_BUTTON_RIGHT:
        return DeviceButton::Right;
    case SDL_BUTTON_MIDDLE:
        return DeviceButton::Middle;
    default:
        // From the first side button on, the numbers differ by one: SDL 4 gives 3 and SDL 8 gives
        // 7, the last of the device's eight buttons. Failure has to be -1, since 0 is the left
        // button.
        return sdlButton >= SDL_BUTTON_X1 && sdlButton <= 8 ? sdlButton - 1 : -1;
    }
}

// The range check keeps the index inside the array; a code between the assigned ones, such as
// 0x54, also gives 0.
int KeyCodes::SdlScancode(int deviceCode)
{
    return deviceCode > 0 && deviceCode < 256 ? GetTables().scancode[deviceCode] : 0;
}

// Undoes DeviceButton for device buttons 0 to 7, so a button sent through both comes back
// unchanged. Here 0 can mean none because SDL's buttons start at 1.
int KeyCodes::SdlButton(int deviceButton)
{
    switch (deviceButton) {
    case DeviceButton::Left:
        return SDL_BUTTON_LEFT;
    case DeviceButton::Right:
        return SDL_BUTTON_RIGHT;
    case DeviceButton::Middle:
        return SDL_BUTTON_MIDDLE;
    default:
        // The reverse shift by one: 3 becomes 4 and 7 becomes 8. The limits must match those in
        // DeviceButton, or the two would disagree about which buttons exist.
        return deviceButton >= 3 && deviceButton <= 7 ? deviceButton + 1 : 0;
    }
}

} // namespace platform
