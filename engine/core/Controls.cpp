/*
 * Answers questions about keys, mouse and cursor from state kept by key name, and steers the
 * system cursor. The queries look names up in upper case and hide the keys a block covers. Update
 * works out the cursor movement, recentres or scales the cursor and moves the block along;
 * EndFrame empties what belongs to one frame. Update has to come before EndFrame, because the
 * block follows releases through keyTransitions, which EndFrame clears. A block covers every key
 * at first, then narrows to the keys held when it is taken.
 */
#include "engine/core/Controls.h"

#include "engine/core/Config.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Window.h"

#include "platform/input/KeyboardDevice.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"

namespace VantorEngine {

namespace {

// A block that outlives this without a break asks the system whether any key
// is still down, in case a release was never seen.
constexpr float BlockCheckSeconds = 2.0f;

std::vector<std::string> MakeKeyNames()
{
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i)
        names.push_back("MOUSE" + std::to_string(i));
    for (const char* name : {"CAPS_LOCK", "NUM_LOCK", "SCROLL_LOCK"})
        names.push_back(name);
    for (char c = '0'; c <= '9'; ++c)
        names.push_back(std::string(1, c));
    for (char c = 'A'; c <= 'Z'; ++c)
        names.push_back(std::string(1, c));
    for (const char* name :
         {"BACKSPACE", "TAB", "SPACE", "ENTER", "ESCAPE", "RSHIFT", "LSHIFT", "RCTRL", "LCTRL", "RALT", "LALT"})
        names.push_back(name);
    for (const char* name : {"PAGEUP", "PAGEDOWN", "END", "HOME", "PRINTSCRN", "INSERT", "DELETE", "PAUSE", "LEFTARROW",
                             "UPARROW", "RIGHTARROW", "DOWNARROW"})
        names.push_back(name);
    for (int i = 0; i <= 9; ++i)
        names.push_back("NUMPAD_" + std::to_string(i));
    for (const char* name : {"NUMPAD_MULTIPLY", "NUMPAD_PLUS", "NUMPAD_MINUS", "NUMPAD_DELETE", "NUMPAD_DIVIDE"})
        names.push_back(name);
    for (int i = 1; i <= 12; ++i)
        names.push_back("F" + std::to_string(i));
    for (const char* name : {"~", ";", "=", ",", "-", ".", "/", "[", "\\", "]", "'"})
        names.push_back(name);
    return names;
}

} // namespace

const std::vector<std::string>& Controls::KeyNames()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = MakeKeyNames();
    return names;
}

Controls::Controls(Log* log, TimeManager* timeManager, Config* config, Window* window)
    : log(log), timeManager(timeManager), config(config), window(window), engineVariables(&config->engineVariables)
{
    // The first Update measures its movement from this position.
    platform::Cursor::GetScreenPosition(cursorPosition.x, cursorPosition.y);
    // Both maps get an entry for every known name. IsAnyKeyDown relies on this: it walks keysHeld
    // and calls at() on keysPressed, which throws for a missing name.
    for (const std::string& name : KeyNames())
        keysHeld[name] = false;
    keysPressed = keysHeld;
    for (int i = 1; i <= 8; ++i)
        mouseButtonNames.push_back("MOUSE" + std::to_string(i));
}

Controls::~Controls()
{
    SetRelativeMouse(false);
    cursorVisible = true;
    ApplyCursorVisibility();
}

bool Controls::Lookup(const std::map<std::string, bool>& keys, const std::string& name) const
{
    // An unknown name reads as false and, unlike with operator[], adds no entry.
    auto found = keys.find(ToUpperCopy(name));
    return found != keys.end() && found->second;
}

// The name is compared as given, so callers convert it to upper case first.
bool Controls::IsKeyBlocked(const std::string& upperName) const
{
    return keysBlocked && (!blockTaken || blockedKeys.count(upperName) != 0);
}

