/*
 * Turns each request into a heap-allocated Task appended to tasks, with only the arguments its
 * type uses filled in; the rest keep their defaults and equal requests are not merged.
 */
#include "game/session/TaskPlanner.h"

namespace Corvalid {

TaskPlanner::TaskPlanner() = default;

TaskPlanner::~TaskPlanner()
{
    while (!tasks.empty())
        PopTask();
}

Task* TaskPlanner::Push(int32_t type)
{
    Task* task = new Task;
    task->type = type;
    tasks.push_back(task);
    // The deque stores pointers, so this one stays good while more tasks are queued, until PopTask
    // deletes the task.
    return task;
}

void TaskPlanner::ShowMainMenu(bool visible)
{
    Push(TaskShowMainMenu)->visible = visible;
}

void TaskPlanner::NewGame()
{
    Push(TaskNewGame);
}

void TaskPlanner::EndLevel(bool keepResult)
{
    Push(TaskEndLevel)->keepResult = keepResult;
}

void TaskPlanner::StartLevel(int32_t stage, int32_t level)
{
    Task* task = Push(TaskStartLevel);
    task->stage = stage;
    task->level = level;
}

void TaskPlanner::ContinueGame()
{
    Push(TaskContinueGame);
}

void TaskPlanner::AddHighScore()
{
    Push(TaskAddHighScore);
}

void TaskPlanner::ShowLevelMap()
{
    Push(TaskShowLevelMap);
}

void TaskPlanner::SaveGame(int32_t stage, int32_t level)
{
    Task* task = Push(TaskSaveGame);
    task->stage = stage;
    task->level = level;
}

void TaskPlanner::PopTask()
{
    // pop_front on an empty deque is undefined, so an extra call ends here.
    if (tasks.empty())
        return;
    delete tasks.front();
    tasks.pop_front();
}

} // namespace Corvalid
