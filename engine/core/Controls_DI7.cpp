#include "engine/core/Controls_DI7.h"

#include "engine/core/Log.h"

#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"

#include <array>
#include <vector>

namespace VantorEngine {

namespace {

constexpr std::size_t keyboardBufferEvents = 8;
constexpr std::size_t mouseBufferEvents = 16;
// At most this many events of each device are applied per frame; the rest
// wait in the device's buffer for the next frames.
constexpr std::size_t eventsPerFrame = 8;

struct KeyCode {
    int code;
    const char* name;
};

// The device code of every keyboard name: the key carrying it on a US keyboard.
const KeyCode keyCodeTable[] = {
    {1, "ESCAPE"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"},
    {11, "0"}, {12, "-"}, {13, "="}, {14, "BACKSPACE"}, {15, "TAB"},
    {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"},
    {26, "["}, {27, "]"}, {28, "ENTER"}, {29, "LCTRL"},
    {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"},
    {39, ";"}, {40, "'"}, {41, "~"}, {42, "LSHIFT"}, {43, "\\"},
    {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
    {51, ","}, {52, "."}, {53, "/"}, {54, "RSHIFT"}, {55, "NUMPAD_MULTIPLY"}, {56, "LALT"}, {57, "SPACE"},
    {58, "CAPS_LOCK"},
    {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"},
    {68, "F10"}, {69, "NUM_LOCK"}, {70, "SCROLL_LOCK"},
    {71, "NUMPAD_7"}, {72, "NUMPAD_8"}, {73, "NUMPAD_9"}, {74, "NUMPAD_MINUS"}, {75, "NUMPAD_4"}, {76, "NUMPAD_5"},
    {77, "NUMPAD_6"}, {78, "NUMPAD_PLUS"}, {79, "NUMPAD_1"}, {80, "NUMPAD_2"}, {81, "NUMPAD_3"}, {82, "NUMPAD_0"},
    {83, "NUMPAD_DELETE"},
    {87, "F11"}, {88, "F12"}, {157, "RCTRL"}, {181, "NUMPAD_DIVIDE"}, {183, "PRINTSCRN"}, {184, "RALT"},
    {197, "PAUSE"}, {199, "HOME"}, {200, "UPARROW"}, {201, "PAGEUP"},
    {203, "LEFTARROW"}, {205, "RIGHTARROW"}, {207, "END"}, {208, "DOWNARROW"}, {209, "PAGEDOWN"},
    {210, "INSERT"}, {211, "DELETE"},
};

template <typename Device>
void Reacquire(Device& device) {
    // A device that was lost is taken back before its state is read; the
    // host's devices are only lost when released, and StartReading never fails.
    device.StartReading();
}

// Opens one system device, asks for its event buffer (immediate reads when
// that fails) and acquires it; a device that cannot be opened is fatal.
template <typename Device>
std::unique_ptr<Device> OpenDevice(Log& log, const std::string& title, const std::string& kind,
                                   std::size_t bufferEvents, bool& buffered) {
    log.Message("..." + title + ":");
    log.Message("......Obtaining an interface to the system " + kind + " device...");
    std::unique_ptr<Device> device = Device::Open();
    if (!device) log.Fatal("Failed to obtain an interface to the system " + kind + " device");
    log.Message("......Setting the data format...");
    log.Message("......Setting the cooperativity level...");
    if (buffered) {
        log.Message("......Setting the buffered mode...");
        if (!device->SetBufferSize(bufferEvents)) {
            buffered = false;
            log.Error("Failed to set the buffered mode, switching to the immediate mode");
        }
    }
    device->StartReading();
    return device;
}

} // namespace

Controls_DI7::Controls_DI7(Config* config, TimeManager* timeManager, Log* log, Window* window)
    : Controls(log, timeManager, config, window) {
    log->Message("Initialization of DirectInput devices...");
    // The host's devices need no shared input object; the step is kept in the log.
    log->Message("...Creating a DirectInput object...");

    keyboard = OpenDevice<platform::KeyboardDevice>(*log, "Keyboard", "keyboard", keyboardBufferEvents,
                                                    keyboardBuffered);
    mouse = OpenDevice<platform::MouseDevice>(*log, "Mouse", "mouse", mouseBufferEvents, mouseBuffered);

    for (const KeyCode& entry : keyCodeTable) {
        keyCodes[entry.name] = entry.code;
        keyNames[entry.code] = entry.name;
    }
}

Controls_DI7::~Controls_DI7() {
    log->Message("\nDirectInput devices destroying:");
    log->Message("...Keyboard...");
    if (keyboard) {
        keyboard->StopReading();
        keyboard.reset();
    }
    log->Message("...Mouse...");
    if (mouse) {
        mouse->StopReading();
        mouse.reset();
    }
    log->Message("...DirectInput object...");
    cursorVisible = true;
    ApplyCursorVisibility();
}

void Controls_DI7::SetKeyState(const std::string& name, bool down) {
    auto held = keysHeld.find(name);
    if (held == keysHeld.end()) return;
    if (down) {
        if (!held->second) keysPressed[name] = true;
        held->second = true;
    } else {
        held->second = false;
    }
}

void Controls_DI7::Update() {
    ReadKeyboard();
    ReadMouse();
    Controls::Update();
}

void Controls_DI7::EndFrame() { Controls::EndFrame(); }

void Controls_DI7::ReadKeyboard() {
    if (!keyboardBuffered) {
        ReadKeyboardState();
        return;
    }
    std::vector<platform::KeyEvent> events;
    if (keyboard->ReadBuffered(events, eventsPerFrame) != platform::InputResult::Ok) {
        Reacquire(*keyboard);
        ReadKeyboardState();
        return;
    }
    // In order, so a key pressed and released between two frames is pressed and not held.
    for (const platform::KeyEvent& event : events) {
        auto name = keyNames.find(event.code);
        if (name != keyNames.end()) SetKeyState(name->second, event.down);
    }
}

void Controls_DI7::ReadKeyboardState() {
    std::array<std::uint8_t, 256> state{};
    if (keyboard->ReadState(state) != platform::InputResult::Ok) {
        // Every key counts as up for this frame.
        Reacquire(*keyboard);
        state.fill(0);
    }
    for (const auto& [name, code] : keyCodes) SetKeyState(name, state[static_cast<std::size_t>(code)] != 0);
}

void Controls_DI7::ReadMouse() {
    mouseDelta = Vector2(0.0f, 0.0f);
    wheel = 0;
    if (!mouseBuffered) {
        ReadMouseState(true);
        return;
    }
    std::vector<platform::MouseEvent> events;
    if (mouse->ReadBuffered(events, eventsPerFrame) != platform::InputResult::Ok) {
        // The movement of this frame is lost; only the buttons are read.
        Reacquire(*mouse);
        ReadMouseState(false);
        return;
    }
    for (const platform::MouseEvent& event : events) {
        switch (event.object) {
        case platform::MouseObject::AxisX: mouseDelta.x += static_cast<float>(event.value); break;
        case platform::MouseObject::AxisY: mouseDelta.y += static_cast<float>(event.value); break;
        case platform::MouseObject::Wheel: wheel += event.value; break;
        case platform::MouseObject::Button:
            if (event.button >= 0 && event.button < 8)
                SetKeyState(mouseButtonNames[static_cast<std::size_t>(event.button)], event.down);
            break;
        }
    }
}

void Controls_DI7::ReadMouseState(bool withMovement) {
    platform::MouseState state;
    if (mouse->ReadState(state) != platform::InputResult::Ok) {
        Reacquire(*mouse);
        state = platform::MouseState();
    }
    for (std::size_t button = 0; button < 8; ++button) SetKeyState(mouseButtonNames[button], state.buttons[button] != 0);
    if (withMovement) {
        mouseDelta = Vector2(static_cast<float>(state.x), static_cast<float>(state.y));
        wheel = state.wheel;
    }
}

} // namespace VantorEngine
