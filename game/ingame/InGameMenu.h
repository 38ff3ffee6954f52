#pragma once
// Everything the player sees on top of a level in play: the game panel, the
// pause overlay, the in-game options and leave-game windows, the tips, the
// game-over text and the three result windows that follow a completed level.
// Each frame it decides from the level's state and the keys which of them is
// open, reads their results, writes the player's progress into the active
// profile and turns the outcome of a level into tasks. It never starts or
// ends a level itself: the application shows it with a new level and hides
// it when the level ends.
#include "game/ingame/TipKind.h"

#include <cstdint>

namespace VantorEngine {
class Controls;
class Engine;
class GUIWindow;
class TimeManager;
} // namespace VantorEngine
namespace GameTools {
class Fonts;
class GameSounds;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GameLogic;
class GameSession;
class GUIGameCompleteWindow;
class GUIGameCursor;
class GUIGameOverWindow;
class GUIGamePanelWindow;
class GUIInGameTipsWindow;
class GUIInGameWindow;
class GUILeaveGameWindow;
class GUILevelCompleteWindow;
class GUIPauseWindow;
class GUIStageCompleteWindow;
class LevelManager;
class ProfileManager;
class TaskPlanner;

class InGameMenu {
public:
    // Seconds the game-over text stays before the level ends.
    static constexpr float GameOverSeconds = 2.0f;

    InGameMenu(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
               GameTools::GameTexts* gameTexts, TaskPlanner* taskPlanner, LevelManager* levelManager,
               ProfileManager* profileManager, GameSession* gameSession, GameTools::GameSounds* gameSounds,
               GUIGameCursor* gameCursor);
    virtual ~InGameMenu();
    InGameMenu(const InGameMenu&) = delete;
    InGameMenu& operator=(const InGameMenu&) = delete;

    // With a new level (true) opens play; with none (false) closes it.
    void Show(GameLogic* level, bool visible);
    // One frame, before the level's own update.
    void Update();

    // True while one of the seven windows that take the player's attention
    // is open: game over, the three result windows, options, leave, tips.
    bool IsAnyWindowShown() const;
    // True while the level is played with nothing over it: the pointer is
    // then held by the game.
    bool IsLevelInPlay() const;

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::Controls* controls;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    TaskPlanner* taskPlanner;
    LevelManager* levelManager;
    ProfileManager* profileManager;
    GameSession* gameSession;
    GameLogic* gameLogic = nullptr;
    GUIGameCursor* gameCursor;
    VantorEngine::GUIWindow* rootWindow = nullptr;
    GUIGamePanelWindow* gamePanelWindow = nullptr;
    GUIPauseWindow* pauseWindow = nullptr;
    GUIGameOverWindow* gameOverWindow = nullptr;
    GUILevelCompleteWindow* levelCompleteWindow = nullptr;
    GUIStageCompleteWindow* stageCompleteWindow = nullptr;
    GUIGameCompleteWindow* gameCompleteWindow = nullptr;
    GUIInGameWindow* inGameWindow = nullptr;
    GUILeaveGameWindow* leaveGameWindow = nullptr;
    GUIInGameTipsWindow* tipsWindow = nullptr;
    int32_t nextStage = 0;
    int32_t nextLevel = 0;
    uint8_t newStageReached = 0;
    uint8_t gameCompleted = 0;
    int32_t pendingTip = TipNone;
    float tipCountdown = 0.0f;

private:
    void BeginGameOver();
    void CompleteLevel();
    void ReadResultWindows();
    void ReadKeys();
    void RunTips();
    void ReadDialogs();
    // The level is on its one-second way into level complete or game over.
    bool IsRunningOut() const;
};

} // namespace Corvalid
