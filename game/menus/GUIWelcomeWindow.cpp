#include "game/menus/GUIWelcomeWindow.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

GUIWelcomeWindow::GUIWelcomeWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                   GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent)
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

GUIWelcomeWindow::~GUIWelcomeWindow()
{
    helper->DestroyWindow(root);
    delete control;
}

void GUIWelcomeWindow::Show(bool visible, const std::u16string& name)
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

void GUIWelcomeWindow::Update() {}

void GUIWelcomeWindow::Render()
{
    if (root->IsShown())
        control->Update();
}

} // namespace Corvalid
