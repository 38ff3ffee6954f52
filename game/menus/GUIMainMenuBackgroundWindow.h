#pragma once
// The scenery behind every menu window: the aquarium tank, an animated
// treasure chest and three animated logo models, and the container window
// that parents the menu windows in front of all of it. The tank and the
// models are loaded each time the menu is shown and released when it hides.
#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIAquariumWindow;

class GUIMainMenuBackgroundWindow {
public:
    static const std::string ChestModel;
    static const std::string LogoModels[3];
    // Frames per second of the chest's and the logos' animations.
    static constexpr float ModelSpeed = 4.0f;

    GUIMainMenuBackgroundWindow(GameTools::GUIHelper* helper, GameTools::Fonts* fonts, VantorEngine::Engine* engine,
                                GameTools::GameTexts* texts, VantorEngine::GUIWindow* menuRoot);
    virtual ~GUIMainMenuBackgroundWindow();
    GUIMainMenuBackgroundWindow(const GUIMainMenuBackgroundWindow&) = delete;
    GUIMainMenuBackgroundWindow& operator=(const GUIMainMenuBackgroundWindow&) = delete;

    // Shown: tank 0 and the four models loaded and shown; hidden: all of
    // them released.
    void Show(bool visible);
    // The chest and the logos, in front of the tank, and the container in
    // front of them.
    void LoadModels();
    VantorEngine::GUIWindow* CreateModelWindow(const std::string& modelFile, float speed, int32_t layer);
    // Shows or hides the chest and the three logos (while they exist).
    void ShowModels(bool visible);

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    VantorEngine::GUIWindow* root = nullptr;
    // Null while the backdrop is hidden.
    VantorEngine::GUIWindow* chest = nullptr;
    VantorEngine::GUIWindow* logos[3] = {nullptr, nullptr, nullptr};
    VantorEngine::GUIWindow* container = nullptr;
    GUIAquariumWindow* aquarium = nullptr;

private:
    void DestroyModels();
};

} // namespace Corvalid
