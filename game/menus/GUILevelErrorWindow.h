#pragma once
// Tells the player that a level could not be loaded. OK, ENTER or ESCAPE
// closes it (result 1).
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

class GUILevelErrorWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUILevelErrorWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                        VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts);
    virtual ~GUILevelErrorWindow();
    GUILevelErrorWindow(const GUILevelErrorWindow&) = delete;
    GUILevelErrorWindow& operator=(const GUILevelErrorWindow&) = delete;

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
    VantorEngine::GUIButton* okButton = nullptr;
    int32_t result = 0;
};

} // namespace Corvalid
