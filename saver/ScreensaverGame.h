#pragma once
// The application object of the screensaver program: the game's application
// object in one of the screensaver modes (1 full-screen run, 2 preview inside
// a window another program gives, 3 settings), with the screensaver's own
// windows and rules. Run mode shows the aquarium with its fish and music and
// ends by the exit rule of "ss_exit_mode"; the preview ends when the window
// it is drawn into is destroyed; the settings end when the options are done
// or the host window is closed. Every mode also ends on the termination
// signal a screensaver host sends, as after "exit".
#include "game/app/Game.h"
#include "saver/ScreensaverHostWindowOwner.h"

namespace Corvalid {

class GUIScreensaverOptionsWindow;
class GUIScreensaverWindow;

class ScreensaverGame : private ScreensaverHostWindowOwner, public Game {
public:
    // Seconds without mouse movement after which the run mode hides the cursor.
    static constexpr float CursorIdleSeconds = 15.0f;

    ScreensaverGame(GameMode gameMode, platform::NativeWindowId parentWindow);
    ~ScreensaverGame() override;

    // One frame on the main thread.
    void Frame();
    // The end's saving, done before the program takes itself apart: the
    // game's volumes given back, the profiles with values put right and, in
    // the modes that save it, the settings file written. A watcher that
    // cuts a slow end short lets this finish first.
    void SaveAtEnd();

    using ScreensaverHostWindowOwner::configWindow;
    GUIScreensaverWindow* screensaverWindow = nullptr;
    GUIScreensaverOptionsWindow* optionsWindow = nullptr;
    // The game's own volumes, given back at the end so that the settings
    // file keeps them.
    float savedMusicVolume = 0.0f;
    float savedSoundVolume = 0.0f;
    // Seconds since the mouse last moved.
    float idleSeconds = 0.0f;

private:
    // The run mode's cursor and exit rules.
    void ApplyRunRules();
    void GiveTheGamesVolumesBack();
};

} // namespace Corvalid
