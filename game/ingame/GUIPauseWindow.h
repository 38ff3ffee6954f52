#pragma once
// The pause overlay: 40 % black over the whole screen with the pause text
// while the level is paused with "P" or "SPACE". It appears at full strength
// and fades out within one second when play resumes, then hides itself.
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

class GUIPauseWindow {
public:
    // Greatest darkness of the overlay (at full strength).
    static constexpr float Darkness = 0.4f;

    GUIPauseWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                   GameTools::GameTexts* gameTexts, VantorEngine::GUIWindow* parent);
    virtual ~GUIPauseWindow();
    GUIPauseWindow(const GUIPauseWindow&) = delete;
    GUIPauseWindow& operator=(const GUIPauseWindow&) = delete;

    // A change restarts the fade and shows the overlay; the same value again does nothing.
    void SetPaused(bool paused);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    VantorEngine::GUIWindow* window = nullptr;
    uint8_t paused = 0;
    float fadeTime = 0.0f;
    float fade = 0.0f;
};

} // namespace Corvalid
