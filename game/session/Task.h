#pragma once
// One queued task and its arguments: visible for TaskShowMainMenu,
// keepResult for TaskEndLevel, stage and level for TaskStartLevel and
// TaskSaveGame.
#include "game/session/TaskType.h"

#include <cstdint>

namespace Corvalid {

struct Task {
    int32_t type = TaskShowMainMenu;
    bool visible = false;
    bool keepResult = false;
    int32_t stage = 0;
    int32_t level = 0;
};

} // namespace Corvalid
