/*
 * Builds, feeds and reads the widgets with which a window asks for a name, leaving the decision
 * what to do with that name to the derived window. The constructor hangs the edit box and both
 * buttons on the root and hands them to the fade control, and Show fills the box. While the window
 * is up, the derived window takes the text from EnteredName, passes it to EnableOk and then asks
 * Confirmed and Cancelled. EnableOk has to come before Confirmed, which relies on the enabled flag
 * it sets. RenderTexts advances the fade and draws with the resulting colour.
 */
#include "game/menus/GUINameEntryWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuButton.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::Color;
using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

const Vector2 GUINameEntryWindow::Position(MenuLayout::FrameLeft, 160.0f);
const Vector2 GUINameEntryWindow::Size(MenuLayout::FrameWidth, MenuLayout::SmallFrameHeight);

GUINameEntryWindow::GUINameEntryWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                       GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                       VantorEngine::GUIWindow* parent, bool leftFirst)
    : GUIMenuWindow(engine, helper, fonts, texts), leftFirst(leftFirst)
{
    // The root has to exist before the widgets below, which are created as its children.
    MakeRoot(Position, Size, MenuLayout::SmallFrame.picture, MenuLayout::SmallFrame.opacity, parent);
    VantorEngine::GUIFont* editFont = GUIMenuText::Font(fonts, GUIMenuText::FontNotice);
    editBox = helper->CreateEditBox(Vector2(0.0f, 90.0f), Vector2(512.0f, 64.0f), editFont, Vector2(115.0f, 7.0f),
                                    Color(1.0f, 1.0f, 1.0f, 1.0f), editFont->height, 285.0f,
                                    MenuLayout::EditBox.picture, MenuLayout::EditBox.opacity, root);
    auto makeLeft = [&] {
        leftButton = helper->CreateButton(false, GUIWindowFlags::Visible, MenuLayout::LeftButtonPlace,
                                          MenuLayout::SmallButtonSize, MenuLayout::SmallButton.picture,
                                          MenuLayout::SmallButton.opacity, root);
    };
    auto makeOk = [&] {
        okButton = helper->CreateButton(true, GUIWindowFlags::Visible, MenuLayout::RightButtonPlace,
                                        MenuLayout::SmallButtonSize, MenuLayout::SmallButton.picture,
                                        MenuLayout::SmallButton.opacity, root);
    };
    // The order chosen here is repeated for the fade control and in the destructor, so a change to
    // one needs the same change in the others.
    if (leftFirst) {
        makeLeft();
        makeOk();
    } else {
        makeOk();
        makeLeft();
    }
    control->AddWindow(editBox);
    control->AddWindow(leftFirst ? leftButton : okButton);
    control->AddWindow(leftFirst ? okButton : leftButton);
}

GUINameEntryWindow::~GUINameEntryWindow()
{
    // The children go here, before the base class destructor runs, with the buttons in the order
    // they were made.
    helper->DestroyEditBox(editBox);
    helper->DestroyButton(leftFirst ? leftButton : okButton);
    helper->DestroyButton(leftFirst ? okButton : leftButton);
}

void GUINameEntryWindow::Show(bool visible, const std::u16string& shownName)
{
    // Hiding replaces the name and the box's text as well, so a caller that still needs the
    // confirmed name passes it in again or reads it first.
    GUIMenuWindow::Show(visible);
    name = shownName;
    editBox->focused = visible;
    editBox->SetText(shownName);
}

std::u16string GUINameEntryWindow::EnteredName() const
{
    // A text of nothing but spaces comes back empty, which keeps OK disabled; " Ann " comes back
    // as "Ann".
    return GUIMenuText::Trimmed(editBox->text);
}

bool GUINameEntryWindow::EnableOk(const std::u16string& name)
{
    // The parameter hides the member of the same name, which stays as it was.
    GUIMenuButton::SetEnabled(okButton, !name.empty());
    return okButton->enabled;
}

bool GUINameEntryWindow::Confirmed() const
{
    return okButton->enabled && (okButton->clicked || controls->WasKeyPressed("ENTER"));
}

bool GUINameEntryWindow::Cancelled() const
{
    // There is no enabled test here, so the window can be left with an empty name.
    return leftButton->clicked || controls->WasKeyPressed("ESCAPE");
}

void GUINameEntryWindow::RenderTexts(const std::string& titleKey, const std::u16string& prompt, int32_t promptFont,
                                     const std::string& leftKey)
{
    // The fade moves on before its colour is read, so that all texts of this frame share the new
    // colour. The prompt's height is converted from window to edit box coordinates: with the box
    // at y 90, 140 becomes 50.
    control->Update();
    const Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 172.0f, colour, texts->GetText(titleKey));
    // The prompt's line overlaps the edit box, which lies in front of the
    // window: it is placed on the edit box so that the box cannot hide it.
    GUIMenuText::DrawCentred(gui, fonts, promptFont, editBox, 140.0f - editBox->position.y, colour, prompt);
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, leftButton, colour, texts->GetText(leftKey));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, okButton, colour, texts->GetText("OK"));
}

} // namespace Corvalid
