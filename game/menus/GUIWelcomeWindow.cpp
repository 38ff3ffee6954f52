/*
 * Polls the name entry each frame for Exit or a confirmed name and leaves the outcome in result
 * for the owner.
 */
#include "game/menus/GUIWelcomeWindow.h"

#include "engine/gui/GUIButton.h"
#include "game/widgets/GUIMenuText.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

GUIWelcomeWindow::GUIWelcomeWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                   GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent)
    : GUINameEntryWindow(engine, helper, fonts, texts, parent, true)
{}

GUIWelcomeWindow::~GUIWelcomeWindow() = default;

void GUIWelcomeWindow::Update()
{
    if (!IsShown())
        return;
    result = 0;
    if (leftButton->clicked)
        result = ResultExit;
    // Confirmed is only asked once EnableOk accepts the name. This test comes after the Exit
    // button, so a confirmed name replaces ResultExit in the same frame.
    const std::u16string entered = EnteredName();
    if (EnableOk(entered) && Confirmed()) {
        result = ResultName;
        name = entered;
    }
}

void GUIWelcomeWindow::Render()
{
    if (!IsShown())
        return;
    RenderTexts("WELCOME_TITLE", texts->GetText("ENTER_YOUR_NAME"), GUIMenuText::FontBody, "WELCOME_EXIT");
}

} // namespace Corvalid
