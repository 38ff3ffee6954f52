/*
 * Turns each request into a heap-allocated Task at the back of a queue that owns it; nothing is
 * carried out here. The front task is the oldest, and PopTask deletes it, so whoever runs it must
 * be done with it first. Tasks left at destruction are deleted unrun.
 */
#include "game/app/TaskPlanner.h"

namespace Corvalid {

TaskPlanner::~TaskPlanner()
{
    while (!tasks.empty())
        PopTask();
}

void TaskPlanner::Push(int32_t type, bool flag, int32_t stage, int32_t level)
{
    Task* task = new Task;
    task->type = type;
    // The one flag lands in the field its type uses; for other types both stay 0.
    task->visible = type == TaskShowMainMenu && flag;
    task->keepResult = type == TaskEndLevel && flag;
    task->stage = stage;
    task->level = level;
    tasks.push_back(task);
}

void TaskPlanner::ShowMainMenu(bool visible)
{
    Push(TaskShowMainMenu, visible);
}

void TaskPlanner::NewGame()
{
    Push(TaskNewGame);
}

void TaskPlanner::EndLevel(bool keepResult)
{
    Push(TaskEndLevel, keepResult);
}

void TaskPlanner::StartLevel(int32_t stage, int32_t level)
{
    Push(TaskStartLevel, false, stage, level);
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
    Push(TaskSaveGame, false, stage, level);
}

void TaskPlanner::PopTask()
{
    if (tasks.empty())
        return;
    delete tasks.front();
    tasks.pop_front();
}

} // namespace Corvalid
