#pragma once
// The application object: reads the installation's registry values, builds
// the user-data folder, fills the engine's start-up record for its mode,
// creates the Engine and runs the frames.
#include "platform/thread/Thread.h"
#include "platform/window/NativeWindowId.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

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

class FishManager;
class GameLogic;
class GameSession;
class GUIChangeVideoModeWindow;
class GUIFirstScreenWindow;
class GUIGameCursor;
class HighScores;
class InGameMenu;
class MainMenu;
class LevelManager;
class Profile;
class ProfileManager;
class TaskPlanner;
class VolumeControl;
struct HighScoreEntry;
struct LevelInfo;
struct Task;

// 0 the game, 1 the screensaver run, 2 its preview, 3 its settings window.
enum GameMode { GameModeGame = 0, GameModeSaverRun = 1, GameModeSaverPreview = 2, GameModeSaverSettings = 3 };

class Game {
public:
    Game(int gameMode, platform::NativeWindowId parentWindow = 0);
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

    // Runs body on the worker thread of that name while this (main) thread
    // keeps the window alive: it dispatches the pending messages, presents
    // the last frame again in windowed mode, keeps sound streaming (not while
    // the game objects load) and sleeps 20 ms at a time, until the worker
    // ends. An exception that ended the worker is raised again here.
    void RunThread(void (Game::*body)(), const std::string& name);

    // The start-up record for a mode, from the registry's version and
    // installation path and the user-data folder.
    static VantorEngine::EngineParams MakeEngineParams(int gameMode, platform::NativeWindowId parentWindow,
                                                       const std::string& versionText, const std::string& installPath,
                                                       const std::string& userDataFolder);

    // Empty when the user-data folder exists or can be made and files can be
    // written in it; otherwise the line that says which folder and why.
    static std::string UserDataFolderProblem(const std::string& userDataFolder);
    // The game sounds by number: the names of their files in "gamesounds".
    static std::vector<std::string> GameSoundNames();
    // The music tracks by number: their files below "data\sounds".
    static std::vector<std::string> MusicFiles();

    int gameMode;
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
    // The sound desk's volumes as the profiles read and set them.
    VolumeControl* profileVolumes = nullptr;
    ProfileManager* profileManager = nullptr;
    HighScores* highScores = nullptr;
    GameSession* gameSession = nullptr;
    FishManager* fishManager = nullptr;
    // What the player sees over a level in play (game mode only).
    InGameMenu* inGameMenu = nullptr;
    // The level in play, built by the worker "LoadGameLogic"; null between levels.
    GameLogic* gameLogic = nullptr;
    // The level the worker "LoadGameLogic" builds next (the level list's record).
    const LevelInfo* levelToLoad = nullptr;
    MainMenu* mainMenu = nullptr;

    // Focus handling: frames without the focus pause the music once.
    bool pausedByFocus = false;
    // The pointer is held by the game (relative movement, kept inside the
    // window) while the game cursor is hidden and no level is paused.
    bool pointerHeld = false;
    bool savedTimerPaused = false;
    float idleSeconds = 0.0f;

    // The one worker thread; workerDone is set by the worker as its last
    // step and read by the main thread.
    platform::Thread workerThread;
    std::atomic<bool> workerDone{false};
    std::exception_ptr workerFailure;

    // Storage of the game's console variables, registered by
    // RegisterVariables; the settings file's values arrive here at start-up
    // and are saved from here when the engine is deleted.
    bool ui_custom_cursor = false;
    bool d_show_statistics = false;
    float c_bat_speed = 0.4f;
    bool r_graphics_auto_detected = false;
    int32_t r_graphics_quality = 2;
    int32_t r_geometry_detail = 1;
    int32_t r_environment_detail = 1;
    bool r_block_fragments = true;
    bool r_chest_glow = true;
    bool r_caustic = true;
    bool r_shadows = true;
    bool r_plankton = true;
    bool r_particles = true;
    bool r_fish = true;
    int32_t i_aquarium_index = 0;
    int32_t ss_aquarium_index = 4;
    int32_t ss_exit_mode = 2;
    bool ss_show_cursor = true;
    float ss_music_volume = 0.225f;

protected:
    // Workers, run through RunThread.
    void LoadGameObjects();
    void LoadGameLogic();
    void ChangeVideoMode();

    // Runs the logos and the loading screen while they last; once they are
    // done, the game asks for its main menu.
    void UpdateFirstScreen();

    // Drains the task queue once per frame in game mode: each task is carried
    // out and popped; tasks queued meanwhile run in the same drain.
    virtual void ProcessTasks();
    void RunTask(const Task& task);
    // Builds levelToLoad on the worker "LoadGameLogic". False when the level
    // could not be built: no level is open then and the level error is shown.
    bool LoadLevel();
    // Ends the open level, if any, without touching the game session.
    void CloseLevel();

    // Where the tasks reach the menus.
    virtual void ShowMainMenu(bool visible);
    virtual void ShowLevelError();
    virtual void ShowHighScores(const HighScoreEntry* entry);
    virtual void ShowLevelMap();
    // Runs on the worker "LoadGameLogic" with the new level, and on the main
    // thread with none when the level ends.
    virtual void ShowInGameMenu(GameLogic* level, bool show);
    // Starts the pause of a level in play when the window loses the focus;
    // false when the level is not in play (completing, ending or paused).
    bool PauseLevelForFocus();
    // Shut-down steps, in the order ShutDown runs them.
    virtual void DropPendingTasks();
    // Keeps the run of a level still open: its start becomes the saved game
    // (played, paused, or under a level-, stage- or game-complete window); a
    // lost game leaves none. A final score not yet in the high-score table
    // (game over, game complete) goes in.
    void KeepOpenRun();
    virtual bool IsLevelOpen() const;
    // The last life is lost: the game-over text or the run-out into it.
    virtual bool IsGameLost() const;
    virtual bool IsGameCompleteShown() const;
    virtual void AddFinalScore();
    // Stores the open level as the active profile's saved game.
    virtual void SaveOpenLevel();
    // The level ended: the saved game it was continued from is used up.
    void DropContinuedGame(Profile* profile);

    // Answers the debug commands with log lines.
    void ProcessDebugCommands();
    // Holds the pointer for the bat or gives it back to the desktop.
    void HoldPointer(bool hold);
    // Whether the game cursor shows no pointer (neither the custom one nor
    // the system's).
    bool IsGameCursorHidden() const;
    // Handles a pending video-mode change or a lost device.
    void ResetRenderSystem();

private:
    // Deletes everything that exists, in reverse order of creation.
    void Release();
    bool shutDownDone = false;

    // Registers the game's console variables and commands with the engine's
    // configuration, in a fixed order.
    void RegisterVariables();
    // The variables whose values mean something only within a range keep to it.
    void LimitVariables();
};

} // namespace Corvalid
