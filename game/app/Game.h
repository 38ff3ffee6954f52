#pragma once
// The application object: reads the installation's registry values, builds
// the user-data folder, fills the engine's start-up record for its mode,
// creates the Engine and runs the frames.
#include "game/app/FocusAndPointer.h"
#include "game/app/GameMode.h"
#include "game/app/GameVariables.h"
#include "game/app/GameWorker.h"

#include "platform/window/NativeWindowId.h"

#include <string>

namespace VantorEngine {
class Engine;
struct EngineParams;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameSounds;
class GameTexts;
class GUIHelper;
class LanguageManager;
} // namespace GameTools

namespace Corvalid {

class DeviceReset;
class FishManager;
class GameLogic;
class GameSession;
class GUIChangeVideoModeWindow;
class GUIFirstScreenWindow;
class GUIGameCursor;
class HighScores;
class InGameMenu;
class LevelManager;
class MainMenu;
class MenuScreens;
class OpenRun;
class ProfileManager;
class TaskPlanner;
class TaskRunner;
class VolumeControl;
struct LevelInfo;

class Game {
public:
    Game(GameMode gameMode, platform::NativeWindowId parentWindow = 0);
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame on the main thread.
    void Frame();

    // What must happen while the game object is still whole: pending tasks
    // dropped, the open level stored as the saved game (only while it is
    // played or paused), the music tracks and game sounds removed. A failed
    // save is logged and the shut-down goes on. Runs once; the destructor
    // calls it when the entry point has not.
    void ShutDown();

    // The start-up record for a mode, from the registry's version and
    // installation path and the user-data folder.
    static VantorEngine::EngineParams MakeEngineParams(GameMode gameMode, platform::NativeWindowId parentWindow,
                                                       const std::string& versionText, const std::string& installPath,
                                                       const std::string& userDataFolder);

    // Empty when the user-data folder exists or can be made and files can be
    // written in it; otherwise the line that says which folder and why.
    static std::string UserDataFolderProblem(const std::string& userDataFolder);

    GameMode gameMode;
    std::string userDataFolder;
    VantorEngine::Engine* engine = nullptr;
    // The game tools, made in this order after the engine and deleted in
    // reverse. The preview mode has no fonts and no texts.
    GameTools::GameSounds* gameSounds = nullptr;
    GameTools::LanguageManager* languageManager = nullptr;
    GameTools::GUIHelper* guiHelper = nullptr;
    GameTools::Fonts* fonts = nullptr;
    GameTools::GameTexts* gameTexts = nullptr;
    GUIGameCursor* gameCursor = nullptr;
    // The logos and the loading screen (game and screensaver run), deleted
    // once the loading screen has faded out.
    GUIFirstScreenWindow* firstScreen = nullptr;

    // Game objects, built by the worker "LoadGameObjects" and read by the main
    // thread only once it has ended.
    GUIChangeVideoModeWindow* changeVideoModeWindow = nullptr;
    TaskPlanner* taskPlanner = nullptr;
    LevelManager* levelManager = nullptr;
    ProfileManager* profileManager = nullptr;
    HighScores* highScores = nullptr;
    GameSession* gameSession = nullptr;
    FishManager* fishManager = nullptr;
    // What the player sees over a level in play (game mode only).
    InGameMenu* inGameMenu = nullptr;
    // The level in play, built by the worker "LoadGameLogic"; null between levels.
    GameLogic* gameLogic = nullptr;
    MainMenu* mainMenu = nullptr;
    // Carries out the queued tasks (game mode only).
    TaskRunner* taskRunner = nullptr;
    // What the shut-down keeps of the run still open: the task runner's
    // answers in game mode, none in the others.
    OpenRun* openRun = nullptr;

    // The game's console variables.
    GameVariables variables;
    // The one worker thread.
    GameWorker worker;
    // Focus and pointer in game mode.
    FocusAndPointer* focus = nullptr;

protected:
    // Runs the logos and the loading screen while they last; once they are
    // done, the game asks for its main menu.
    void UpdateFirstScreen();

    // Answers the debug commands with log lines.
    void ProcessDebugCommands();
    // Handles a pending video-mode change or a lost device.
    void ResetRenderSystem();

private:
    // The workers' bodies: the game objects, and the level of levelToLoad.
    // The game objects load in steps; a test may hold the program at the
    // start of each (platform::StopPoint "loading-<step>").
    void LoadGameObjects();
    // False once the game's loading is to stop before the step of the name.
    bool LoadingStep(const char* name);
    // The game has been asked to end (SIGTERM) before its fonts or its first
    // screens are made: they are not.
    bool StartCutShort() const;
    void LoadGameLogic();
    // Deletes everything that exists, in reverse order of creation.
    void Release();
    bool shutDownDone = false;
    // The sound desk's volumes as the profiles read and set them.
    VolumeControl* profileVolumes = nullptr;
    DeviceReset* deviceReset = nullptr;
    MenuScreens* menuScreens = nullptr;
    // The level the worker "LoadGameLogic" builds next (the level list's record).
    const LevelInfo* levelToLoad = nullptr;
};

} // namespace Corvalid
