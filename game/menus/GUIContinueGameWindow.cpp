#include "game/menus/GUIContinueGameWindow.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

GUIContinueGameWindow::GUIContinueGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                             GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                             ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : engine(engine), helper(helper)
{
    (void)fonts;
    (void)texts;
    (void)profileManager;
    control = new GUIAnimationControl(engine, GUIAnimationControl::windowSpeed);
    root = helper->CreateWindow(0, VantorEngine::Vector2(144.0f, 27.0f), VantorEngine::Vector2(512.0f, 512.0f),
                                "interface\\mainmenu\\window_background.jpg",
                                "interface\\mainmenu\\window_background_alpha.jpg", parent);
    control->AddWindow(root);
}

GUIContinueGameWindow::~GUIContinueGameWindow()
{
    helper->DestroyWindow(root);
    delete control;
}

void GUIContinueGameWindow::Show(bool visible)
{
    control->Start(visible);
    if (visible)
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
    pending = 0;
}

void GUIContinueGameWindow::Update() {}

void GUIContinueGameWindow::Render()
{
    if (root->IsShown())
        control->Update();
}

} // namespace Corvalid
