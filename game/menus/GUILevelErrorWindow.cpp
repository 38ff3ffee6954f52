/*
 * Describes a one-button dialog as data and hands it to GUIDialogWindow, whose constructor
 * receives the whole layout. The class adds no behaviour of its own, just a named pointer to the
 * button.
 */
#include "game/menus/GUILevelErrorWindow.h"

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

// Title, text and button label are text keys or labels, not finished sentences. Both keys lead to
// the button's one result, ResultClosed, so a caller need not tell a click from a key press.
GUIDialogWindow::Layout LevelErrorLayout()
{
    GUIDialogWindow::Layout layout;
    layout.position = Vector2(MenuLayout::FrameLeft, 160.0f);
    layout.title = "LEVEL_ERROR_TITLE";
    layout.lines = "LEVEL_ERROR_TEXT";
    layout.lineHeights = {140.0f};
    layout.numbered = false;
    layout.buttons = {
        {MenuLayout::MiddleButtonPlace, false, true, "OK", {"ENTER", "ESCAPE"}, GUILevelErrorWindow::ResultClosed}};
    return layout;
}

} // namespace

// The base is constructed before okButton, so buttons[0] can be read here. Index 0 is right
// because the layout lists a single button.
GUILevelErrorWindow::GUILevelErrorWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                         GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent,
                                         GameTools::GameTexts* texts)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, LevelErrorLayout()), okButton(buttons[0])
{}

} // namespace Corvalid
