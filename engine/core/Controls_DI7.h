#pragma once
// The device layer of the input: the system keyboard and mouse, read once per
// frame as buffered events (or as a state when the buffer cannot be used),
// turned into the key names of Controls by their device codes, with the mouse
// movement and the wheel; then the base class's per-frame step.
#include "engine/core/Controls.h"

#include <cstdint>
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
    void ReadKeyboard();
    void ReadKeyboardState();
    void ReadMouse();
    void ReadMouseState(bool withMovement);
    void ChangeKey(const std::string& name, bool down, const KeyTransition& transition);
};

} // namespace VantorEngine
