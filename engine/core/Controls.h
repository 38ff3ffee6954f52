#pragma once
// The device-independent half of the keyboard and mouse input. The game asks
// about keys and mouse buttons by name ("ESCAPE", "MOUSE1", "P"...), reads the
// frame's mouse movement and wheel, and steers the system cursor. A window
// that opens or closes on a press blocks the keys (BlockKeys): the keys held
// down then read as up until each is released, so the same press does not act
// twice, while a key pressed after it acts as usual.
//
// The device layer (Controls_DI7) reads the devices, sets the key states by
// name and the mouse movement, and then runs this class's Update step.
#include "engine/core/KeyTransition.h"
#include "engine/core/Vector2.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace VantorEngine {

class Config;
class Log;
class TimeManager;
class Window;
struct EngineVariables;

struct CursorPoint {
    int x = 0;
    int y = 0;
};

class Controls {
public:
    virtual ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // The per-frame step after the device layer has set the key states,
    // mouseDelta and wheel: cursor movement and placement, mouse inversion,
    // the wheel rule, the key-release block and the cursor's visibility.
    virtual void Update();
    // Ends the key presses of this frame and the window's pending input.
    virtual void EndFrame();

    // Blocks every key for the rest of this frame, and from then on the keys
    // held down at the frame's end (the press that asked for it among them),
    // each until it is released: its release is not reported either, nor
    // does it type anything as it repeats. A press made after it, even one
    // that waits for a frame of its own, acts as usual. The only way a block
    // is asked.
    void BlockKeys();
    // A block stands: asked in this frame, or holding keys still down.
    bool KeysBlocked() const { return keysBlocked; }
    // A click was decided in this frame, after the windows' step: its window
    // reads it in the next frame and opens or closes what it asks then. The
    // key presses not read yet wait for the frame after that, so that a key
    // pressed after the click acts on the window it brought to the front, as
    // it does when pressed a moment later. (A click after it is decided after
    // the windows' step of its own frame: it needs no wait.)
    void HoldKeysAfterClick();
    // The whole keyboard and mouse read as up for the rest of the frame: a
    // block was asked in it.
    bool AllKeysBlocked() const;
    // A key blocked now, by its name in upper case.
    bool IsKeyBlocked(const std::string& upperName) const;

    // Names are matched in upper case; names outside the table are never down.
    bool IsKeyDown(const std::string& name) const;
    bool WasKeyPressed(const std::string& name) const;
    // Down when the devices were last read; unlike IsKeyDown, not for a key
    // pressed and let go again since the frame before.
    bool IsKeyHeld(const std::string& name) const;
    // Every press and release of the key read in this frame, in the order
    // they came: a frame may hold a whole click or more. None while the key
    // is blocked.
    std::vector<KeyTransition> KeyTransitions(const std::string& name) const;
    bool IsAnyKeyDown() const;
    bool IsAnyKeyPressed() const;
    // The system cursor in the engine window's client coordinates.
    Vector2 GetCursorPosition() const;
    // Brings the system's cursor display counter in line with cursorVisible.
    void ApplyCursorVisibility();
    // Relative mouse: while on, the window holds the pointer (hidden) and the
    // mouse movement goes on past the edges of the screen, where a cursor
    // would stop. The game turns it on while a level is played and off in
    // menus and on pause; losing the focus gives the pointer back until the
    // focus returns. The cursor then stands still, so cursorDelta carries
    // the mouse movement instead.
    void SetRelativeMouse(bool on);
    bool IsRelativeMouse() const;

    // The 108 key names in table order.
    static const std::vector<std::string>& KeyNames();

    Log* log;
    TimeManager* timeManager;
    Config* config;
    Window* window;
    EngineVariables* engineVariables;
    bool cursorVisible = true;
    bool captureCursor = false;
    Vector2 cursorSensitivity{1.0f, 1.0f};
    std::map<std::string, bool> keysHeld;
    std::map<std::string, bool> keysPressed;
    // The presses and releases of this frame, all keys, in order; EndFrame clears them.
    std::vector<KeyTransition> keyTransitions;
    std::vector<std::string> mouseButtonNames;
    int wheel = 0;
    bool wheelSeen = false;
    Vector2 mouseDelta{0.0f, 0.0f};
    Vector2 cursorDelta{0.0f, 0.0f};
    CursorPoint cursorPosition;
    // How long the block has stood without a break.
    float blockTime = 0.0f;

protected:
    Controls(Log* log, TimeManager* timeManager, Config* config, Window* window);

    // The keys held down now become the block's, once a block was asked:
    // at the end of the frame that asked, or before the keys of the next
    // frame are applied when it was asked between frames.
    void TakeBlockedKeys();
    // Whether the key presses of this frame wait for the next (a click was
    // decided in the frame before); asking ends the hold.
    bool TakeKeyHold();
    // The blocked keys whose release this frame read, each with that
    // release: what a key typed before it, as it repeated, is the block's.
    const std::vector<KeyTransition>& BlockReleases() const { return blockReleases; }

private:
    bool Lookup(const std::map<std::string, bool>& keys, const std::string& name) const;
    void UpdateBlock();

    // A block stands (BlockKeys).
    bool keysBlocked = false;
    // The keys the block holds, each until its release is read.
    std::set<std::string> blockedKeys;
    std::vector<KeyTransition> blockReleases;
    // The next frame's key presses wait (HoldKeysAfterClick).
    bool keyHold = false;
    // The held keys were taken since the block was last asked.
    bool blockTaken = false;
};

} // namespace VantorEngine
