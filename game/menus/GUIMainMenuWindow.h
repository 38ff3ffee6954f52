#pragma once
// The hub of the menus: a greeting with the active profile's name, the
// change-profile line under it, five large buttons (start game, high scores,
// options, help, exit) and, once some profile has completed the game, the
// screensaver button. The chosen button is the window's result.
//
// The window also keeps the order in which the pointer passes over the five
// large buttons: sweeping from start game down to exit three times, coming
// back to start game without touching another large button on the way, sets
// the hidden-effect flag for one frame.
#include "game/widgets/GUIMenuWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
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
class ProfileManager;

enum MainMenuChoice : int32_t {
    MainMenuNone = 0,
    MainMenuChangeProfile = 1,
    MainMenuStartGame = 2,
    MainMenuHighScores = 3,
    MainMenuOptions = 4,
    MainMenuHelp = 5,
    MainMenuExit = 6,
    MainMenuScreensaver = 7,
};

class GUIMainMenuWindow : public GUIMenuWindow {
public:
    // Places of the five large buttons, top to bottom, and their size.
    static constexpr float ButtonX = 272.0f;
    static constexpr float ButtonTops[5] = {310.0f, 237.0f, 164.0f, 91.0f, 18.0f};
    static constexpr float ButtonWidth = 256.0f;
    static constexpr float ButtonHeight = 64.0f;
    static constexpr float ChangeProfileY = 385.0f;
    static constexpr float ChangeProfileHeight = 16.0f;
    // The hot spot is as wide as its text plus 3 %.
    static constexpr float ChangeProfileMargin = 1.03f;
    static constexpr float GreetingY = 400.0f;
    // Three sweeps over the five large buttons.
    static constexpr size_t SweepLength = 5;
    static constexpr size_t HistoryLength = 15;
    // Font roles.
    static constexpr int GreetingFont = 2;
    static constexpr int ChangeProfileFont = 4;
    static constexpr int ChangeProfileHoverFont = 5;
    static constexpr int ButtonFont = 7;
    static constexpr int ScreensaverFont = 9;

    GUIMainMenuWindow(GameTools::Fonts* fonts, GameTools::GameTexts* texts, VantorEngine::Engine* engine,
                      GameTools::GUIHelper* helper, ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    ~GUIMainMenuWindow() override;

    // Restarts the fade; the screensaver button shows only when some profile
    // has completed the game. The hover history is kept.
    void Show(bool visible);
    void Update();
    void Render();

    ProfileManager* profileManager;
    VantorEngine::GUIButton* changeProfileButton = nullptr;
    VantorEngine::GUIButton* startGameButton = nullptr;
    VantorEngine::GUIButton* highScoresButton = nullptr;
    VantorEngine::GUIButton* optionsButton = nullptr;
    VantorEngine::GUIButton* helpButton = nullptr;
    VantorEngine::GUIButton* exitButton = nullptr;
    VantorEngine::GUIButton* screensaverButton = nullptr;
    // The large buttons in the order the pointer passed over them.
    std::vector<VantorEngine::GUIButton*> hoverHistory;
    bool hiddenEffect = false;

private:
    void RecordHover();
};

} // namespace Corvalid
