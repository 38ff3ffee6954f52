#include "game/menus/GUIExitGameWindow.h"

namespace Corvalid {

using VantorEngine::Vector2;

namespace {

GUIDialogWindow::Layout ExitLayout()
{
    GUIDialogWindow::Layout layout;
    layout.position = Vector2(144.0f, 192.0f);
    layout.title = "EXIT_GAME_TITLE";
    layout.lines = "EXIT_GAME_";
    layout.lineHeights = {135.0f, 112.0f, 89.0f};
    // Yes is listed last: it wins over No.
    layout.buttons = {{Vector2(263.0f, 23.0f), false, false, "NO", {"ESCAPE"}, GUIExitGameWindow::ResultStay},
                      {Vector2(97.0f, 23.0f), false, false, "YES", {"ENTER"}, GUIExitGameWindow::ResultLeave}};
    layout.blocksKeys = true;
    return layout;
}

} // namespace

GUIExitGameWindow::GUIExitGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                     GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                     VantorEngine::GUIWindow* parent)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, ExitLayout()), yesButton(buttons[1]), noButton(buttons[0])
{}

} // namespace Corvalid
