#pragma once
// Where the tasks reach the screens: the main menu's windows and the in-game
// layer over the level in play. The game shows them on its menus; a test
// records what would be shown.
namespace Corvalid {

class GameLogic;
struct HighScoreEntry;

class TaskScreens {
public:
    virtual ~TaskScreens() = default;

    virtual void ShowMainMenu(bool visible) = 0;
    // The level could not be loaded.
    virtual void ShowLevelError() = 0;
    // The high-score table, the new entry highlighted when there is one.
    virtual void ShowHighScores(const HighScoreEntry* entry) = 0;
    virtual void ShowLevelMap() = 0;
    // Runs on the worker "LoadGameLogic" with the new level, and on the main
    // thread with none when the level ends.
    virtual void ShowInGameMenu(GameLogic* level, bool show) = 0;
};

} // namespace Corvalid
