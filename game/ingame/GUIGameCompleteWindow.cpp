#include "game/ingame/GUIGameCompleteWindow.h"

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

// Least version, completed with the result windows' work.
GUIGameCompleteWindow::GUIGameCompleteWindow(GameTools::GameTexts*, VantorEngine::Engine* engine,
                                             GameTools::GUIHelper* guiHelper, GameTools::Fonts*, GameTools::GameSounds*,
                                             ProfileManager*, VantorEngine::GUIWindow* parent)
    : engine(engine), guiHelper(guiHelper)
{
    root = guiHelper->CreateWindow(0, VantorEngine::Vector2(0.0f, 0.0f), VantorEngine::Vector2(800.0f, 600.0f), "", "",
                                   parent);
}

GUIGameCompleteWindow::~GUIGameCompleteWindow()
{
    guiHelper->DestroyWindow(root);
}

void GUIGameCompleteWindow::LoadBackground(bool) {}

void GUIGameCompleteWindow::Show(bool visible)
{
    if (visible) {
        done = 0;
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
    } else {
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    }
    root->UpdateVisibility();
}

void GUIGameCompleteWindow::Update() {}

void GUIGameCompleteWindow::Render() {}

} // namespace Corvalid
