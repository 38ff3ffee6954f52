#include "game/app/TaskRunner.h"

#include "game/app/TaskScreens.h"
#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/playfield/GameLogic.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Timer.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/ScoreKeeper.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Corvalid {

TaskRunner::TaskRunner(VantorEngine::Log* log, TaskPlanner* taskPlanner, LevelManager* levelManager,
                       ProfileManager* profileManager, HighScores* highScores, GameSession* gameSession,
                       InGameMenu* inGameMenu, GameLogic*& level, LevelBuilder buildLevel, TaskScreens* screens)
    : screens(screens), log(log), taskPlanner(taskPlanner), levelManager(levelManager), profileManager(profileManager),
      highScores(highScores), gameSession(gameSession), inGameMenu(inGameMenu), level(level),
      buildLevel(std::move(buildLevel))
{}

Profile* TaskRunner::ActiveProfile() const
{
    return profileManager ? profileManager->activeProfile : nullptr;
}

void TaskRunner::ProcessTasks()
{
    if (!taskPlanner)
        return;
    while (!taskPlanner->tasks.empty()) {
        RunTask(*taskPlanner->tasks.front());
        taskPlanner->PopTask();
    }
}

void TaskRunner::RunTask(const Task& task)
{
    Profile* profile = ActiveProfile();
    switch (task.type) {
    case TaskShowMainMenu:
        screens->ShowMainMenu(task.visible);
        break;
    case TaskNewGame: {
        const int32_t difficulty = profile ? profile->difficulty : 1;
        gameSession->lives = difficulty == 0 ? 5 : difficulty == 1 ? 4 : 3;
        gameSession->score = 0;
        gameSession->time = 0.0f;
        break;
    }
    case TaskEndLevel:
        if (!level)
            break;
        if (task.keepResult) {
            gameSession->lives = level->lives;
            gameSession->score = level->scoreKeeper->runningScore;
            gameSession->time += level->levelTimer->GetTime();
        }
        CloseLevel();
        DropContinuedGame(profile);
        break;
    case TaskStartLevel:
        if (!levelManager->HasLevel(task.stage, task.level)) {
            CloseLevel();
            log->Error("There is no level " + std::to_string(task.stage + 1) + "-" + std::to_string(task.level + 1) +
                       ": " + levelManager->MissingLevelReason(task.stage, task.level));
            screens->ShowLevelError();
            break;
        }
        LoadLevel(levelManager->GetLevel(task.stage, task.level));
        break;
    case TaskContinueGame: {
        if (!profile || !profile->hasSavedGame) {
            CloseLevel();
            log->Error("There is no saved game to continue");
            screens->ShowLevelError();
            break;
        }
        if (!levelManager->HasLevel(profile->savedStage, profile->savedLevel)) {
            CloseLevel();
            log->Error("The saved game's level " + std::to_string(profile->savedStage + 1) + "-" +
                       std::to_string(profile->savedLevel + 1) + " is not installed: " +
                       levelManager->MissingLevelReason(profile->savedStage, profile->savedLevel));
            screens->ShowLevelError();
            break;
        }
        gameSession->lives = profile->savedLives;
        gameSession->score = profile->savedScore;
        gameSession->time = profile->savedTime;
        // A level that fails to load consumes the saved game. One that stands
        // keeps it on disk until the level ends, is left or the program
        // closes: each of those stores what follows, and a crash meanwhile
        // leaves the run where it started.
        if (!LoadLevel(levelManager->GetLevel(profile->savedStage, profile->savedLevel))) {
            profile->hasSavedGame = 0;
            profile->Save();
        }
        break;
    }
    case TaskAddHighScore:
        if (profile && highScores) {
            const HighScoreEntry* entry =
                highScores->AddEntry(static_cast<uint32_t>(std::max(gameSession->score, 0)), profile->name);
            screens->ShowHighScores(entry);
        }
        break;
    case TaskShowLevelMap:
        screens->ShowLevelMap();
        break;
    case TaskSaveGame:
        if (profile)
            profile->SetSavedGame(task.stage, task.level, gameSession->lives, gameSession->score, gameSession->time);
        break;
    default:
        break;
    }
}

void TaskRunner::DropContinuedGame(Profile* profile)
{
    // A saved game still on disk when a level ends is the one this run was
    // continued from: the level is over, so it no longer holds the run. A
    // task queued after the end (leaving, a new stage) stores the next one.
    if (profile && profile->hasSavedGame != 0) {
        profile->hasSavedGame = 0;
        profile->Save();
    }
}

void TaskRunner::DropSavedGame()
{
    DropContinuedGame(ActiveProfile());
}

bool TaskRunner::LoadLevel(const LevelInfo& info)
{
    // A level still open is ended first: only one level exists at a time.
    CloseLevel();
    try {
        buildLevel(info);
        return true;
    } catch (const VantorEngine::Error&) {
        // The level took itself apart before it failed; its cause is logged.
        if (level) {
            screens->ShowInGameMenu(nullptr, false);
            delete level;
            level = nullptr;
        }
        screens->ShowLevelError();
        return false;
    }
}

void TaskRunner::CloseLevel()
{
    if (!level)
        return;
    screens->ShowInGameMenu(nullptr, false);
    delete level;
    level = nullptr;
}

void TaskRunner::DropPendingTasks()
{
    if (!taskPlanner)
        return;
    while (!taskPlanner->tasks.empty())
        taskPlanner->PopTask();
}

bool TaskRunner::IsLevelOpen() const
{
    return level != nullptr;
}

bool TaskRunner::IsGameLost() const
{
    if (!level)
        return false;
    return level->state == LevelGameOver || (level->transitionActive && level->transitionTarget == LevelGameOver);
}

bool TaskRunner::IsGameCompleteShown() const
{
    // The window's own flag: the in-game layer above it may be faded out.
    return inGameMenu && inGameMenu->gameCompleteWindow &&
           (inGameMenu->gameCompleteWindow->root->flags & VantorEngine::GUIWindowFlags::Visible) != 0;
}

void TaskRunner::AddFinalScore()
{
    // The windows put the score in only once they are closed; the level is
    // still open, so its running score is the run's final score.
    Profile* profile = ActiveProfile();
    if (!profile || !highScores || !level)
        return;
    highScores->AddEntry(static_cast<uint32_t>(std::max(level->scoreKeeper->runningScore, 0)), profile->name);
}

void TaskRunner::SaveOpenLevel()
{
    // The saved game holds the level with the session's lives, score and time
    // from the level's start.
    if (!taskPlanner || !level)
        return;
    taskPlanner->SaveGame(level->levelInfo.stage, level->levelInfo.level);
    ProcessTasks();
}

} // namespace Corvalid
