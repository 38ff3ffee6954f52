/*
 * Describes the notice as a layout of frame, title, five lines and one button, and passes it to
 * the dialog base class, which gets everything it needs at construction. No behaviour is added
 * here.
 */
#include "game/menus/GUIChangeDifficultyWindow.h"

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

GUIDialogWindow::Layout ChangeDifficultyLayout()
{
    GUIDialogWindow::Layout layout;
    layout.frame = GUIDialogWindow::Frame::Medium;
    layout.position = Vector2(MenuLayout::FrameLeft, 202.0f);
    layout.title = "CHANGE_DIFFICULTY_TITLE";
    layout.titleHeight = 205.0f;
    layout.lines = "CHANGE_DIFFICULTY_";
    // The five heights fall in steps of 21, from 180 down to 96, with the title 25 above the first
    // line.
    layout.lineHeights = {180.0f, 159.0f, 138.0f, 117.0f, 96.0f};
    layout.buttons = {
        {MenuLayout::LongButtonPlace, true, false, "OK", {"ESCAPE", "ENTER"}, GUIChangeDifficultyWindow::ResultClosed}};
    layout.blocksKeys = true;
    return layout;
}

} // namespace

// The base class is constructed before okButton is initialised, so its buttons can be read here.
// Index 0 is the layout's sole button; adding another in front of it would need a new index.
GUIChangeDifficultyWindow::GUIChangeDifficultyWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                                     GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent,
                                                     GameTools::GameTexts* texts)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, ChangeDifficultyLayout()), okButton(buttons[0])
{}

} // namespace Corvalid
