#pragma once
// The controller of everything the player sees between levels: the aquarium
// backdrop and the menu windows in front of it. It owns the windows, shows
// one of them at a time, reads their results every frame and turns them into
// profile changes, tasks for the application and the "exit" command.
#include <cstddef>
#include <cstdint>

namespace VantorEngine {
class Controls;
class Engine;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameSounds;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class FishManager;
class GUIContinueGameWindow;
class GUIDeleteProfileWindow;
class GUIExitGameWindow;
class GUIGameCursor;
class GUIHighScoresWindow;
class GUILevelErrorWindow;
class GUIMainMenuBackgroundWindow;
class GUIMainMenuWindow;
class GUIOptionsWindow;
class GUIHelpWindow;
class GUINewProfileWindow;
class GUIProfilesOverflowWindow;
class GUIProfilesWindow;
class GUIRenameProfileWindow;
class GUIScreensaverWindow;
class GUIStartGameWindow;
class GUIWelcomeWindow;
class HighScores;
class LevelManager;
class ProfileManager;
class TaskPlanner;
struct HighScoreEntry;

class MainMenu {
public:
    // At most this many profiles: New beyond it shows the overflow message.
    static constexpr size_t MaxProfiles = 7;
    static constexpr int32_t MenuMusic = 0;
    static constexpr int32_t MusicChannel = 0;

    MainMenu(GameTools::Fonts* fonts, GameTools::GameTexts* texts, VantorEngine::Engine* engine,
             GameTools::GUIHelper* helper, TaskPlanner* taskPlanner, LevelManager* levelManager,
             ProfileManager* profileManager, HighScores* highScores, GameTools::GameSounds* gameSounds,
             GUIGameCursor* gameCursor, FishManager* fishManager);
    virtual ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Shows the menu with the welcome window (no profile yet) or the main
    // menu window, over the aquarium with its fish; or hides all of it.
    void Show(bool visible);
    // Every frame; nothing while the menu is hidden.
    void Update();
    // The menu with the high-score table, the entry highlighted (none: null).
    void ShowHighScores(const HighScoreEntry* entry);
    // The menu with the level map revealing the newly reached stage.
    void ShowLevelMap();
    // The menu with the message that a level could not be loaded.
    void ShowLevelError();

    VantorEngine::Engine* engine;
    VantorEngine::Controls* controls;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    TaskPlanner* taskPlanner;
    LevelManager* levelManager;
    ProfileManager* profileManager;
    GameTools::GameSounds* gameSounds;
    GUIGameCursor* gameCursor;
    FishManager* fishManager;
    VantorEngine::GUIWindow* root = nullptr;
    // The windows in creation order.
    GUIMainMenuBackgroundWindow* backgroundWindow = nullptr;
    GUIWelcomeWindow* welcomeWindow = nullptr;
    GUIMainMenuWindow* mainMenuWindow = nullptr;
    GUIProfilesWindow* profilesWindow = nullptr;
    GUINewProfileWindow* newProfileWindow = nullptr;
    GUIProfilesOverflowWindow* overflowWindow = nullptr;
    GUIRenameProfileWindow* renameProfileWindow = nullptr;
    GUIDeleteProfileWindow* deleteProfileWindow = nullptr;
    GUIContinueGameWindow* continueGameWindow = nullptr;
    GUIStartGameWindow* startGameWindow = nullptr;
    GUIHighScoresWindow* highScoresWindow = nullptr;
    GUIExitGameWindow* exitGameWindow = nullptr;
    GUILevelErrorWindow* levelErrorWindow = nullptr;
    GUIOptionsWindow* optionsWindow = nullptr;
    GUIHelpWindow* helpWindow = nullptr;
    // The screensaver page, sharing the backdrop's aquarium.
    GUIScreensaverWindow* screensaverWindow = nullptr;

private:
    void ShowOverflow(bool visible);
    // The welcome window when no profile exists, else the main menu window.
    void ShowFirstWindow();
    void HandleResults();
    // The level map over the aquarium, without the chest and the logos.
    void ShowStartGame(bool reveal);
    // Tasks that leave the menu for the selected level or the saved game.
    void StartFromLevelMap();
};

} // namespace Corvalid
