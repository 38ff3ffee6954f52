/*
 * Hands a filled-in layout to GUIDialogWindow and adds no behaviour of its own; the base is
 * constructed first, so its button list already exists when okButton is taken from it.
 */
#include "game/menus/GUIProfilesOverflowWindow.h"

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

GUIDialogWindow::Layout OverflowLayout()
{
    GUIDialogWindow::Layout layout;
    layout.position = Vector2(MenuLayout::FrameLeft, 160.0f);
    layout.title = "PROFILES_OVERFLOW_TITLE";
    // The start of a key, not a whole one: the numbered lines of the text complete it.
    layout.lines = "PROFILES_OVERFLOW_";
    // One height for each line, 23 units apart from the top down.
    layout.lineHeights = {135.0f, 112.0f, 89.0f};
    layout.buttons = {
        {MenuLayout::MiddleButtonPlace, false, true, "OK", {"ENTER"}, GUIProfilesOverflowWindow::ResultClosed}};
    return layout;
}

} // namespace

// Index 0 is the place of OK in the layout's button list; a button put before it would shift
// okButton.
GUIProfilesOverflowWindow::GUIProfilesOverflowWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                                     GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                                     VantorEngine::GUIWindow* parent)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, OverflowLayout()), okButton(buttons[0])
{}

} // namespace Corvalid