bool Controls::AllKeysBlocked() const
{
    return keysBlocked && !blockTaken;
}

bool Controls::IsKeyDown(const std::string& name) const
{
    const std::string key = ToUpperCopy(name);
    if (IsKeyBlocked(key))
        return false;
    // A key tapped within one frame may no longer be held, but keysPressed keeps it until
    // EndFrame, so the tap still counts.
    return Lookup(keysHeld, key) || Lookup(keysPressed, key);
}

bool Controls::WasKeyPressed(const std::string& name) const
{
    const std::string key = ToUpperCopy(name);
    return !IsKeyBlocked(key) && Lookup(keysPressed, key);
}

bool Controls::IsKeyHeld(const std::string& name) const
{
    const std::string key = ToUpperCopy(name);
    return !IsKeyBlocked(key) && Lookup(keysHeld, key);
}

std::vector<KeyTransition> Controls::KeyTransitions(const std::string& name) const
{
    std::vector<KeyTransition> found;
    const std::string key = ToUpperCopy(name);
    if (IsKeyBlocked(key))
        return found;
    for (const KeyTransition& transition : keyTransitions)
        if (transition.name == key)
            found.push_back(transition);
    return found;
}

bool Controls::IsAnyKeyDown() const
{
    for (const auto& [name, held] : keysHeld)
        if ((held || keysPressed.at(name)) && !IsKeyBlocked(name))
            return true;
    return false;
}

bool Controls::IsAnyKeyPressed() const
{
    for (const auto& [name, pressed] : keysPressed)
        if (pressed && !IsKeyBlocked(name))
            return true;
    return false;
}

Vector2 Controls::GetCursorPosition() const
{
    // Read afresh and turned into client coordinates, whereas cursorPosition holds screen
    // coordinates from the last Update.
    int x = 0, y = 0;
    platform::Cursor::GetScreenPosition(x, y);
    window->handle->ScreenToClient(x, y);
    return Vector2(static_cast<float>(x), static_cast<float>(y));
}

// Show moves a counter and returns it; the cursor is visible from 0 upwards. Each Update comes
// through here and calls Show at least once, so a call the other way keeps the counter from
// drifting: at 10, Show(true) gives 11 and Show(false) brings back 10. Hiding mirrors this at -10.
void Controls::ApplyCursorVisibility()
{
    if (cursorVisible) {
        int counter;
        do
            counter = platform::Cursor::Show(true);
        while (counter < 0);
        if (counter > 10)
            platform::Cursor::Show(false);
    } else {
        int counter;
        do
            counter = platform::Cursor::Show(false);
        while (counter >= 0);
        if (counter < -10)
            platform::Cursor::Show(true);
    }
}

void Controls::SetRelativeMouse(bool on)
{
    platform::Cursor::SetRelativeMode(on);
}

bool Controls::IsRelativeMouse() const
{
    return platform::Cursor::RelativeModeRequested();
}

void Controls::Update()
{
    // Cursor movement since the previous update.
    CursorPoint now = cursorPosition;
    platform::Cursor::GetScreenPosition(now.x, now.y);
    cursorDelta = Vector2(static_cast<float>(now.x - cursorPosition.x), static_cast<float>(now.y - cursorPosition.y));

    if (platform::Cursor::RelativeModeRequested()) {
        // The window system holds the pointer still: the mouse's own movement
        // stands in for the cursor's.
        cursorDelta = mouseDelta;
    } else if (captureCursor) {
        // Back to the middle of the client area, in the window's own coordinates.
        int x = window->handle->ClientWidth() / 2;
        int y = window->handle->ClientHeight() / 2;
        window->handle->ClientToScreen(x, y);
        platform::Cursor::SetScreenPosition(x, y);
    } else if (cursorSensitivity != Vector2(1.0f, 1.0f)) {
        // With a sensitivity of 0.5, a move from 100 to 110 puts the cursor at 105, while
        // cursorDelta stays 10. The cast drops fractions.
        platform::Cursor::SetScreenPosition(cursorPosition.x + static_cast<int>(cursorDelta.x * cursorSensitivity.x),
                                            cursorPosition.y + static_cast<int>(cursorDelta.y * cursorSensitivity.y));
    }
    // Read again after any repositioning, so that the program's own move is not taken for mouse
    // movement at the next Update.
    platform::Cursor::GetScreenPosition(cursorPosition.x, cursorPosition.y);

    // By default moving the mouse away from the user gives a positive value.
    if (!engineVariables->c_invert_mouse) {
        cursorDelta.y = -cursorDelta.y;
        mouseDelta.y = -mouseDelta.y;
    }

    // A wheel movement counts in its own frame; the value read in the frame after it is dropped.
    if (wheelSeen) {
        wheel = 0;
        wheelSeen = false;
    } else {
        wheelSeen = wheel != 0;
    }

    UpdateBlock();
    ApplyCursorVisibility();
}

