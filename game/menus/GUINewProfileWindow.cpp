/*
 * Turns a confirmed name into the active profile. Update does the work while the window is shown,
 * and Render supplies the texts to the shared name entry layout.
 */
#include "game/menus/GUINewProfileWindow.h"

#include "game/session/ProfileManager.h"
#include "game/widgets/GUIMenuText.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

// The false makes OK come before Cancel in creation, fading and destruction.
GUINewProfileWindow::GUINewProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                         GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                         ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : GUINameEntryWindow(engine, helper, fonts, texts, parent, false), profileManager(profileManager)
{}

GUINewProfileWindow::~GUINewProfileWindow() = default;

void GUINewProfileWindow::Update()
{
    if (!IsShown())
        return;
    result = 0;
    const std::u16string entered = EnteredName();
    // EnableOk runs first, so Confirmed judges the text typed up to this frame.
    if (EnableOk(entered) && Confirmed()) {
        result = ResultClosed;
        name = entered;
        // The profile must exist before it is looked up, and Save follows once it is active.
        profileManager->SelectOrCreate(entered);
        profileManager->activeProfile = profileManager->FindByName(entered);
        profileManager->Save();
    }
    if (Cancelled())
        result = ResultClosed;
}

void GUINewProfileWindow::Render()
{
    if (!IsShown())
        return;
    RenderTexts("NEW_PROFILE_TITLE", texts->GetText("ENTER_YOUR_NAME"), GUIMenuText::FontBody, "CANCEL");
}

} // namespace Corvalid
