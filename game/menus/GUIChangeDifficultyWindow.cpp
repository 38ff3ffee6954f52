#include "game/menus/GUIChangeDifficultyWindow.h"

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

using VantorEngine::Vector2;

GUIChangeDifficultyWindow::GUIChangeDifficultyWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                                     GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent,
                                                     GameTools::GameTexts* texts)
    : engine(engine), controls(engine->controls), gui(engine->guiManager), helper(helper), fonts(fonts), texts(texts),
      control(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{
    root = helper->CreateWindow(0, Vector2(144.0f, 202.0f), Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_medium_background.jpg",
                                "interface\\mainmenu\\window_medium_background_alpha.jpg", parent);
    okButton = helper->CreateButton(false, VantorEngine::GUIWindowFlags::Visible, Vector2(21.0f, 23.0f),
                                    Vector2(470.0f, 51.0f), "interface\\mainmenu\\button_long.jpg",
                                    "interface\\mainmenu\\button_long_alpha.jpg", root);
    control->AddWindow(root);
    control->AddWindow(okButton);
}

GUIChangeDifficultyWindow::~GUIChangeDifficultyWindow()
{
    helper->DestroyWindow(root);
    helper->DestroyButton(okButton);
}

void GUIChangeDifficultyWindow::Update()
{
    if (!root->IsShown())
        return;
    result = 0;
    if (okButton->clicked || controls->WasKeyPressed("ESCAPE") || controls->WasKeyPressed("ENTER")) {
        result = 1;
        controls->keysBlocked = true;
    }
}

void GUIChangeDifficultyWindow::Render()
{
    if (!root->IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 205.0f, colour,
                             texts->GetText("CHANGE_DIFFICULTY_TITLE"));
    const float heights[5] = {180.0f, 159.0f, 138.0f, 117.0f, 96.0f};
    for (int i = 0; i < 5; ++i)
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, heights[i], colour,
                                 texts->GetTextNumbered("CHANGE_DIFFICULTY_", i));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, okButton, colour, texts->GetText("OK"));
}

} // namespace Corvalid
