#pragma once
// What the application object runs: the game, or the screensaver full
// screen, in another program's preview window or as its settings window.
#include <cstdint>

namespace Corvalid {

enum GameMode : int32_t {
    GameModeGame = 0,
    GameModeSaverRun = 1,
    GameModeSaverPreview = 2,
    GameModeSaverSettings = 3,
};

} // namespace Corvalid
