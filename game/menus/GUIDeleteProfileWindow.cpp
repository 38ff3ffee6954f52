/*
 * Asks for confirmation, deletes a profile on OK and tells the user when that fails. Show settles
 * which profile is meant by storing its file name, and Update looks the profile up by that file
 * when OK is pressed. A failed deletion sets deleteFailed, which changes both the text in Render
 * and the effect of the next OK. Show has to run before each use, since it sets the profile and
 * clears the failure.
 */
#include "game/menus/GUIDeleteProfileWindow.h"

#include "engine/core/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::Vector2;

namespace {

GUIDialogWindow::Layout DeleteLayout()
{
    GUIDialogWindow::Layout layout;
    layout.position = Vector2(MenuLayout::FrameLeft, 160.0f);
    layout.title = "DELETE_PROFILE_TITLE";
    // Answered by Update itself: OK deletes before it closes.
    layout.buttons = {{MenuLayout::RightButtonPlace, false, false, "OK", {}, 0},
                      {MenuLayout::LeftButtonPlace, false, false, "CANCEL", {}, 0}};
    return layout;
}

} // namespace

// The indexes depend on the order in DeleteLayout, where OK comes first and Cancel second.
GUIDeleteProfileWindow::GUIDeleteProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                               GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                               ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, DeleteLayout()), profileManager(profileManager),
      okButton(buttons[0]), cancelButton(buttons[1])
{}

void GUIDeleteProfileWindow::Show(bool visible, const std::u16string& shownName, const std::string& shownFile)
{
    GUIMenuWindow::Show(visible);
    // Only the name for display is cut. The search below uses the full shownName, since a cut name
    // might match no profile.
    name = GUIMenuText::ShownName(shownName);
    fileName = shownFile;
    if (fileName.empty())
        if (const Profile* named = profileManager->FindByName(shownName))
            fileName = named->fileName;
    deleteFailed = false;
}

void GUIDeleteProfileWindow::Update()
{
    if (!IsShown())
        return;
    // An answer stands for a single Update: the next one made while the window is shown starts
    // from 0 again.
    result = 0;
    // With deleteFailed set, the condition below is true before Delete is reached, so a second OK
    // does not try again. An OK whose deletion fails leaves result at 0 and reports nothing yet.
    if (okButton->clicked || controls->WasKeyPressed("ENTER")) {
        // Once the failure has been read, OK only closes the window.
        if (deleteFailed || profileManager->Delete(profileManager->FindByFile(fileName)))
            result = ResultClosed;
        else
            deleteFailed = true;
    }
    // Both ways out report the same value, so the owner learns that the window is done, not
    // whether the profile was deleted.
    if (cancelButton->clicked || controls->WasKeyPressed("ESCAPE"))
        result = ResultClosed;
}

void GUIDeleteProfileWindow::Render()
{
    if (!IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 172.0f, colour, texts->GetText(TitleKey()));
    // Both versions fill the same four heights, 23 apart, but the name is the second line of the
    // failure notice and the third line of the question.
    if (deleteFailed) {
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 145.0f, colour,
                                 texts->GetText("DELETE_PROFILE_FAILED_0"));
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 122.0f, colour, u"\"" + name + u"\"");
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontHighlight, root, 99.0f, colour,
                                 texts->GetText("DELETE_PROFILE_FAILED_1"));
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 76.0f, colour,
                                 texts->GetText("DELETE_PROFILE_FAILED_2"));
    } else {
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 145.0f, colour,
                                 texts->GetText("DELETE_PROFILE_0"));
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 122.0f, colour,
                                 texts->GetText("DELETE_PROFILE_1"));
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 99.0f, colour, u"\"" + name + u"\"");
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 76.0f, colour,
                                 texts->GetText("DELETE_PROFILE_2"));
    }
    // The label keys are written out here, so changing a label in DeleteLayout alone does not
    // change what is drawn.
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, okButton, colour, texts->GetText("OK"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, cancelButton, colour, texts->GetText("CANCEL"));
}

} // namespace Corvalid
