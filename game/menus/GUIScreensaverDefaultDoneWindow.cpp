/*
 * Shows one of two kinds of message in the same dialog, chosen by failureKey. The layout fixes
 * only the place, the line heights and the button; it sets no title or lines, because TitleKey and
 * LinesKey answer for them. The owner therefore selects the message by setting or clearing
 * failureKey.
 */
#include "game/menus/GUIScreensaverDefaultDoneWindow.h"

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

GUIDialogWindow::Layout DoneLayout()
{
    GUIDialogWindow::Layout layout;
    layout.position = Vector2(MenuLayout::FrameLeft, 192.0f);
    // Four lines, 22 units apart; the success text and each failure text share these heights.
    layout.lineHeights = {145.0f, 123.0f, 101.0f, 79.0f};
    layout.buttons = {{MenuLayout::MiddleButtonPlace,
                       false,
                       true,
                       "OK",
                       {"ESCAPE", "ENTER"},
                       GUIScreensaverDefaultDoneWindow::ResultClosed}};
    layout.blocksKeys = true;
    return layout;
}

} // namespace

// The base constructor has filled buttons by the time okButton is initialised from it.
GUIScreensaverDefaultDoneWindow::GUIScreensaverDefaultDoneWindow(VantorEngine::Engine* engine,
                                                                 GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                                                 VantorEngine::GUIWindow* parent,
                                                                 GameTools::GameTexts* texts)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, DoneLayout()), okButton(buttons[0])
{}

std::string GUIScreensaverDefaultDoneWindow::TitleKey() const
{
    return failureKey.empty() ? "SCREENSAVER_DEFAULT_DONE_TITLE" : "SCREENSAVER_DEFAULT_FAILED_TITLE";
}

std::string GUIScreensaverDefaultDoneWindow::LinesKey() const
{
    // A failure key is returned as it is, so it must be the start of the numbered line keys, in
    // the form of the success key beside it.
    return failureKey.empty() ? "SCREENSAVER_DEFAULT_DONE_" : failureKey;
}

} // namespace Corvalid
