#include "game/ingame/GUIStageCompleteWindow.h"

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

// Least version, completed with the result windows' work.
GUIStageCompleteWindow::GUIStageCompleteWindow(GameTools::GameTexts*, VantorEngine::Engine* engine,
                                               GameTools::GUIHelper* guiHelper, GameTools::Fonts*,
                                               GameTools::GameSounds*, ProfileManager*, LevelManager*,
                                               VantorEngine::GUIWindow* parent)
    : engine(engine), guiHelper(guiHelper)
{
    root = guiHelper->CreateWindow(0, VantorEngine::Vector2(0.0f, 0.0f), VantorEngine::Vector2(800.0f, 600.0f), "", "",
                                   parent);
}

GUIStageCompleteWindow::~GUIStageCompleteWindow()
{
    guiHelper->DestroyWindow(root);
}

void GUIStageCompleteWindow::Show(bool visible, GameTools::ScoreKeeper* keeper, int32_t newStage, int32_t newLives,
                                  bool follows)
{
    if (visible) {
        scoreKeeper = keeper;
        stage = newStage;
        lives = newLives;
        nextLevelFollows = follows;
        done = 0;
        root->flags |= VantorEngine::GUIWindowFlags::Visible;
    } else {
        root->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    }
    root->UpdateVisibility();
}

void GUIStageCompleteWindow::Update() {}

void GUIStageCompleteWindow::Render() {}

} // namespace Corvalid
