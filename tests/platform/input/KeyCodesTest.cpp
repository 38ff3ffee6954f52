/*
 * Checks the lookups that turn SDL scancodes into device codes and virtual-key codes, the way back
 * from device code to scancode, and the same pairing for mouse buttons. One table pins known keys,
 * and a sweep over all scancodes then guards the numbering as a whole. The lookups are called as
 * static functions, so the tests need no window and share no state.
 */
#include "platform/input/KeyCodes.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <map>

using namespace platform;

namespace {

// One key with the results expected from both lookups.
struct KeyCase {
    SDL_Scancode scancode;
    int deviceCode;
    int virtualKey;
};

TEST(KeyCodesTest, KeysMapToScanCodeNumbering)
{
    // The two Enter keys share a virtual key, so only the device code tells them apart: 28 for the
    // main one, 0x9C (28 + 128) for the keypad.
    const KeyCase cases[] = {
        {SDL_SCANCODE_ESCAPE, 1, VirtualKey::Escape},
        {SDL_SCANCODE_1, 2, '1'},
        {SDL_SCANCODE_0, 11, '0'},
        {SDL_SCANCODE_Q, 16, 'Q'},
        {SDL_SCANCODE_P, 25, 'P'},
        {SDL_SCANCODE_RETURN, 28, VirtualKey::Enter},
        {SDL_SCANCODE_A, 30, 'A'},
        {SDL_SCANCODE_L, 38, 'L'},
        {SDL_SCANCODE_SEMICOLON, 39, VirtualKey::Semicolon},
        {SDL_SCANCODE_GRAVE, 41, VirtualKey::Grave},
        {SDL_SCANCODE_BACKSLASH, 43, VirtualKey::Backslash},
        {SDL_SCANCODE_Z, 44, 'Z'},
        {SDL_SCANCODE_M, 50, 'M'},
        {SDL_SCANCODE_SPACE, 57, VirtualKey::Space},
        {SDL_SCANCODE_F1, 59, VirtualKey::F1},
        {SDL_SCANCODE_F10, 68, VirtualKey::F10},
        {SDL_SCANCODE_KP_7, 71, VirtualKey::Numpad0 + 7},
        {SDL_SCANCODE_KP_MINUS, 74, VirtualKey::Subtract},
        {SDL_SCANCODE_KP_PLUS, 78, VirtualKey::Add},
        {SDL_SCANCODE_KP_0, 82, VirtualKey::Numpad0},
        {SDL_SCANCODE_KP_PERIOD, 83, VirtualKey::Decimal},
        {SDL_SCANCODE_F11, 87, VirtualKey::F1 + 10},
        {SDL_SCANCODE_F12, 88, VirtualKey::F12},
        {SDL_SCANCODE_KP_ENTER, 0x9C, VirtualKey::Enter},
        {SDL_SCANCODE_RCTRL, 157, VirtualKey::Control},
        {SDL_SCANCODE_KP_DIVIDE, 181, VirtualKey::Divide},
        {SDL_SCANCODE_PRINTSCREEN, 183, VirtualKey::PrintScreen},
        {SDL_SCANCODE_RALT, 184, VirtualKey::Alt},
        {SDL_SCANCODE_PAUSE, 197, VirtualKey::Pause},
        {SDL_SCANCODE_HOME, 199, VirtualKey::Home},
        {SDL_SCANCODE_UP, 200, VirtualKey::Up},
        {SDL_SCANCODE_PAGEUP, 201, VirtualKey::PageUp},
        {SDL_SCANCODE_LEFT, 203, VirtualKey::Left},
        {SDL_SCANCODE_RIGHT, 205, VirtualKey::Right},
        {SDL_SCANCODE_END, 207, VirtualKey::End},
        {SDL_SCANCODE_DOWN, 208, VirtualKey::Down},
        {SDL_SCANCODE_PAGEDOWN, 209, VirtualKey::PageDown},
        {SDL_SCANCODE_INSERT, 210, VirtualKey::Insert},
        {SDL_SCANCODE_DELETE, 211, VirtualKey::Delete},
        {SDL_SCANCODE_LGUI, 219, VirtualKey::LeftSystem},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(KeyCodes::DeviceCode(c.scancode), c.deviceCode);
        // The second argument is the key's symbol in SDL's current keymap, so rows such as Q
        // giving 'Q' need a keymap with the letters in their US places.
        EXPECT_EQ(KeyCodes::VirtualKeyCode(c.scancode, SDL_GetKeyFromScancode(c.scancode)), c.virtualKey);
    }
}

TEST(KeyCodesTest, EveryDeviceCodeBelongsToOneKeyAndLeadsBackToIt)
{
    // Device code to the first scancode that claimed it. A failed emplace leaves that entry alone,
    // so the message can name both rivals.
    std::map<int, int> owner;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        int code = KeyCodes::DeviceCode(scancode);
        // Zero means no code and may be shared by many scancodes, so it must not count as a
        // duplicate.
        if (code == 0)
            continue;
        // KeyboardDevice::ReadState fills 256 bytes indexed by these codes.
        EXPECT_LT(code, 256);
        EXPECT_TRUE(owner.emplace(code, scancode).second)
            << "code " << code << " for scancodes " << owner[code] << " and " << scancode;
        EXPECT_EQ(KeyCodes::SdlScancode(code), scancode) << "code " << code;
    }
}

TEST(KeyCodesTest, LettersFollowTheLayoutInKeyMessages)
{
    // On a French layout the key in the place of Q types 'a'.
    EXPECT_EQ(KeyCodes::VirtualKeyCode(SDL_SCANCODE_Q, SDLK_a), 'A');
    // The device code depends on the key's place alone, so the layout does not change it.
    EXPECT_EQ(KeyCodes::DeviceCode(SDL_SCANCODE_Q), 16);
}

TEST(KeyCodesTest, UnknownKeysHaveNoCode)
{
    EXPECT_EQ(KeyCodes::DeviceCode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(KeyCodes::DeviceCode(-5), 0);
    // SDL_NUM_SCANCODES is one past the last valid index.
    EXPECT_EQ(KeyCodes::DeviceCode(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(KeyCodes::VirtualKeyCode(SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN), 0);
    // 0x54 is within the range but belongs to no key; -1 and 256 lie just outside it.
    for (int code : {0, 0x54, -1, 256})
        EXPECT_EQ(KeyCodes::SdlScancode(code), 0) << code;
}

TEST(KeyCodesTest, MouseButtonsInDeviceOrder)
{
    // SDL counts left, middle, right from 1, while the device order is left, right, middle from 0.
    EXPECT_EQ(KeyCodes::DeviceButton(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(KeyCodes::DeviceButton(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(KeyCodes::DeviceButton(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(KeyCodes::DeviceButton(SDL_BUTTON_X1), 3);
    EXPECT_EQ(KeyCodes::DeviceButton(SDL_BUTTON_X2), 4);
    // The answer for no button is -1 here, because 0 is the left button.
    EXPECT_EQ(KeyCodes::DeviceButton(9), -1);
    EXPECT_EQ(KeyCodes::VirtualKeyOfMouseButton(SDL_BUTTON_RIGHT), VirtualKey::RightButton);
    for (int button = 0; button < 8; ++button)
        EXPECT_EQ(KeyCodes::DeviceButton(KeyCodes::SdlButton(button)), button);
    // In this direction 0 can mean none, since SDL's buttons start at 1.
    EXPECT_EQ(KeyCodes::SdlButton(-1), 0);
    EXPECT_EQ(KeyCodes::SdlButton(8), 0);
}

} // namespace
