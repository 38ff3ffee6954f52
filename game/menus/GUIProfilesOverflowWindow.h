#pragma once
// Shown instead of the new-profile window when seven profiles exist: says
// that there is no room for another. OK (or ENTER) reports 1.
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

class GUIProfilesOverflowWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUIProfilesOverflowWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                              GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent);
    virtual ~GUIProfilesOverflowWindow();
    GUIProfilesOverflowWindow(const GUIProfilesOverflowWindow&) = delete;
    GUIProfilesOverflowWindow& operator=(const GUIProfilesOverflowWindow&) = delete;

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
