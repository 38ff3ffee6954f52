#include "engine/core/Controls_DI7.h"

#include "engine/core/Log.h"
#include "engine/core/Window.h"

#include "platform/input/DeviceKey.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"
#include "platform/window/Window.h"

#include <array>
#include <vector>

namespace VantorEngine {

namespace {

constexpr std::size_t KeyboardBufferEvents = 8;
constexpr std::size_t MouseBufferEvents = 16;
// At most this many events of each device are applied per frame; the rest
// wait in the device's buffer for the next frames.
constexpr std::size_t EventsPerFrame = 8;

struct KeyCode {
    int code;
    const char* name;
};

namespace Key = platform::DeviceKey;

// The device code of every keyboard name: the key carrying it on a US keyboard.
const KeyCode KeyCodeTable[] = {
    {Key::Escape, "ESCAPE"},
    {Key::Digit1, "1"},
    {Key::Digit2, "2"},
    {Key::Digit3, "3"},
    {Key::Digit4, "4"},
    {Key::Digit5, "5"},
    {Key::Digit6, "6"},
    {Key::Digit7, "7"},
    {Key::Digit8, "8"},
    {Key::Digit9, "9"},
    {Key::Digit0, "0"},
    {Key::Minus, "-"},
    {Key::Equals, "="},
    {Key::Backspace, "BACKSPACE"},
    {Key::Tab, "TAB"},
    {Key::Q, "Q"},
    {Key::W, "W"},
    {Key::E, "E"},
    {Key::R, "R"},
    {Key::T, "T"},
    {Key::Y, "Y"},
    {Key::U, "U"},
    {Key::I, "I"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::LeftBracket, "["},
    {Key::RightBracket, "]"},
    {Key::Enter, "ENTER"},
    {Key::LeftControl, "LCTRL"},
    {Key::A, "A"},
    {Key::S, "S"},
    {Key::D, "D"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::Semicolon, ";"},
    {Key::Apostrophe, "'"},
    {Key::Grave, "~"},
    {Key::LeftShift, "LSHIFT"},
    {Key::Backslash, "\\"},
    {Key::Z, "Z"},
    {Key::X, "X"},
    {Key::C, "C"},
    {Key::V, "V"},
    {Key::B, "B"},
    {Key::N, "N"},
    {Key::M, "M"},
    {Key::Comma, ","},
    {Key::Period, "."},
    {Key::Slash, "/"},
    {Key::RightShift, "RSHIFT"},
    {Key::NumpadMultiply, "NUMPAD_MULTIPLY"},
    {Key::LeftAlt, "LALT"},
    {Key::Space, "SPACE"},
    {Key::CapsLock, "CAPS_LOCK"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::NumLock, "NUM_LOCK"},
    {Key::ScrollLock, "SCROLL_LOCK"},
    {Key::Numpad7, "NUMPAD_7"},
    {Key::Numpad8, "NUMPAD_8"},
    {Key::Numpad9, "NUMPAD_9"},
    {Key::NumpadMinus, "NUMPAD_MINUS"},
    {Key::Numpad4, "NUMPAD_4"},
    {Key::Numpad5, "NUMPAD_5"},
    {Key::Numpad6, "NUMPAD_6"},
    {Key::NumpadPlus, "NUMPAD_PLUS"},
    {Key::Numpad1, "NUMPAD_1"},
    {Key::Numpad2, "NUMPAD_2"},
    {Key::Numpad3, "NUMPAD_3"},
    {Key::Numpad0, "NUMPAD_0"},
    {Key::NumpadDecimal, "NUMPAD_DELETE"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::RightControl, "RCTRL"},
    {Key::NumpadDivide, "NUMPAD_DIVIDE"},
    {Key::PrintScreen, "PRINTSCRN"},
    {Key::RightAlt, "RALT"},
    {Key::Pause, "PAUSE"},
    {Key::Home, "HOME"},
    {Key::Up, "UPARROW"},
    {Key::PageUp, "PAGEUP"},
    {Key::Left, "LEFTARROW"},
    {Key::Right, "RIGHTARROW"},
    {Key::End, "END"},
    {Key::Down, "DOWNARROW"},
    {Key::PageDown, "PAGEDOWN"},
    {Key::Insert, "INSERT"},
    {Key::Delete, "DELETE"},
};

template <typename Device>
void Reacquire(Device& device)
{
    // A device that was lost is taken back before its state is read; the
    // host's devices are only lost when released, and StartReading never fails.
    device.StartReading();
}

// Opens one system device, asks for its event buffer (immediate reads when
// that fails) and acquires it; a device that cannot be opened is fatal.
template <typename Device>
std::unique_ptr<Device> OpenDevice(Log& log, const std::string& title, const std::string& kind,
                                   std::size_t bufferEvents, bool& buffered)
{
    log.Message("..." + title + ":");
    log.Message("......Obtaining an interface to the system " + kind + " device...");
    std::unique_ptr<Device> device = Device::Open();
    if (!device)
        log.Fatal("Failed to obtain an interface to the system " + kind + " device");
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

// A press or release timed by its event's clock.
KeyTransition TimedTransition(platform::EventClock clock, std::uint32_t timeMs)
{
    KeyTransition transition;
    transition.timed = true;
    transition.clock = clock;
    transition.timeMs = timeMs;
    return transition;
}

} // namespace

Controls_DI7::Controls_DI7(Config* config, TimeManager* timeManager, Log* log, Window* window)
    : Controls(log, timeManager, config, window)
{
    log->Message("Initialization of DirectInput devices...");
    // The host's devices need no shared input object; the step is kept in the log.
    log->Message("...Creating a DirectInput object...");

    keyboard =
        OpenDevice<platform::KeyboardDevice>(*log, "Keyboard", "keyboard", KeyboardBufferEvents, keyboardBuffered);
    mouse = OpenDevice<platform::MouseDevice>(*log, "Mouse", "mouse", MouseBufferEvents, mouseBuffered);

    for (const KeyCode& entry : KeyCodeTable) {
        keyCodes[entry.name] = entry.code;
        keyNames[entry.code] = entry.name;
    }
}

Controls_DI7::~Controls_DI7()
{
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

void Controls_DI7::SetKeyState(const std::string& name, bool down)
{
    ChangeKey(name, down, KeyTransition());
}

void Controls_DI7::SetKeyState(const std::string& name, bool down, platform::EventClock clock, std::uint32_t timeMs)
{
    ChangeKey(name, down, TimedTransition(clock, timeMs));
}

void Controls_DI7::SetKeyState(const std::string& name, bool down, platform::EventClock clock, std::uint32_t timeMs,
                               int x, int y)
{
    KeyTransition transition = TimedTransition(clock, timeMs);
    transition.placed = true;
    transition.x = x;
    transition.y = y;
    ChangeKey(name, down, transition);
}

void Controls_DI7::ChangeKey(const std::string& name, bool down, const KeyTransition& transition)
{
    auto held = keysHeld.find(name);
    // Down while held or up while up changes nothing.
    if (held == keysHeld.end() || held->second == down)
        return;
    if (down)
        keysPressed[name] = true;
    held->second = down;
    keyTransitions.push_back(transition);
    keyTransitions.back().name = name;
    keyTransitions.back().down = down;
}

void Controls_DI7::Update()
{
    ReadKeyboard();
    ReadMouse();
    Controls::Update();
}

void Controls_DI7::EndFrame()
{
    Controls::EndFrame();
}

void Controls_DI7::ReadKeyboard()
{
    if (!keyboardBuffered) {
        ReadKeyboardState();
        return;
    }
    std::vector<platform::KeyEvent> events;
    if (keyboard->ReadBuffered(events, EventsPerFrame) != platform::InputResult::Ok) {
        Reacquire(*keyboard);
        ReadKeyboardState();
        return;
    }
    // In order, so a key pressed and released between two frames is pressed and not held.
    for (const platform::KeyEvent& event : events) {
        auto name = keyNames.find(event.code);
        if (name != keyNames.end())
            SetKeyState(name->second, event.down, platform::EventClock::Taken, event.timeMs);
    }
}

void Controls_DI7::ReadKeyboardState()
{
    std::array<std::uint8_t, 256> state{};
    if (keyboard->ReadState(state) != platform::InputResult::Ok) {
        // Every key counts as up for this frame.
        Reacquire(*keyboard);
        state.fill(0);
    }
    for (const auto& [name, code] : keyCodes)
        SetKeyState(name, state[static_cast<std::size_t>(code)] != 0);
}

void Controls_DI7::ReadMouse()
{
    mouseDelta = Vector2(0.0f, 0.0f);
    wheel = 0;
    if (!mouseBuffered) {
        ReadMouseState(true);
        return;
    }
    std::vector<platform::MouseEvent> events;
    if (mouse->ReadBuffered(events, EventsPerFrame) != platform::InputResult::Ok) {
        // The movement of this frame is lost; only the buttons are read.
        Reacquire(*mouse);
        ReadMouseState(false);
        return;
    }
    for (const platform::MouseEvent& event : events) {
        switch (event.object) {
        case platform::MouseObject::AxisX:
            mouseDelta.x += static_cast<float>(event.value);
            break;
        case platform::MouseObject::AxisY:
            mouseDelta.y += static_cast<float>(event.value);
            break;
        case platform::MouseObject::Wheel:
            wheel += event.value;
            break;
        case platform::MouseObject::Button: {
            if (event.button < 0 || event.button >= 8)
                break;
            const std::string& name = mouseButtonNames[static_cast<std::size_t>(event.button)];
            if (event.placed && window && window->handle) {
                int x = event.screenX, y = event.screenY;
                window->handle->ScreenToClient(x, y);
                SetKeyState(name, event.down, event.clock, event.timeMs, x, y);
            } else {
                SetKeyState(name, event.down, event.clock, event.timeMs);
            }
            break;
        }
        }
    }
}

void Controls_DI7::ReadMouseState(bool withMovement)
{
    platform::MouseState state;
    if (mouse->ReadState(state) != platform::InputResult::Ok) {
        Reacquire(*mouse);
        state = platform::MouseState();
    }
    for (std::size_t button = 0; button < 8; ++button)
        SetKeyState(mouseButtonNames[button], state.buttons[button] != 0);
    if (withMovement) {
        mouseDelta = Vector2(static_cast<float>(state.x), static_cast<float>(state.y));
        wheel = state.wheel;
    }
}

} // namespace VantorEngine
