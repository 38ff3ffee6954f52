#include "game/menus/GUIProfilesWindow.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

GUIProfilesWindow::GUIProfilesWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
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

GUIProfilesWindow::~GUIProfilesWindow()
{
    helper->DestroyWindow(root);
    delete control;
}

void GUIProfilesWindow::Show(bool visible)
{
    control->Start(visible);
    if (visible)
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
}

void GUIProfilesWindow::Update() {}

void GUIProfilesWindow::Render()
{
    if (root->IsShown())
        control->Update();
}

} // namespace Corvalid
