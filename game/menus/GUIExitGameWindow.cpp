#include "game/menus/GUIExitGameWindow.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

GUIExitGameWindow::GUIExitGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                     GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                     VantorEngine::GUIWindow* parent)
    : engine(engine), helper(helper)
{
    (void)fonts;
    (void)texts;
    control = new GUIAnimationControl(engine, GUIAnimationControl::windowSpeed);
    root = helper->CreateWindow(0, VantorEngine::Vector2(144.0f, 192.0f), VantorEngine::Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_small_background.jpg",
                                "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    control->AddWindow(root);
}

GUIExitGameWindow::~GUIExitGameWindow()
{
    helper->DestroyWindow(root);
    delete control;
}

void GUIExitGameWindow::Show(bool visible)
{
    control->Start(visible);
    if (visible)
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
}

void GUIExitGameWindow::Update() {}

void GUIExitGameWindow::Render()
{
    if (root->IsShown())
        control->Update();
}

} // namespace Corvalid
