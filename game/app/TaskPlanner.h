#pragma once
// The application's task queue: the menus queue what must happen and the
// application carries it out at the start of the next frame. Least version,
// completed with the logic work.
#include "game/app/Task.h"

#include <deque>

namespace Corvalid {

class TaskPlanner {
public:
    TaskPlanner() = default;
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
    void Push(int32_t type, bool flag = false, int32_t stage = 0, int32_t level = 0);
};

} // namespace Corvalid
