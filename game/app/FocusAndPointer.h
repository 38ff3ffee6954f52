#pragma once
// The game window's focus and the pointer in game mode. Frames without the
// focus pause the level in play once (the pause shows in that frame), then
// idle: no input, no drawing, the level clock stopped, the music paused,
// while the window, the device, the clock and the sound go on. The game holds
// the pointer (relative movement, kept inside the window) exactly while its
// cursor is hidden, no level stands paused and the window has the focus.
namespace VantorEngine {
class Engine;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
} // namespace GameTools

namespace Corvalid {

class GameLogic;
class GUIGameCursor;

class FocusAndPointer {
public:
    FocusAndPointer(VantorEngine::Engine* engine, GameTools::GameSounds* gameSounds, GUIGameCursor* gameCursor);

    // At the start of a frame, with the level in play or null: true when the
    // window has no focus and the frame ends here.
    bool Idle(GameLogic* level);
    // At the end of a frame: holds the pointer for the bat or gives it back.
    void UpdatePointer(const GameLogic* level);

    // The music was paused (and a level with it) because the focus went.
    bool pausedByFocus = false;
    bool pointerHeld = false;

private:
    // Starts the pause of a level in play; false when the level is not in
    // play (completing, ending or paused).
    bool PauseLevel(GameLogic* level);
    void HoldPointer(bool hold);
    // Whether the game cursor shows no pointer (neither the custom one nor
    // the system's).
    bool IsGameCursorHidden() const;

    VantorEngine::Engine* engine;
    GameTools::GameSounds* gameSounds;
    GUIGameCursor* gameCursor;
    bool savedTimerPaused = false;
};

} // namespace Corvalid
