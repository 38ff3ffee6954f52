#pragma once
// One queued task of the application: its type and its arguments. Least
// version, completed with the logic work.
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

struct Task {
    int32_t type = TaskShowMainMenu;
    uint8_t visible = 0;
    uint8_t keepResult = 0;
    int32_t stage = 0;
    int32_t level = 0;
};

} // namespace Corvalid
