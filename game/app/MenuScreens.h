#pragma once
// The tasks' screens as the game shows them: the main menu and the in-game
// menu, either of which may be missing (then nothing shows).
#include "game/app/TaskScreens.h"

namespace VantorEngine {
class Log;
} // namespace VantorEngine

namespace Corvalid {

class InGameMenu;
class MainMenu;

class MenuScreens : public TaskScreens {
public:
    MenuScreens(VantorEngine::Log* log, MainMenu* mainMenu, InGameMenu* inGameMenu);

    void ShowMainMenu(bool visible) override;
    // Also logged.
    void ShowLevelError() override;
    void ShowHighScores(const HighScoreEntry* entry) override;
    void ShowLevelMap() override;
    void ShowInGameMenu(GameLogic* level, bool show) override;

private:
    VantorEngine::Log* log;
    MainMenu* mainMenu;
    InGameMenu* inGameMenu;
};

} // namespace Corvalid
