#pragma once
// The screensaver's own settings: the aquarium tank (one of four, or random)
// with its picture, whether the cursor is shown, the music volume and which
// input ends the screensaver. Shown inside the game's screensaver page, or
// as the whole window of the screensaver program's settings mode (without a
// parent). Done writes the console variables and the active profile's
// settings; the settings file is saved by the application object at exit.
#include "game/session/ProfileSettings.h"
#include "game/widgets/GUIMenuWindow.h"

#include <cstdint>
#include <string>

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
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIAnimationControl;
class GUIAquariumWindow;
class Profile;
class ProfileManager;

class GUIScreensaverOptionsWindow : public GUIMenuWindow {
public:
    // Its result once Done or Cancel has closed it.
    static constexpr int32_t ResultClosed = 1;
    // Values of "ss_exit_mode".
    enum ExitMode { ExitOnMouseMove, ExitOnMouseClick, ExitOnEscape, ExitOnAnyKey, ExitOnAnyAction, ExitModeCount };
    // Tanks 0 to 3; this index chooses one at random.
    static constexpr int32_t RandomAquarium = 4;

    GUIScreensaverOptionsWindow(VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts,
                                VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                ProfileManager* profileManager, GUIAquariumWindow* aquariumWindow);
    ~GUIScreensaverOptionsWindow() override;

    // Shown, the widgets take the console variables and the active profile.
    void Show(bool visible);
    void Update();
    void Render();
    // The chosen tank's picture while the picture window is shown, none otherwise.
    void ShowThumbnail();

    // The display key of an exit mode ("SCREENSAVER_OPTIONS_EXIT_ON_" and its name).
    static std::string ExitModeKey(int32_t exitMode);
    // The thumbnail pictures of an aquarium index.
    static std::string ThumbnailPicture(int32_t aquariumIndex);
    static std::string ThumbnailOpacityPicture(int32_t aquariumIndex);
    // The note's pieces: every stretch between two "|" is replaced by the name.
    static std::u16string NoteWithName(const std::u16string& note, const std::u16string& name);

    VantorEngine::Config* config;
    ProfileManager* profileManager;
    Profile* profile = nullptr;
    GUIAquariumWindow* aquariumWindow;
    VantorEngine::GUIWindow* pictureWindow = nullptr;
    VantorEngine::GUIButton* aquariumLeft = nullptr;
    VantorEngine::GUIButton* aquariumRight = nullptr;
    VantorEngine::GUIButton* exitModeLeft = nullptr;
    VantorEngine::GUIButton* exitModeRight = nullptr;
    VantorEngine::GUIWindow* exitModeValue = nullptr;
    VantorEngine::GUICheckBox* showCursorBox = nullptr;
    VantorEngine::GUISlider* musicSlider = nullptr;
    VantorEngine::GUIButton* doneButton = nullptr;
    VantorEngine::GUIButton* defaultsButton = nullptr;
    VantorEngine::GUIButton* cancelButton = nullptr;
    int32_t shownAquariumIndex = 0;
    int32_t aquariumIndex = 0;
    int32_t exitMode = 0;
    // The four values as the window showed them when it opened (the music
    // volume as read, not as the slider's steps hold it).
    ProfileSettings shown;

private:
    // Puts the music slider at the volume, which stays the window's value
    // until the slider is moved.
    void PlaceMusicSlider(float volume);
    // The music volume the window shows: the one placed, or the slider's own
    // value once it was moved.
    float MusicVolume() const;
    // Writes the four values to the console variables and the edited profile.
    void Apply();
    void DrawCentred(int32_t font, const std::u16string& text, float centreX, float y);
    void DrawProfileNote();

    float placedMusicVolume = 0.0f;
    float placedSliderValue = 0.0f;
};

} // namespace Corvalid
