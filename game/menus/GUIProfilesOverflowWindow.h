#pragma once
// The message shown instead of the name entry when the profile list is full; shown and hidden by its owner directly. Least version, completed with the menus2 work.
#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class GUIButton;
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
    GUIProfilesOverflowWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                              GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent);
    virtual ~GUIProfilesOverflowWindow();
    GUIProfilesOverflowWindow(const GUIProfilesOverflowWindow&) = delete;
    GUIProfilesOverflowWindow& operator=(const GUIProfilesOverflowWindow&) = delete;

    void Update();
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* helper;
    GUIAnimationControl* control = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    int32_t result = 0;
};

} // namespace Corvalid
