#include "game/menus/GUIExitGameWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

GUIExitGameWindow::GUIExitGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                     GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                     VantorEngine::GUIWindow* parent)
    : engine(engine), controls(engine->controls), gui(engine->guiManager), helper(helper), fonts(fonts), texts(texts),
      control(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{
    root = helper->CreateWindow(0, Vector2(144.0f, 192.0f), Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_small_background.jpg",
                                "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    yesButton = helper->CreateButton(false, GUIWindowFlags::Visible, Vector2(97.0f, 23.0f), Vector2(152.0f, 51.0f),
                                     "interface\\mainmenu\\button_small.jpg",
                                     "interface\\mainmenu\\button_small_alpha.jpg", root);
    noButton = helper->CreateButton(false, GUIWindowFlags::Visible, Vector2(263.0f, 23.0f), Vector2(152.0f, 51.0f),
                                    "interface\\mainmenu\\button_small.jpg",
                                    "interface\\mainmenu\\button_small_alpha.jpg", root);
    control->AddWindow(root);
    control->AddWindow(yesButton);
    control->AddWindow(noButton);
}

GUIExitGameWindow::~GUIExitGameWindow()
{
    helper->DestroyWindow(root);
    helper->DestroyButton(yesButton);
    helper->DestroyButton(noButton);
}

bool GUIExitGameWindow::IsShown() const
{
    return root->IsShown();
}

void GUIExitGameWindow::Show(bool visible)
{
    control->Start(visible);
    if (visible)
        root->flags |= GUIWindowFlags::Visible;
    else
        root->flags &= ~GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
}

void GUIExitGameWindow::Update()
{
    if (!IsShown())
        return;
    result = 0;
    // Both keys are read before the block set below would hide them: ENTER
    // and ESCAPE in one frame leave the program.
    const bool escape = controls->WasKeyPressed("ESCAPE");
    const bool enter = controls->WasKeyPressed("ENTER");
    if (noButton->clicked || escape) {
        result = ResultStay;
        controls->keysBlocked = true;
    }
    if (yesButton->clicked || enter) {
        result = ResultLeave;
        controls->keysBlocked = true;
    }
}

void GUIExitGameWindow::Render()
{
    if (!IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 172.0f, colour,
                             texts->GetText("EXIT_GAME_TITLE"));
    const float heights[] = {135.0f, 112.0f, 89.0f};
    for (int32_t i = 0; i < 3; ++i)
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, heights[i], colour,
                                 texts->GetTextNumbered("EXIT_GAME_", i));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, yesButton, colour, texts->GetText("YES"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, noButton, colour, texts->GetText("NO"));
}

} // namespace Corvalid
