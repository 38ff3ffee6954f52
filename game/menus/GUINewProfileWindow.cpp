#include "game/menus/GUINewProfileWindow.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

GUINewProfileWindow::GUINewProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                         GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                         ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : engine(engine), helper(helper)
{
    (void)fonts;
    (void)texts;
    (void)profileManager;
    control = new GUIAnimationControl(engine, GUIAnimationControl::windowSpeed);
    root = helper->CreateWindow(0, VantorEngine::Vector2(144.0f, 160.0f), VantorEngine::Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_small_background.jpg",
                                "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    control->AddWindow(root);
}

GUINewProfileWindow::~GUINewProfileWindow()
{
    helper->DestroyWindow(root);
    delete control;
}

void GUINewProfileWindow::Show(bool visible, const std::u16string& name)
{
    control->Start(visible);
    if (visible)
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
    this->name = name;
}

void GUINewProfileWindow::Update() {}

void GUINewProfileWindow::Render()
{
    if (root->IsShown())
        control->Update();
}

} // namespace Corvalid
