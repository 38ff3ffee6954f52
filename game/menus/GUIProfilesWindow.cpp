/*
 * Shows the profile list and turns clicks either into a change of the active profile or into a
 * result code for the owner. Update derives the rows' visibility, their enabled state and
 * markedRow from the manager's list each time, so a profile added or removed elsewhere appears at
 * the next update. Render then draws the names over those buttons and relies on the markedRow that
 * Update left.
 */
#include "game/menus/GUIProfilesWindow.h"

#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuButton.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::GUIButton;
using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

namespace {
// Changes the Visible bit alone and leaves the other flags as they are. UpdateVisibility comes
// after the change because GUIProfilesWindow::Update asks the row's IsShown right afterwards.
void SetShown(VantorEngine::GUIWindow* window, bool visible)
{
    if (visible)
        window->flags |= GUIWindowFlags::Visible;
    else
        window->flags &= ~GUIWindowFlags::Visible;
    window->UpdateVisibility();
}
} // namespace

GUIProfilesWindow::GUIProfilesWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                     GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                     ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : GUIMenuWindow(engine, helper, fonts, texts), profileManager(profileManager)
{
    MakeRoot(MenuLayout::FramePlace, MenuLayout::FrameSize, MenuLayout::Frame.picture, MenuLayout::Frame.opacity,
             parent);
    activeFrame =
        helper->CreateWindow(GUIWindowFlags::Visible, Vector2(0.0f, RowY(0) - 3.0f), MenuLayout::RowFrameSize,
                             MenuLayout::ActiveProfileRow.picture, MenuLayout::ActiveProfileRow.opacity, root);
    // All the rows are created once and later only shown or hidden, so a changing number of
    // profiles needs no new widgets.
    for (int32_t i = 0; i < RowCount; ++i)
        rows[size_t(i)] =
            helper->CreateButton(true, GUIWindowFlags::Visible, Vector2(31.0f, RowY(i)), Vector2(450.0f, 24.0f),
                                 MenuLayout::HotSpot.picture, MenuLayout::HotSpot.opacity, root);
    newButton = helper->CreateButton(true, GUIWindowFlags::Visible, Vector2(20.0f, 74.0f), MenuLayout::SmallButtonSize,
                                     MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, root);
    renameButton =
        helper->CreateButton(true, GUIWindowFlags::Visible, Vector2(180.0f, 74.0f), MenuLayout::SmallButtonSize,
                             MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, root);
    deleteButton =
        helper->CreateButton(true, GUIWindowFlags::Visible, Vector2(340.0f, 74.0f), MenuLayout::SmallButtonSize,
                             MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, root);
    doneButton =
        helper->CreateButton(false, GUIWindowFlags::Visible, MenuLayout::LongButtonPlace, MenuLayout::LongButtonSize,
                             MenuLayout::LongButton.picture, MenuLayout::LongButton.opacity, root);
    // Each widget made above is handed to control, whose colour Render uses for the texts. A new
    // widget needs an entry here and its own destroy call in the destructor.
    control->AddWindow(activeFrame);
    control->AddWindow(newButton);
    control->AddWindow(renameButton);
    control->AddWindow(deleteButton);
    control->AddWindow(doneButton);
    for (GUIButton* row : rows)
        control->AddWindow(row);
}

// Destroys what the constructor created through helper, except the root made by MakeRoot. The
// profile manager is only borrowed.
GUIProfilesWindow::~GUIProfilesWindow()
{
    helper->DestroyWindow(activeFrame);
    for (GUIButton* row : rows)
        helper->DestroyButton(row);
    helper->DestroyButton(newButton);
    helper->DestroyButton(renameButton);
    helper->DestroyButton(deleteButton);
    helper->DestroyButton(doneButton);
}

float GUIProfilesWindow::RowY(int32_t row)
{
    // Heights count upwards, so later rows get smaller values: row 0 stands at 310, row 1 at 282
    // and row 6 at 142. Rows are 24 high, which leaves a gap of 4.
    return 310.0f - 28.0f * float(row);
}

void GUIProfilesWindow::Show(bool visible)
{
    GUIMenuWindow::Show(visible);
    // Cleared on hiding too, so the owner has to read the name before it calls Show(false).
    selectedName.clear();
}

void GUIProfilesWindow::Update()
{
    if (!IsShown())
        return;
    // A result lasts for one update only; the owner has to read it before the next call.
    result = 0;
    const int32_t count = int32_t(profileManager->profiles.size());
    markedRow = -1;
    for (int32_t i = 0; i < RowCount; ++i) {
        GUIButton* row = rows[size_t(i)];
        SetShown(row, i < count);
        if (row->clicked && i < count) {
            profileManager->activeProfile = profileManager->profiles[size_t(i)].get();
            profileManager->Save();
        }
        // The IsShown test comes first because rows from count on were hidden above and have no
        // profile to index. When several rows match in one pass the last one stays: with row 1
        // active and row 4 clicked, markedRow becomes 1 and then 4.
        const bool marked =
            row->IsShown() && profileManager->profiles[size_t(i)].get() == profileManager->activeProfile;
        if (marked)
            markedRow = i;
        GUIMenuButton::SetEnabled(row, !marked);
    }
    // With no marked row, -1 is raised to 0 and the frame rests at row 0, at 310 - 3 = 307.
    activeFrame->position = Vector2(0.0f, RowY(std::max(markedRow, 0)) - 3.0f);
    GUIMenuButton::SetEnabled(deleteButton, count > 1);

    // The tests run in rising priority: with several clicks in one frame a later one overwrites
    // the result, so Done wins over Delete, Rename and New.
    if (newButton->clicked)
        result = ResultNew;
    if (renameButton->clicked && profileManager->activeProfile) {
        result = ResultRename;
        selectedName = profileManager->activeProfile->name;
    }
    if (deleteButton->clicked && profileManager->activeProfile) {
        result = ResultDelete;
        selectedName = profileManager->activeProfile->name;
    }
    if (doneButton->clicked) {
        profileManager->ApplySettings();
        result = ResultDone;
    }
}

void GUIProfilesWindow::Render()
{
    if (!IsShown())
        return;
    control->Update();
    // Read after control->Update, so that the texts use the colour of this frame.
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 345.0f, colour,
                             texts->GetText("PROFILES_TITLE"));
    // Limits the loop at both ends: no row without a profile, and no profile beyond the last row.
    const int32_t shown = std::min<int32_t>(RowCount, int32_t(profileManager->profiles.size()));
    for (int32_t i = 0; i < shown; ++i) {
        GUIButton* row = rows[size_t(i)];
        const bool bright = row->hovered || i == markedRow;
        GUIMenuText::DrawOnButton(gui, fonts, bright ? GUIMenuText::FontHighlight : GUIMenuText::FontBody, row, colour,
                                  GUIMenuText::ShownName(profileManager->profiles[size_t(i)]->name));
    }
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, newButton, colour, texts->GetText("PROFILES_NEW"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, renameButton, colour,
                              texts->GetText("PROFILES_RENAME"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, deleteButton, colour,
                              texts->GetText("PROFILES_DELETE"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, doneButton, colour, texts->GetText("PROFILES_DONE"));
}

} // namespace Corvalid
