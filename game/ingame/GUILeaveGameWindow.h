#pragma once
// The question whether to leave the game: OK (also "ENTER") leaves, Cancel
// (also "ESCAPE") goes back to the paused level.
#include <cstdint>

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

class GUILeaveGameWindow {
public:
    static constexpr int32_t ResultLeave = 1;
    static constexpr int32_t ResultStay = 2;

    GUILeaveGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                       GameTools::GameTexts* gameTexts, VantorEngine::GUIWindow* parent);
    virtual ~GUILeaveGameWindow();
    GUILeaveGameWindow(const GUILeaveGameWindow&) = delete;
    GUILeaveGameWindow& operator=(const GUILeaveGameWindow&) = delete;

    void Show(bool visible);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    GUIAnimationControl* animationControl = nullptr;
    VantorEngine::GUIWindow* window = nullptr;
    VantorEngine::GUIButton* okButton = nullptr;
    VantorEngine::GUIButton* cancelButton = nullptr;
    int32_t result = 0;
};

} // namespace Corvalid