void Controls::BlockKeys()
{
    keysBlocked = true;
    // blockedKeys is not emptied, so a second call during a block adds the keys held then to those
    // still awaiting release.
    blockTaken = false;
}

void Controls::HoldKeysAfterClick()
{
    keyHold = true;
}

bool Controls::TakeKeyHold()
{
    // Reading clears the request, so it is answered with true only once.
    const bool hold = keyHold;
    keyHold = false;
    return hold;
}

void Controls::TakeBlockedKeys()
{
    // Once the block is taken, keys pressed later are not drawn into it.
    if (!keysBlocked || blockTaken)
        return;
    for (const auto& [name, held] : keysHeld)
        if (held)
            blockedKeys.insert(name);
    blockTaken = true;
}

void Controls::UpdateBlock()
{
    blockReleases.clear();
    if (!keysBlocked) {
        blockedKeys.clear();
        blockTaken = false;
        blockTime = 0.0f;
        return;
    }
    // Needed before the loop for a block begun since the last EndFrame; with no names collected,
    // the block could end at once.
    TakeBlockedKeys();
    // A blocked key's release ends its block; it and what the key did before
    // it are not reported. A press of the key after that release is new.
    for (auto transition = keyTransitions.begin(); transition != keyTransitions.end();) {
        // With A blocked and its transitions up then down, the up moves to blockReleases and the
        // down stays, because A has left blockedKeys by then.
        if (blockedKeys.count(transition->name) == 0) {
            ++transition;
            continue;
        }
        if (!transition->down) {
            blockedKeys.erase(transition->name);
            blockReleases.push_back(*transition);
        }
        transition = keyTransitions.erase(transition);
    }
    // A block taken while no key was held ends here.
    keysBlocked = !blockedKeys.empty();

    if (keysBlocked) {
        blockTime += timeManager->frameTime;
        // blockTime keeps growing while a key is down, so past the limit the check is repeated at
        // each Update. At 0.5 seconds a frame it first runs on the fifth, at 2.5, since 2.0 is not
        // above the limit.
        if (blockTime > BlockCheckSeconds) {
            bool anyDown = false;
            for (int key = 0; key < 256 && !anyDown; ++key)
                anyDown = platform::KeyboardDevice::IsVirtualKeyDown(key);
            if (!anyDown) {
                blockedKeys.clear();
                keysBlocked = false;
            }
        }
    }
    if (!keysBlocked) {
        blockTaken = false;
        blockTime = 0.0f;
    }
}

void Controls::EndFrame()
{
    // A block asked for after this frame's Update is fixed to the keys held now, so a key first
    // pressed in the next frame is not caught by it.
    TakeBlockedKeys();
    // keysHeld is left alone, since a key can stay down across frames.
    for (auto& entry : keysPressed)
        entry.second = false;
    keyTransitions.clear();
    window->inputPending = false;
    window->frameInput.clear();
}

} // namespace VantorEngine
