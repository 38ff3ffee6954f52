#pragma once
// The in-game options, opened over the paused level with "ESCAPE" or
// "MOUSE2": sound volume, music volume, mouse speed and full screen, each
// taking effect at once and kept in the active profile's settings, a Return
// button (also "ESCAPE") and an Exit button that hands over to the leave-game
// question. The profile is written when a slider is let go and when the
// window closes, not in every frame of a drag.
#include <cstdint>

namespace VantorEngine {
class Config;
class Controls;
class Engine;
class GUIButton;
class GUICheckBox;
class GUIManager;
class GUISlider;
class GUIWindow;
} // namespace VantorEngine
namespace GameTools {
class Fonts;
class GameSounds;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIAnimationControl;
class ProfileManager;

class GUIInGameWindow {
public:
    // Results.
    static constexpr int32_t ResultReturn = 1;
    static constexpr int32_t ResultExit = 2;
    // The looping sound heard while the sound volume is set.

    GUIInGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                    GameTools::GameTexts* gameTexts, GameTools::GameSounds* gameSounds, ProfileManager* profileManager,
                    VantorEngine::GUIWindow* parent);
    virtual ~GUIInGameWindow();
    GUIInGameWindow(const GUIInGameWindow&) = delete;
    GUIInGameWindow& operator=(const GUIInGameWindow&) = delete;

    void Show(bool visible);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::Config* config;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    GameTools::GameSounds* gameSounds;
    ProfileManager* profileManager;
    GUIAnimationControl* animationControl = nullptr;
    VantorEngine::GUIWindow* window = nullptr;
    VantorEngine::GUISlider* soundSlider = nullptr;
    VantorEngine::GUISlider* musicSlider = nullptr;
    VantorEngine::GUISlider* mouseSpeedSlider = nullptr;
    VantorEngine::GUICheckBox* fullScreenCheckBox = nullptr;
    VantorEngine::GUIButton* returnButton = nullptr;
    VantorEngine::GUIButton* exitButton = nullptr;
    int32_t result = 0;
    // Settings changed since the profile was last written.
    bool settingsChanged = false;

private:
    // Writes the profile when a setting changed since the last write.
    void SaveChangedSettings();
};

} // namespace Corvalid
