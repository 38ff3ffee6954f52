#pragma once
// Carries out the tasks the menus and the in-game controller queue, on the
// main thread once per game-mode frame: a new game, the start, continuation
// and end of a level, the high-score entry, the level map and the saved game.
// The level is built by the level builder it is given (the worker
// "LoadGameLogic") into the game's level slot; the screens the tasks reach are
// replaceable. It also answers for the run still open at shut-down.
#include "game/app/OpenRun.h"

#include <functional>

namespace VantorEngine {
class Log;
} // namespace VantorEngine

namespace Corvalid {

class GameLogic;
class GameSession;
class HighScores;
class InGameMenu;
class LevelManager;
class Profile;
class ProfileManager;
class TaskPlanner;
class TaskScreens;
struct LevelInfo;
struct Task;

class TaskRunner : public OpenRun {
public:
    // Builds the level of the record into level; raises the level's error
    // when it could not be built.
    using LevelBuilder = std::function<void(const LevelInfo&)>;

    TaskRunner(VantorEngine::Log* log, TaskPlanner* taskPlanner, LevelManager* levelManager,
               ProfileManager* profileManager, HighScores* highScores, GameSession* gameSession, InGameMenu* inGameMenu,
               GameLogic*& level, LevelBuilder buildLevel, TaskScreens* screens);

    // Drains the task queue: each task is carried out and popped; tasks
    // queued meanwhile run in the same drain.
    void ProcessTasks();

    void DropPendingTasks() override;
    bool IsLevelOpen() const override;
    bool IsGameLost() const override;
    bool IsGameCompleteShown() const override;
    void DropSavedGame() override;
    void AddFinalScore() override;
    void SaveOpenLevel() override;

    // Where the tasks reach the screens.
    TaskScreens* screens;

private:
    void RunTask(const Task& task);
    // Builds the level. False when it could not be built: no level is open
    // then and the level error is shown.
    bool LoadLevel(const LevelInfo& info);
    // Ends the open level, if any, without touching the game session.
    void CloseLevel();
    // The level ended: the saved game it was continued from is used up.
    void DropContinuedGame(Profile* profile);
    Profile* ActiveProfile() const;

    VantorEngine::Log* log;
    TaskPlanner* taskPlanner;
    LevelManager* levelManager;
    ProfileManager* profileManager;
    HighScores* highScores;
    GameSession* gameSession;
    InGameMenu* inGameMenu;
    GameLogic*& level;
    LevelBuilder buildLevel;
};

} // namespace Corvalid
