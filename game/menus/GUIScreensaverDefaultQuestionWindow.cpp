/*
 * Describes a two-button question and leaves showing it and reading its answer to GUIDialogWindow.
 * The order of the buttons in the layout carries meaning twice: it decides which answer wins, and
 * the constructor picks yesButton and noButton by position.
 */
#include "game/menus/GUIScreensaverDefaultQuestionWindow.h"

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

GUIDialogWindow::Layout QuestionLayout()
{
    using Window = GUIScreensaverDefaultQuestionWindow;
    GUIDialogWindow::Layout layout;
    layout.position = Vector2(MenuLayout::FrameLeft, 206.0f);
    layout.title = "SCREENSAVER_DEFAULT_QUESTION_TITLE";
    layout.lines = "SCREENSAVER_DEFAULT_QUESTION_";
    // Four lines, 22 units apart, from 145 down to 79.
    layout.lineHeights = {145.0f, 123.0f, 101.0f, 79.0f};
    // Yes is listed last: it wins over No.
    layout.buttons = {{MenuLayout::RightButtonPlace, false, false, "NO", {"ESCAPE"}, Window::ResultNo},
                      {MenuLayout::LeftButtonPlace, false, false, "YES", {"ENTER"}, Window::ResultYes}};
    // Keeps the key that gave the answer from acting on the next window while it is still held
    // down.
    layout.blocksKeys = true;
    return layout;
}

} // namespace

// The indices follow QuestionLayout, where No is entry 0 and Yes entry 1. Whoever reorders that
// list has to swap them here too, or each pointer would name the other button.
GUIScreensaverDefaultQuestionWindow::GUIScreensaverDefaultQuestionWindow(VantorEngine::Engine* engine,
                                                                         GameTools::GUIHelper* helper,
                                                                         GameTools::Fonts* fonts,
                                                                         VantorEngine::GUIWindow* parent,
                                                                         GameTools::GameTexts* texts)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, QuestionLayout()), yesButton(buttons[1]),
      noButton(buttons[0])
{}

} // namespace Corvalid
