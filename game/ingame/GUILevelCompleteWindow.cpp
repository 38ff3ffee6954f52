#include "game/ingame/GUILevelCompleteWindow.h"

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

// Least version, completed with the result windows' work.
GUILevelCompleteWindow::GUILevelCompleteWindow(GameTools::GameTexts*, VantorEngine::Engine* engine,
                                               GameTools::GUIHelper* guiHelper, GameTools::Fonts*,
                                               GameTools::GameSounds*, ProfileManager*, VantorEngine::GUIWindow* parent)
    : engine(engine), guiHelper(guiHelper)
{
    root = guiHelper->CreateWindow(0, VantorEngine::Vector2(0.0f, 0.0f), VantorEngine::Vector2(800.0f, 600.0f), "", "",
                                   parent);
}

GUILevelCompleteWindow::~GUILevelCompleteWindow()
{
    guiHelper->DestroyWindow(root);
}

void GUILevelCompleteWindow::Show(GameLogic* level, bool visible, bool follows)
{
    gameLogic = level;
    nextLevelFollows = follows;
    if (visible) {
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
        done = 0;
    } else {
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    }
    root->UpdateVisibility();
}

void GUILevelCompleteWindow::Update() {}

void GUILevelCompleteWindow::Render() {}

} // namespace Corvalid
