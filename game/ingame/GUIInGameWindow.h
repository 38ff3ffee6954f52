#pragma once
// The in-game options, opened over the paused level with "ESCAPE" or
// "MOUSE2": sound volume, music volume, mouse speed and full screen, each
// taking effect at once and kept in the active profile's settings, a Return
// button (also "ESCAPE") and an Exit button that hands over to the leave-game
// question. The profile is written when a slider is let go and when the
// window closes, not in every frame of a drag.
#include "game/widgets/GUIMenuWindow.h"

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

class GUIInGameWindow : public GUIMenuWindow {
public:
    // Results.
    static constexpr int32_t ResultReturn = 1;
    static constexpr int32_t ResultExit = 2;

    GUIInGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                    GameTools::GameTexts* texts, GameTools::GameSounds* gameSounds, ProfileManager* profileManager,
                    VantorEngine::GUIWindow* parent);
    ~GUIInGameWindow() override;

    // Also puts the current settings on the widgets; hiding writes what changed
    // and stops the volume sound.
    void Show(bool visible);
    void Update();
    void Render();

    VantorEngine::Config* config;
    GameTools::GameSounds* gameSounds;
    ProfileManager* profileManager;
    VantorEngine::GUISlider* soundSlider = nullptr;
    VantorEngine::GUISlider* musicSlider = nullptr;
    VantorEngine::GUISlider* mouseSpeedSlider = nullptr;
    VantorEngine::GUICheckBox* fullScreenCheckBox = nullptr;
    VantorEngine::GUIButton* returnButton = nullptr;
    VantorEngine::GUIButton* exitButton = nullptr;
    // Settings changed since the profile was last written.
    bool settingsChanged = false;

private:
    // Writes the profile when a setting changed since the last write.
    void SaveChangedSettings();
};

} // namespace Corvalid
