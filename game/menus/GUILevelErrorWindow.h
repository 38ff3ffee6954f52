#pragma once
// The message that a level could not be loaded. Least version, completed with the menus2 work.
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

class GUILevelErrorWindow {
public:
    GUILevelErrorWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                        VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts);
    virtual ~GUILevelErrorWindow();
    GUILevelErrorWindow(const GUILevelErrorWindow&) = delete;
    GUILevelErrorWindow& operator=(const GUILevelErrorWindow&) = delete;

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
