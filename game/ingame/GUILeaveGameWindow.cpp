/*
 * Describes the leave-game question as a layout and leaves its running to GUIDialogWindow. The
 * constructor passes that layout to the base class and then picks the two buttons out of the
 * base's list, while Show adds a restart of the fade.
 */
#include "game/ingame/GUILeaveGameWindow.h"

#include "engine/Engine.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::Vector2;

namespace {

// The order of the buttons matters twice: for which answer wins, and for the constructor, which
// takes index 0 as OK and index 1 as Cancel.
GUIDialogWindow::Layout LeaveLayout()
{
    GUIDialogWindow::Layout layout;
    layout.position = Vector2(MenuLayout::FrameLeft, 192.0f);
    layout.title = "LEAVE_GAME_TITLE";
    layout.lines = "LEAVE_GAME_";
    layout.lineHeights = {135.0f, 112.0f, 89.0f};
    // Cancel is listed last: it wins over OK.
    layout.buttons = {
        {MenuLayout::LeftButtonPlace, false, false, "LEAVE_GAME_OK", {"ENTER"}, GUILeaveGameWindow::ResultLeave},
        {MenuLayout::RightButtonPlace, false, false, "CANCEL", {"ESCAPE"}, GUILeaveGameWindow::ResultStay}};
    layout.blocksKeys = true;
    return layout;
}

} // namespace

GUILeaveGameWindow::GUILeaveGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                       GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                       VantorEngine::GUIWindow* parent)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, LeaveLayout()), okButton(buttons[0]),
      cancelButton(buttons[1])
{}

void GUILeaveGameWindow::Show(bool visible)
{
    GUIMenuWindow::Show(visible);
    // This follows the base call so that the restart has the last word on the fade.
    control->Start(true);
}

} // namespace Corvalid
