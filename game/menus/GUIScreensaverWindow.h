#pragma once
// The running screensaver's one window: its own aquarium filling the screen,
// a root window in front of it, and a dark notice layer that covers the
// aquarium after 7 s of display while no profile has completed the game. The
// application object shows it once and renders it every frame; it has no
// update of its own.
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

class GUIAquariumWindow;
class ProfileManager;

class GUIScreensaverWindow {
public:
    // Seconds of display before the notice starts to darken the aquarium.
    static constexpr float NoticeDelay = 7.0f;
    // Opacity gained per second, and the notice layer's final opacity.
    static constexpr float NoticeFadeSpeed = 0.25f;
    static constexpr float NoticeOpacity = 0.6f;

    // The screensaver makes an aquarium of its own whatever aquarium window
    // is passed. Without a profile manager (the preview) there is no notice.
    GUIScreensaverWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                         GameTools::GameTexts* gameTexts, ProfileManager* profileManager,
                         GUIAquariumWindow* aquariumWindow);
    virtual ~GUIScreensaverWindow();
    GUIScreensaverWindow(const GUIScreensaverWindow&) = delete;
    GUIScreensaverWindow& operator=(const GUIScreensaverWindow&) = delete;

    // Shows the root and the aquarium and loads the chosen tank; clears the result.
    void Show(bool visible);
    // The notice, while the root is shown.
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::GUIManager* guiManager;
    VantorEngine::TimeManager* timeManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    ProfileManager* profileManager;
    VantorEngine::GUIWindow* rootWindow = nullptr;
    VantorEngine::GUIWindow* noticeLayer = nullptr;
    GUIAquariumWindow* aquariumWindow = nullptr;
    bool ownAquarium = true;
    float noticeTimer = 0.0f;
    // 0 nothing (the screensaver never reports anything else).
    int32_t result = 0;
};

} // namespace Corvalid
