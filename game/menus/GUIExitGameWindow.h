#pragma once
// The question whether to leave the program. Least version, completed with the menus2 work.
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

class GUIExitGameWindow {
public:
    GUIExitGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                      GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent);
    virtual ~GUIExitGameWindow();
    GUIExitGameWindow(const GUIExitGameWindow&) = delete;
    GUIExitGameWindow& operator=(const GUIExitGameWindow&) = delete;

    void Show(bool visible);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* helper;
    GUIAnimationControl* control = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    int32_t result = 0;
};

} // namespace Corvalid
