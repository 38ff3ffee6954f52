#pragma once
// What the application object does at the next game-mode frame for the
// menus and the in-game controller.
#include <cstdint>

namespace Corvalid {

enum TaskType : int32_t {
    TaskShowMainMenu = 0,
    TaskNewGame = 1,
    TaskEndLevel = 2,
    TaskStartLevel = 3,
    TaskContinueGame = 4,
    TaskAddHighScore = 5,
    TaskShowLevelMap = 6,
    TaskSaveGame = 7,
};

} // namespace Corvalid
