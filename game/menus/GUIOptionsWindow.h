#pragma once
// The options screen of the main menu: resolution, colour depth, graphics
// quality, sound and music volume, mouse speed and full screen, with Done,
// Defaults and Cancel. The volumes take effect while their sliders move;
// everything else only with Done, which writes the console variables, applies
// the quality's preset, saves the settings file and copies the settings into
// the active profile. A new resolution, colour depth or full-screen state is
// carried out by the command "g_update_video_mode". Result 1: closed.
#include "game/widgets/GUIMenuWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VantorEngine {
class Config;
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

class ProfileManager;
struct VideoModeItem;

class GUIOptionsWindow : public GUIMenuWindow {
public:
    // Its result once Back or Apply has closed it.
    static constexpr int32_t ResultClosed = 1;

    GUIOptionsWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                     GameTools::GameTexts* texts, GameTools::GameSounds* gameSounds, ProfileManager* profileManager,
                     VantorEngine::GUIWindow* parent);
    ~GUIOptionsWindow() override;

    // Shown: the widgets take the current settings.
    void Show(bool visible);
    void Update();
    void Render();

    // The first entry of that size; false when the list has none.
    bool FindVideoMode(int32_t width, int32_t height, uint32_t* index) const;
    // The entry of the default "v_mode"; 0 when it is not in the list.
    uint32_t FindDefaultVideoMode() const;
    // Ascending by width, then by height.
    void SortVideoModes();
    void ClearVideoModes();
    // The text key of a graphics quality's name (0 low, 1 medium, 2 high);
    // nullptr for any other value, which shows no name.
    static const char* QualityKey(int32_t quality);

    VantorEngine::Config* config;
    GameTools::GameSounds* gameSounds;
    ProfileManager* profileManager;
    VantorEngine::GUIButton* resolutionLeft = nullptr;
    VantorEngine::GUIButton* resolutionRight = nullptr;
    VantorEngine::GUIWindow* resolutionValue = nullptr;
    VantorEngine::GUIButton* colourDepthLeft = nullptr;
    VantorEngine::GUIButton* colourDepthRight = nullptr;
    VantorEngine::GUIWindow* colourDepthValue = nullptr;
    VantorEngine::GUIButton* qualityLeft = nullptr;
    VantorEngine::GUIButton* qualityRight = nullptr;
    VantorEngine::GUIWindow* qualityValue = nullptr;
    VantorEngine::GUISlider* soundSlider = nullptr;
    VantorEngine::GUISlider* musicSlider = nullptr;
    VantorEngine::GUISlider* mouseSpeedSlider = nullptr;
    VantorEngine::GUICheckBox* fullscreenBox = nullptr;
    VantorEngine::GUIButton* doneButton = nullptr;
    VantorEngine::GUIButton* defaultsButton = nullptr;
    VantorEngine::GUIButton* cancelButton = nullptr;
    uint32_t resolutionIndex = 0;
    std::vector<VideoModeItem*> videoModes;
    int32_t colourDepth = 16;
    int32_t graphicsQuality = 2;
    float savedSoundVolume = 1.0f;
    float savedMusicVolume = 1.0f;

private:
    void Apply();
    // Puts the bat speed on its slider and remembers it exactly: the slider
    // keeps steps, and one the player did not move stands for that value.
    void PlaceBatSpeed(float speed);
    float BatSpeed() const;

    float placedBatSpeed = 0.0f;
    float placedBatSlider = -1.0f;
};

} // namespace Corvalid
