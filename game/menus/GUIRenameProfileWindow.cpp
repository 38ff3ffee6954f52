/*
 * Checks the name typed into the base window against the profile list and renames only when no
 * other profile holds it. Show fixes the target as a file name instead of a pointer, and Update
 * looks the profile up again at each confirmation. Render asks ShowsNameTaken which message to
 * draw.
 */
#include "game/menus/GUIRenameProfileWindow.h"

#include "game/session/ProfileManager.h"
#include "game/widgets/GUIMenuText.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

GUIRenameProfileWindow::GUIRenameProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                               GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                               ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : GUINameEntryWindow(engine, helper, fonts, texts, parent, false), profileManager(profileManager)
{}

GUIRenameProfileWindow::~GUIRenameProfileWindow() = default;

void GUIRenameProfileWindow::Show(bool visible, const std::u16string& shownName, const std::string& shownFile)
{
    GUINameEntryWindow::Show(visible, GUIMenuText::ShownName(shownName));
    takenName.clear();
    fileName = shownFile;
    // The search takes the name as it was given, not the form that ShownName makes for display.
    if (fileName.empty())
        if (const Profile* named = profileManager->FindByName(shownName))
            fileName = named->fileName;
}

bool GUIRenameProfileWindow::ShowsNameTaken() const
{
    // Compared anew at each call, so no flag needs resetting: after "Ann" is refused, typing
    // "Anna" hides the message and going back to "Ann" shows it again.
    return !takenName.empty() && EnteredName() == takenName;
}

void GUIRenameProfileWindow::Update()
{
    if (!IsShown())
        return;
    result = 0;
    const std::u16string entered = EnteredName();
    if (EnableOk(entered) && Confirmed()) {
        Profile* profile = profileManager->FindByFile(fileName);
        const Profile* holder = profileManager->FindByName(entered);
        if (holder && holder != profile) {
            takenName = entered;
        } else {
            result = ResultClosed;
            profileManager->Rename(entered, profile);
            name = entered;
        }
    }
    // Tested last: Cancel in the same frame also closes the window, but does not undo a rename
    // made above.
    if (Cancelled())
        result = ResultClosed;
}

void GUIRenameProfileWindow::Render()
{
    if (!IsShown())
        return;
    if (ShowsNameTaken())
        RenderTexts("RENAME_PROFILE_TITLE", texts->GetText("PROFILE_NAME_TAKEN"), GUIMenuText::FontHighlight, "CANCEL");
    else
        RenderTexts("RENAME_PROFILE_TITLE", texts->GetText("ENTER_YOUR_NAME"), GUIMenuText::FontBody, "CANCEL");
}

} // namespace Corvalid
