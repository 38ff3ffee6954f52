/*
 * Builds a framed dialog from a Layout and reduces its clicks and keys to one number. The
 * constructor makes a button for each layout entry in order, so buttons[i] and layout.buttons[i]
 * describe the same button throughout. Update stores the frame's answer in result, and Render
 * advances the fade and draws the texts. Both do nothing while the window is not shown.
 */
#include "game/widgets/GUIDialogWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <utility>

namespace Corvalid {

namespace {

MenuLayout::Picture FramePicture(GUIDialogWindow::Frame frame)
{
    switch (frame) {
    case GUIDialogWindow::Frame::Medium:
        return MenuLayout::MediumFrame;
    case GUIDialogWindow::Frame::Big:
        return MenuLayout::Frame;
    case GUIDialogWindow::Frame::Small:
        break;
    }
    // Small shares this return with any value outside the enum.
    return MenuLayout::SmallFrame;
}

} // namespace

GUIDialogWindow::GUIDialogWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                 GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent, Layout dialogLayout)
    : GUIMenuWindow(engine, helper, fonts, texts), layout(std::move(dialogLayout))
{
    // Read from the member: dialogLayout has been moved from by now.
    const MenuLayout::Picture frame = FramePicture(layout.frame);
    // Medium differs from Small in its picture only; both take the small frame's size.
    MakeRoot(layout.position, layout.frame == Frame::Big ? MenuLayout::FrameSize : MenuLayout::SmallFrameSize,
             frame.picture, frame.opacity, parent);
    for (const Button& button : layout.buttons) {
        const MenuLayout::Picture picture = button.wide ? MenuLayout::LongButton : MenuLayout::SmallButton;
        VantorEngine::GUIButton* made =
            helper->CreateButton(button.fourFrames, VantorEngine::GUIWindowFlags::Visible, button.position,
                                 button.wide ? MenuLayout::LongButtonSize : MenuLayout::SmallButtonSize,
                                 picture.picture, picture.opacity, root);
        buttons.push_back(made);
        control->AddWindow(made);
    }
}

GUIDialogWindow::~GUIDialogWindow()
{
    for (VantorEngine::GUIButton* button : buttons)
        helper->DestroyButton(button);
}

std::string GUIDialogWindow::TitleKey() const
{
    return layout.title;
}

std::string GUIDialogWindow::LinesKey() const
{
    return layout.lines;
}

int32_t GUIDialogWindow::Answer()
{
    std::vector<bool> pressed;
    for (size_t i = 0; i < buttons.size(); ++i) {
        bool answered = buttons[i]->clicked;
        // The key test stands left of ||, so every key is still asked after a click or an earlier
        // key has answered; swapped round, the rest would be skipped.
        for (const std::string& key : layout.buttons[i].keys)
            answered = controls->WasKeyPressed(key) || answered;
        pressed.push_back(answered);
    }
    // 0 means no answer. When several buttons are pressed in one frame the last in layout order
    // wins: results 1 and 2 together give 2.
    int32_t answer = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (pressed[i])
            answer = layout.buttons[i].result;
    // Keys are blocked only after all buttons have been asked, and only when there is an answer.
    if (answer != 0 && layout.blocksKeys)
        controls->BlockKeys();
    return answer;
}

void GUIDialogWindow::Update()
{
    if (!IsShown())
        return;
    // Overwritten on every shown frame, so an answer lasts until the next Update, which puts 0
    // back if nothing is pressed. While the window is hidden, Update leaves the last value
    // standing.
    result = Answer();
}

void GUIDialogWindow::Render()
{
    if (!IsShown())
        return;
    // Stepped before any text is drawn, so texts and buttons share this frame's alpha. Each call
    // adds a whole frame time, so a second Render in one frame would speed up the fade.
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, layout.titleHeight, colour,
                             texts->GetText(TitleKey()));
    const std::string lines = LinesKey();
    // One line is drawn per height. Numbered texts are looked up by index from 0, so three heights
    // ask for 0, 1 and 2; otherwise the same text is drawn at each height.
    for (size_t i = 0; i < layout.lineHeights.size(); ++i)
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, layout.lineHeights[i], colour,
                                 layout.numbered ? texts->GetTextNumbered(lines, static_cast<int32_t>(i))
                                                 : texts->GetText(lines));
    for (size_t i = 0; i < buttons.size(); ++i)
        GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, buttons[i], colour,
                                  texts->GetText(layout.buttons[i].label));
}

} // namespace Corvalid
