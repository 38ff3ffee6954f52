#pragma once
// Shown instead of the level map when the active profile holds a saved game:
// where the saved game stands (level, score, lives left, difficulty) and the
// choice to continue it (1), to start a new game (2) or to cancel (3). The
// choice is reported one frame after the click, so that the loading text
// drawn in the frame of the click is on screen before the level loads.
// Cancel and ESCAPE block the keys until all are released.
#include "game/widgets/GUIDialogWindow.h"

#include <string>

namespace Corvalid {

class Profile;
class ProfileManager;

class GUIContinueGameWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultContinue = 1;
    static constexpr int32_t ResultNewGame = 2;
    static constexpr int32_t ResultCancel = 3;

    GUIContinueGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                          GameTools::GameTexts* texts, ProfileManager* profileManager, VantorEngine::GUIWindow* parent);

    void Show(bool visible);
    void Update() override;
    void Render() override;

    // The summary's values as shown: "stage-level" counted from 1, and the
    // lives left besides the one in play (never below 0).
    static std::u16string LevelText(int32_t savedStage, int32_t savedLevel);
    static int32_t LivesShown(int32_t savedLives);
    // The difficulty's text key: easy, normal, and hard for anything else.
    static const char* DifficultyKey(int32_t difficulty);

    ProfileManager* profileManager;
    VantorEngine::GUIButton* continueButton = nullptr;
    VantorEngine::GUIButton* newGameButton = nullptr;
    VantorEngine::GUIButton* cancelButton = nullptr;
    int32_t pending = 0;
};

} // namespace Corvalid
