#pragma once
// Asks whether to leave the program: No (or ESCAPE) reports 1, Yes (or ENTER)
// reports 2; Yes wins when both come in one frame. Either answer blocks the
// keys until all are released, so the press does not act again in the window
// shown next.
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

class GUIExitGameWindow {
public:
    static constexpr int32_t ResultStay = 1;
    static constexpr int32_t ResultLeave = 2;

    GUIExitGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                      GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent);
    virtual ~GUIExitGameWindow();
    GUIExitGameWindow(const GUIExitGameWindow&) = delete;
    GUIExitGameWindow& operator=(const GUIExitGameWindow&) = delete;

    void Show(bool visible);
    void Update();
    void Render();
    bool IsShown() const;

    VantorEngine::Engine* engine;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* gui;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    std::unique_ptr<GUIAnimationControl> control;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIButton* yesButton = nullptr;
    VantorEngine::GUIButton* noButton = nullptr;
    int32_t result = 0;
};

} // namespace Corvalid
