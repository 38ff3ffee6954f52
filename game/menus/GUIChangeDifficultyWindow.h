#pragma once
// The one-time notice over the level map after a game over on a difficulty
// above easy: a title, five lines suggesting an easier difficulty and an OK
// button. OK, ENTER or ESCAPE close it (result 1) and block the keys until
// all are released. Shown and hidden by the start-game window.
#include <cstdint>
#include <memory>

namespace VantorEngine {
class Controls;
class Engine;
class GUIButton;
class GUIManager;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIAnimationControl;

class GUIChangeDifficultyWindow {
public:
    GUIChangeDifficultyWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                              VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts);
    virtual ~GUIChangeDifficultyWindow();
    GUIChangeDifficultyWindow(const GUIChangeDifficultyWindow&) = delete;
    GUIChangeDifficultyWindow& operator=(const GUIChangeDifficultyWindow&) = delete;

    void Update();
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* gui;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    std::unique_ptr<GUIAnimationControl> control;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIButton* okButton = nullptr;
    int32_t result = 0;
};

} // namespace Corvalid
