#pragma once
// The device layer of the input: the system keyboard and mouse, read once per
// frame as buffered events (or as a state when the buffer cannot be used),
// turned into the key names of Controls by their device codes, with the mouse
// movement and the wheel; then the base class's per-frame step.
//
// A frame applies the presses and releases of both devices in the order they
// happened, up to its second press: the game asks each frame whether a key
// went down, not in which order, so a press waits for the next frame when
// another came before it in this one (Escape then Enter acts as Escape, then
// Enter on whatever window Escape left in front). A key press waits too
// after a mouse button's release, a click's end, and in the frame after a
// click was decided (Controls::HoldKeysAfterClick): the windows read a click
// in the frame after it, so a key pressed after a click on Exit acts on the
// question Exit opens. The window's keys and characters are held back with
// their press. Movement and the wheel count at once.
#include "engine/core/Controls.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace platform {
class KeyboardDevice;
class MouseDevice;
} // namespace platform

namespace VantorEngine {

class Controls_DI7 : public Controls {
public:
    // Opening either device fails through Log::Fatal.
    Controls_DI7(Config* config, TimeManager* timeManager, Log* log, Window* window);
    ~Controls_DI7() override;

    void Update() override;
    void EndFrame() override;
    // A key going down sets held and, when it was up, pressed; going up
    // clears held only. Names outside the table are ignored. Each change is
    // kept among the frame's key transitions, with the event's time when
    // one is given.
    void SetKeyState(const std::string& name, bool down);
    void SetKeyState(const std::string& name, bool down, platform::EventClock clock, std::uint32_t timeMs);
    // The same with where the pointer was, in client pixels.
    void SetKeyState(const std::string& name, bool down, platform::EventClock clock, std::uint32_t timeMs, int x,
                     int y);

    std::unique_ptr<platform::KeyboardDevice> keyboard;
    std::unique_ptr<platform::MouseDevice> mouse;
    // The 100 keyboard names and their device codes, both ways.
    std::map<std::string, int> keyCodes;
    std::map<int, std::string> keyNames;
    bool keyboardBuffered = true;
    bool mouseBuffered = true;

private:
    // A press or release read from a device, waiting to be applied.
    struct WaitingChange {
        std::uint32_t sequence = 0;
        bool fromKeyboard = false;
        KeyTransition transition;
    };

    void ReadKeyboard();
    void ReadKeyboardState();
    void ReadMouse();
    void ReadMouseState(bool withMovement);
    // Applies the waiting changes in order up to the frame's second press,
    // and hands the window the keys and characters that came before it.
    void ApplyWaiting();
    void DropWaiting(bool fromKeyboard);
    // Takes the keys and characters of blocked keys out of the window's frame.
    void DropBlockedWindowInput();
    void ChangeKey(const std::string& name, bool down, const KeyTransition& transition);

    std::deque<WaitingChange> waiting;
};

} // namespace VantorEngine
