/*
 * Builds a dialog from a Layout and runs it: the constructor makes the frame and the buttons,
 * Update turns clicks and keys into a result, and Render draws the title, text lines and labels.
 * The buttons vector and layout.buttons run in parallel, one entry each in the same order, and
 * Answer and Render rely on that when they use one index for both. A derived window can supply
 * just a Layout, or override Update and Render and use the buttons directly.
 */
#include "game/menus/GUIDialogWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIAnimationControl.h"
#include "game/menus/GUIMenuText.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <utility>

namespace Corvalid {

using VantorEngine::Vector2;

namespace {

struct Picture {
    const char* picture;
    const char* opacity;
};

// Small leaves the switch and takes the return at the end, which also serves a value outside the
// enumeration, so a picture is always returned.
Picture FramePicture(GUIDialogWindow::Frame frame)
{
    switch (frame) {
    case GUIDialogWindow::Frame::Medium:
        return {"interface\\mainmenu\\window_medium_background.jpg",
                "interface\\mainmenu\\window_medium_background_alpha.jpg"};
    case GUIDialogWindow::Frame::Big:
        return {"interface\\mainmenu\\window_background.jpg", "interface\\mainmenu\\window_background_alpha.jpg"};
    case GUIDialogWindow::Frame::Small:
        break;
    }
    return {"interface\\mainmenu\\window_small_background.jpg",
            "interface\\mainmenu\\window_small_background_alpha.jpg"};
}

// Medium and Small differ in their pictures but share one size.
Vector2 FrameSize(GUIDialogWindow::Frame frame)
{
    return frame == GUIDialogWindow::Frame::Big ? Vector2(512.0f, 512.0f) : Vector2(512.0f, 256.0f);
}

} // namespace

GUIDialogWindow::GUIDialogWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                 GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent, Layout dialogLayout)
    : GUIMenuWindow(engine, helper, fonts, texts), layout(std::move(dialogLayout))
{
    // The parameter dialogLayout has been moved from by now, so the body must read the member
    // layout.
    const Picture frame = FramePicture(layout.frame);
    MakeRoot(layout.position, FrameSize(layout.frame), frame.picture, frame.opacity, parent);
    for (const Button& button : layout.buttons) {
        VantorEngine::GUIButton* made =
            button.wide
                ? helper->CreateButton(button.fourFrames, VantorEngine::GUIWindowFlags::Visible, button.position,
                                       Vector2(470.0f, 51.0f), "interface\\mainmenu\\button_long.jpg",
                                       "interface\\mainmenu\\button_long_alpha.jpg", root)
                : helper->CreateButton(button.fourFrames, VantorEngine::GUIWindowFlags::Visible, button.position,
                                       Vector2(152.0f, 51.0f), "interface\\mainmenu\\button_small.jpg",
                                       "interface\\mainmenu\\button_small_alpha.jpg", root);
        buttons.push_back(made);
        control->AddWindow(made);
    }
}

// Derived windows keep plain copies of these pointers; the buttons are destroyed here and nowhere
// else in the dialog classes.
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

// The last pressed button in the list wins, so the order in the layout sets the priority. If
// entries with results 1 and 2 are both pressed, answer becomes 1 and then 2. 0 means no answer.
int32_t GUIDialogWindow::Answer()
{
    std::vector<bool> pressed;
    for (size_t i = 0; i < buttons.size(); ++i) {
        bool answered = buttons[i]->clicked;
        // The key test stands left of the ||, so each key is asked for even when the button was
        // clicked.
        for (const std::string& key : layout.buttons[i].keys)
            answered = controls->WasKeyPressed(key) || answered;
        pressed.push_back(answered);
    }
    int32_t answer = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (pressed[i])
            answer = layout.buttons[i].result;
    // A frame without an answer leaves the key block as it was.
    if (answer != 0 && layout.blocksKeys)
        controls->keysBlocked = true;
    return answer;
}

// The result is written anew in each Update while the window is shown, so the owner has to read an
// answer before the next one.
void GUIDialogWindow::Update()
{
    if (!IsShown())
        return;
    result = Answer();
}

void GUIDialogWindow::Render()
{
    if (!IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, layout.titleHeight, colour,
                             texts->GetText(TitleKey()));
    const std::string lines = LinesKey();
    // Numbered lines ask for their text by index from 0, so three heights ask for 0, 1 and 2.
    // Otherwise each height gets the same text. With no heights, no body text is drawn.
    for (size_t i = 0; i < layout.lineHeights.size(); ++i)
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, layout.lineHeights[i], colour,
                                 layout.numbered ? texts->GetTextNumbered(lines, static_cast<int32_t>(i))
                                                 : texts->GetText(lines));
    for (size_t i = 0; i < buttons.size(); ++i)
        GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, buttons[i], colour,
                                  texts->GetText(layout.buttons[i].label));
}

} // namespace Corvalid
