/*
 * Passes each screen request on to the main menu or the in-game menu, whichever shows it; both are
 * borrowed, and each pointer is checked at every call because it may be null.
 */
#include "game/app/MenuScreens.h"

#include "game/ingame/InGameMenu.h"
#include "game/menus/MainMenu.h"

#include "engine/core/Log.h"

namespace Corvalid {

MenuScreens::MenuScreens(VantorEngine::Log* log, MainMenu* mainMenu, InGameMenu* inGameMenu)
    : log(log), mainMenu(mainMenu), inGameMenu(inGameMenu)
{}

void MenuScreens::ShowMainMenu(bool visible)
{
    if (mainMenu)
        mainMenu->Show(visible);
}

void MenuScreens::ShowLevelError()
{
    // Logged before the check, so that the failure leaves a trace even without a main menu.
    log->Error("The level could not be loaded");
    if (mainMenu)
        mainMenu->ShowLevelError();
}

void MenuScreens::ShowHighScores(const HighScoreEntry* entry)
{
    if (mainMenu)
        mainMenu->ShowHighScores(entry);
}

void MenuScreens::ShowLevelMap()
{
    if (mainMenu)
        mainMenu->ShowLevelMap();
}

void MenuScreens::ShowInGameMenu(GameLogic* level, bool show)
{
    if (inGameMenu)
        inGameMenu->Show(level, show);
}

} // namespace Corvalid
