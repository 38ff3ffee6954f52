#pragma once
// The game-over text, fading in over one second. The in-game controller
// shows it, runs its timer and sets done two seconds after it appeared.
#include <cstdint>

namespace VantorEngine {
class Engine;
class GUIManager;
class GUIWindow;
class TimeManager;
} // namespace VantorEngine
namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIGameOverWindow {
public:
    GUIGameOverWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                      GameTools::GameTexts* gameTexts, VantorEngine::GUIWindow* parent);
    virtual ~GUIGameOverWindow();
    GUIGameOverWindow(const GUIGameOverWindow&) = delete;
    GUIGameOverWindow& operator=(const GUIGameOverWindow&) = delete;

    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    VantorEngine::GUIWindow* window = nullptr;
    float timer = 0.0f;
    uint8_t done = 0;
};

} // namespace Corvalid
