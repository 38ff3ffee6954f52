#include "game/menus/GUILevelErrorWindow.h"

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

GUILevelErrorWindow::GUILevelErrorWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                         GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent,
                                         GameTools::GameTexts* texts)
    : engine(engine), controls(engine->controls), gui(engine->guiManager), helper(helper), fonts(fonts), texts(texts),
      control(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{
    root = helper->CreateWindow(0, Vector2(144.0f, 160.0f), Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_small_background.jpg",
                                "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    okButton = helper->CreateButton(true, GUIWindowFlags::Visible, Vector2(180.0f, 23.0f), Vector2(152.0f, 51.0f),
                                    "interface\\mainmenu\\button_small.jpg",
                                    "interface\\mainmenu\\button_small_alpha.jpg", root);
    control->AddWindow(root);
    control->AddWindow(okButton);
}

GUILevelErrorWindow::~GUILevelErrorWindow()
{
    helper->DestroyWindow(root);
    helper->DestroyButton(okButton);
}

bool GUILevelErrorWindow::IsShown() const
{
    return root->IsShown();
}

void GUILevelErrorWindow::Show(bool visible)
{
    control->Start(visible);
    if (visible)
        root->flags |= GUIWindowFlags::Visible;
    else
        root->flags &= ~GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
}

void GUILevelErrorWindow::Update()
{
    if (!IsShown())
        return;
    result = 0;
    if (okButton->clicked || controls->WasKeyPressed("ENTER") || controls->WasKeyPressed("ESCAPE"))
        result = ResultClosed;
}

void GUILevelErrorWindow::Render()
{
    if (!IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 172.0f, colour,
                             texts->GetText("LEVEL_ERROR_TITLE"));
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 140.0f, colour,
                             texts->GetText("LEVEL_ERROR_TEXT"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, okButton, colour, texts->GetText("OK"));
}

} // namespace Corvalid
