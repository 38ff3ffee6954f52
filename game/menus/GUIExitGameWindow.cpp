/*
 * Describes the question whether to leave the game as a Layout and leaves the rest to
 * GUIDialogWindow, whose Update and Render do the work unchanged.
 */
#include "game/menus/GUIExitGameWindow.h"

#include "engine/Engine.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::Vector2;

namespace {

GUIDialogWindow::Layout ExitLayout()
{
    GUIDialogWindow::Layout layout;
    layout.position = Vector2(MenuLayout::FrameLeft, 192.0f);
    layout.title = "EXIT_GAME_TITLE";
    layout.lines = "EXIT_GAME_";
    // Three heights make three text lines, 23 apart; a further line needs a further height here.
    layout.lineHeights = {135.0f, 112.0f, 89.0f};
    // Yes is listed last: it wins over No.
    layout.buttons = {{MenuLayout::RightButtonPlace, false, false, "NO", {"ESCAPE"}, GUIExitGameWindow::ResultStay},
                      {MenuLayout::LeftButtonPlace, false, false, "YES", {"ENTER"}, GUIExitGameWindow::ResultLeave}};
    layout.blocksKeys = true;
    return layout;
}

} // namespace

// Yes is buttons[1] because it is listed second in ExitLayout. Whoever reorders that list to
// change which answer wins has to swap these indexes too.
GUIExitGameWindow::GUIExitGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                     GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                     VantorEngine::GUIWindow* parent)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, ExitLayout()), yesButton(buttons[1]), noButton(buttons[0])
{}

} // namespace Corvalid
