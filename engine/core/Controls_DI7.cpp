#include "engine/core/Controls_DI7.h"

#include "engine/core/Log.h"
#include "engine/core/Window.h"
#include "engine/core/WindowInput.h"

#include "platform/input/DeviceKey.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace VantorEngine {

namespace {

constexpr std::size_t KeyboardBufferEvents = 8;
constexpr std::size_t MouseBufferEvents = 16;
// Every event the devices hold is taken each frame: the two devices' events
// are put in one order by their sequence numbers, which needs all of both.
constexpr std::size_t EventsPerRead = std::numeric_limits<std::size_t>::max();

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
    // A block asked between frames holds the keys down before this frame's.
    TakeBlockedKeys();
    mouseDelta = Vector2(0.0f, 0.0f);
    wheel = 0;
    ReadKeyboard();
    ReadMouse();
    ApplyWaiting();
    Controls::Update();
    DropBlockedWindowInput();
}

void Controls_DI7::DropBlockedWindowInput()
{
    // A blocked key types nothing either, not even as it repeats: neither
    // while it stays blocked nor before the release this frame read, which
    // ended its block. What it types once pressed again is new.
    const std::vector<KeyTransition>& releases = BlockReleases();
    if (!window || (!KeysBlocked() && releases.empty()))
        return;
    const auto blocked = [&](const WindowInput& typed) {
        const auto name = keyNames.find(typed.deviceKey);
        if (name == keyNames.end())
            return false;
        if (IsKeyBlocked(name->second))
            return true;
        for (const KeyTransition& release : releases)
            if (release.name == name->second &&
                (!release.sequenced || static_cast<std::int32_t>(typed.sequence - release.sequence) < 0))
                return true;
        return false;
    };
    std::vector<WindowInput>& input = window->frameInput;
    input.erase(std::remove_if(input.begin(), input.end(), blocked), input.end());
    window->inputPending = !window->frameInput.empty() || !window->heldInput.empty();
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
    if (keyboard->ReadBuffered(events, EventsPerRead) != platform::InputResult::Ok) {
        Reacquire(*keyboard);
        DropWaiting(true);
        ReadKeyboardState();
        return;
    }
    for (const platform::KeyEvent& event : events) {
        auto name = keyNames.find(event.code);
        if (name == keyNames.end())
            continue;
        WaitingChange change;
        change.sequence = event.sequence;
        change.fromKeyboard = true;
        change.transition = TimedTransition(platform::EventClock::Taken, event.timeMs);
        change.transition.sequenced = true;
        change.transition.sequence = event.sequence;
        change.transition.name = name->second;
        change.transition.down = event.down;
        waiting.push_back(change);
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
    if (!mouseBuffered) {
        ReadMouseState(true);
        return;
    }
    std::vector<platform::MouseEvent> events;
    if (mouse->ReadBuffered(events, EventsPerRead) != platform::InputResult::Ok) {
        // The movement of this frame is lost; only the buttons are read.
        Reacquire(*mouse);
        DropWaiting(false);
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
            WaitingChange change;
            change.sequence = event.sequence;
            change.transition = TimedTransition(event.clock, event.timeMs);
            change.transition.sequenced = true;
            change.transition.sequence = event.sequence;
            change.transition.name = mouseButtonNames[static_cast<std::size_t>(event.button)];
            change.transition.down = event.down;
            // Where the pointer was, in the window's pixels as they are now.
            if (event.placed && window && window->handle) {
                int x = event.screenX, y = event.screenY;
                window->handle->ScreenToClient(x, y);
                change.transition.placed = true;
                change.transition.x = x;
                change.transition.y = y;
            }
            waiting.push_back(change);
            break;
        }
        }
    }
}

void Controls_DI7::ApplyWaiting()
{
    // Those of earlier frames and each device's own are in order already.
    // Sequence numbers run on past their largest value: compared by distance.
    std::stable_sort(waiting.begin(), waiting.end(), [](const WaitingChange& a, const WaitingChange& b) {
        return static_cast<std::int32_t>(a.sequence - b.sequence) < 0;
    });
    // A press waits for the next frame once another came before it in this
    // one. A key press waits too after a mouse button's release (a click's
    // end: the interface decides the click after the windows' step), and in
    // the frame after a click was decided (HoldKeysAfterClick), in which the
    // windows read it.
    bool pressed = false;
    bool keysWait = TakeKeyHold();
    bool cut = false;
    std::uint32_t cutSequence = 0;
    while (!waiting.empty()) {
        const WaitingChange& change = waiting.front();
        const KeyTransition& transition = change.transition;
        const auto held = keysHeld.find(transition.name);
        const bool known = held != keysHeld.end();
        const bool press = transition.down && known && !held->second;
        if (press && (pressed || (keysWait && change.fromKeyboard))) {
            cut = true;
            cutSequence = change.sequence;
            break;
        }
        pressed = pressed || press;
        // A blocked button's release clicks nothing: it only ends its block.
        keysWait = keysWait || (!change.fromKeyboard && !transition.down && known && held->second &&
                                !IsKeyBlocked(transition.name));
        ChangeKey(transition.name, transition.down, transition);
        waiting.pop_front();
    }
    if (window)
        window->TakeFrameInput(cut, cutSequence);
}

void Controls_DI7::DropWaiting(bool fromKeyboard)
{
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [&](const WaitingChange& change) { return change.fromKeyboard == fromKeyboard; }),
                  waiting.end());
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
