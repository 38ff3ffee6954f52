#include "game/menus/GUILevelErrorWindow.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

GUILevelErrorWindow::GUILevelErrorWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                         GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent,
                                         GameTools::GameTexts* texts)
    : engine(engine), helper(helper)
{
    (void)fonts;
    (void)texts;
    control = new GUIAnimationControl(engine, GUIAnimationControl::windowSpeed);
    root = helper->CreateWindow(0, VantorEngine::Vector2(144.0f, 160.0f), VantorEngine::Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_small_background.jpg",
                                "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    control->AddWindow(root);
}

GUILevelErrorWindow::~GUILevelErrorWindow()
{
    helper->DestroyWindow(root);
    delete control;
}

void GUILevelErrorWindow::Show(bool visible)
{
    control->Start(visible);
    if (visible)
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
}

void GUILevelErrorWindow::Update() {}

void GUILevelErrorWindow::Render()
{
    if (root->IsShown())
        control->Update();
}

} // namespace Corvalid
