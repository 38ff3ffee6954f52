#pragma once
// The queue of tasks the menus and the in-game controller leave for the
// application object, first in, first out. The application carries them out
// on the main thread at a fixed point of each game-mode frame.
#include "game/session/Task.h"

#include <cstdint>
#include <deque>

namespace Corvalid {

class TaskPlanner {
public:
    TaskPlanner();
    // Deletes every task left.
    virtual ~TaskPlanner();
    TaskPlanner(const TaskPlanner&) = delete;
    TaskPlanner& operator=(const TaskPlanner&) = delete;

    void ShowMainMenu(bool visible);
    void NewGame();
    void EndLevel(bool keepResult);
    void StartLevel(int32_t stage, int32_t level);
    void ContinueGame();
    void AddHighScore();
    void ShowLevelMap();
    void SaveGame(int32_t stage, int32_t level);

    // Deletes the front task.
    void PopTask();

    std::deque<Task*> tasks;

private:
    Task* Push(int32_t type);
};

} // namespace Corvalid
