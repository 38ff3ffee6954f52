#include "game/app/Game.h"

#include "game/app/DebugCommands.h"
#include "game/app/DeviceReset.h"
#include "game/app/FocusAndPointer.h"
#include "game/app/GameSession.h"
#include "game/app/HighScores.h"
#include "game/app/LevelManager.h"
#include "game/app/Profile.h"
#include "game/app/ProfileManager.h"
#include "game/app/TaskPlanner.h"
#include "game/app/UserDataLock.h"
#include "game/app/VolumeControl.h"
#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/menus/GUIChangeVideoModeWindow.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/GUIGameCursor.h"
#include "game/menus/MainMenu.h"
#include "game/playfield/GameLogic.h"
#include "game/scenery/FishManager.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"
#include "gametools/LanguageEntry.h"
#include "gametools/LanguageManager.h"
#include "gametools/RegistryAccess.h"
#include "gametools/ScoreKeeper.h"

#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"
#include "platform/folders/SafeFileWriter.h"
#include "platform/registry/Registry.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Corvalid {

namespace {

// The machine's values first, then the user's.
bool ReadProductValue(const std::string& name, std::string& value)
{
    return GameTools::ReadRegistryString(name, GameTools::RegistryLocalMachine, value) ||
           GameTools::ReadRegistryString(name, GameTools::RegistryCurrentUser, value);
}

// The game's music and sound volumes, as the profiles read and set them.
class GameSoundsVolume : public VolumeControl {
public:
    explicit GameSoundsVolume(GameTools::GameSounds* sounds) : sounds(sounds) {}
    float GetSoundVolume() const override { return sounds->soundVolume; }
    float GetMusicVolume() const override { return sounds->musicVolume; }
    void SetSoundVolume(float volume) override { sounds->SetSoundVolume(volume); }
    void SetMusicVolume(float volume) override { sounds->SetMusicVolume(volume); }

private:
    GameTools::GameSounds* sounds;
};

} // namespace

std::string Game::UserDataFolderProblem(const std::string& folder)
{
    const std::string host = platform::ToHostPath(folder);
    std::string reason;
    // Without a home folder the folders of the user's data have no place.
    if (!platform::IsAbsolutePath(folder))
        reason = "there is no home folder";
    else if (platform::SafeFileWriter::PrepareFolder(host, &reason))
        return std::string();
    return "The user-data folder \"" + host + "\" cannot be written (" + reason +
           "): no log is kept and the settings are not saved";
}

VantorEngine::EngineParams Game::MakeEngineParams(int gameMode, platform::NativeWindowId parentWindow,
                                                  const std::string& versionText, const std::string& installPath,
                                                  const std::string& userDataFolder)
{
    VantorEngine::EngineParams params;
    params.appName = GameTools::ProductName;
    params.version = std::atoi(versionText.c_str());
    params.baseFolder = installPath;
    params.saveConfigOnExit = gameMode != GameModeSaverRun;
    params.configName = GameTools::ProductName;
    params.logEnabled = true;
    params.logCloseAfterWrite = false;
    params.logFolder = userDataFolder;
    params.logName = GameTools::ProductName;
    if (gameMode == GameModeSaverRun)
        params.logName += " Screensaver";
    if (gameMode == GameModeSaverPreview)
        params.logName += " Screensaver Preview";
    if (gameMode == GameModeSaverSettings)
        params.logName += " Screensaver Config";
    params.configFolder = userDataFolder;
    params.packFolder = "Data";
    params.parentWindow = parentWindow;
    params.iconId = 101;
    params.cursorId = 1000;
    params.minimizeOnFocusLoss = true;
    params.forceDefaultVideoMode = false;
    params.defaultVideoMode = "800x600x32";
    params.forceDefaultFullscreen = gameMode == GameModeSaverRun;
    params.defaultFullscreen = true;
    params.use3DSound = false;
    return params;
}

Game::Game(int gameMode, platform::NativeWindowId parentWindow) : gameMode(gameMode)
{
    // The installation's registry root lies beside the program, the user's in
    // the user's configuration folder.
    platform::SetRegistryFiles(platform::ProgramFolder() + "/registry.txt",
                               platform::UserConfigFolder() + "/saltmere/registry.txt");

    std::string version;
    if (!ReadProductValue("Version", version))
        version = "100";
    std::string installPath;
    if (!ReadProductValue("InstallPath", installPath))
        installPath = platform::ProgramFolder();

    // The settings file and the logs live in the shared user-data folder.
    userDataFolder = platform::CommonAppDataFolder() + "\\" + GameTools::MakerName + "\\" + GameTools::ProductName;
    const std::string userDataProblem = UserDataFolderProblem(userDataFolder);
    if (!userDataProblem.empty())
        std::fprintf(stderr, "%s: %s\n", GameTools::ProductName, userDataProblem.c_str());

    engine = new VantorEngine::Engine(MakeEngineParams(gameMode, parentWindow, version, installPath, userDataFolder));
    // No destructor runs for a half-made object: whatever fails from here on
    // (a fatal data error in the fonts table, an error on the loader) takes
    // apart what exists before it leaves.
    try {
        if (!userDataProblem.empty())
            engine->log->Error(userDataProblem);
        // The game and the screensaver write the settings file under the lock
        // they share for the profiles.
        engine->config->saveLock = [folder = userDataFolder] {
            return std::shared_ptr<void>(std::make_shared<UserDataLock>(folder));
        };
        variables.Register(engine->config);
        GameVariables::Limit(engine->config);
        VantorEngine::RandomSeed = platform::TickCount();

        // The interface's virtual screen: the settings window is smaller.
        VantorEngine::Camera* guiCamera = engine->guiManager->camera;
        guiCamera->width = gameMode == GameModeSaverSettings ? 495.0f : 800.0f;
        guiCamera->height = gameMode == GameModeSaverSettings ? 392.0f : 600.0f;

        gameSounds = new GameTools::GameSounds(engine, 0.225f, 0.9f);
        languageManager = new GameTools::LanguageManager(engine->fileManager);
        guiHelper = new GameTools::GUIHelper(engine, gameSounds, "ogg");
        if (gameMode != GameModeSaverPreview) {
            const std::string& language = languageManager->chosen->code;
            // The game makes every font at start; the screensaver's modes only those they draw with.
            fonts = new GameTools::Fonts(engine, guiHelper, language, gameMode != GameModeGame);
            gameTexts = new GameTools::GameTexts(engine->log, engine->fileManager, language);
        }
        gameCursor = new GUIGameCursor(variables.ui_custom_cursor, engine, guiHelper);
        focus = new FocusAndPointer(engine, gameSounds, gameCursor);
        deviceReset = new DeviceReset(engine, gameSounds, &worker);
        // The logos and the loading screen run before the loader starts.
        if (gameMode == GameModeGame || gameMode == GameModeSaverRun)
            firstScreen = new GUIFirstScreenWindow(gameTexts, engine, guiHelper, fonts, gameMode == GameModeGame);

        worker.Run(
            engine, [this] { LoadGameObjects(); }, "LoadGameObjects");
    } catch (...) {
        Release();
        throw;
    }
    if (gameMode == GameModeGame)
        gameSounds->PlayMusic(0, 0, 1.0f);
}

void Game::LoadGameObjects()
{
    if (fonts && gameTexts)
        changeVideoModeWindow = new GUIChangeVideoModeWindow(engine, guiHelper, fonts, gameTexts);
    if (gameMode == GameModeGame) {
        taskPlanner = new TaskPlanner;
        levelManager = new LevelManager(engine->log, engine->fileManager);
    }
    profileVolumes = new GameSoundsVolume(gameSounds);
    profileManager = new ProfileManager(userDataFolder, engine->log, engine->fileManager, engine->config,
                                        profileVolumes, levelManager);
    if (gameMode == GameModeGame) {
        highScores = new HighScores(userDataFolder, engine->log, engine->fileManager);
        gameSession = new GameSession(4, 0, 0.0f);
    }
    if (gameMode != GameModeSaverSettings) {
        FishContext context;
        GameTools::GameSounds* sounds = gameSounds;
        context.playSound = [sounds](int32_t id) { sounds->PlaySound(id); };
        ProfileManager* profiles = profileManager;
        context.submarineFlag = [profiles]() -> uint8_t* {
            return profiles->activeProfile ? &profiles->activeProfile->fishEventPending : nullptr;
        };
        fishManager = new FishManager(engine, context);
    }
    if (gameMode == GameModeGame) {
        mainMenu = new MainMenu(fonts, gameTexts, engine, guiHelper, taskPlanner, levelManager, profileManager,
                                highScores, gameSounds, gameCursor, fishManager);
        if (fonts && gameTexts)
            inGameMenu = new InGameMenu(engine, guiHelper, fonts, gameTexts, taskPlanner, levelManager, profileManager,
                                        gameSession, gameSounds, gameCursor);
        GameTools::GameSoundTable::AddAll(gameSounds);
    } else if (gameMode == GameModeSaverRun) {
        // The screensaver window is made here once it exists.
        GameTools::GameSoundTable::AddMenuMusic(gameSounds);
    }
}

void Game::LoadGameLogic()
{
    const Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
    const int32_t difficulty = profile ? profile->difficulty : 1;
    gameLogic = new GameLogic(engine, gameSounds, fishManager, difficulty, *levelToLoad, gameSession->lives,
                              gameSession->score);
    ShowInGameMenu(gameLogic, true);
}

void Game::Release()
{
    delete gameLogic;
    gameLogic = nullptr;
    delete inGameMenu;
    inGameMenu = nullptr;
    delete mainMenu;
    mainMenu = nullptr;
    delete fishManager;
    fishManager = nullptr;
    delete gameSession;
    gameSession = nullptr;
    delete highScores;
    highScores = nullptr;
    delete profileManager;
    profileManager = nullptr;
    delete profileVolumes;
    profileVolumes = nullptr;
    delete levelManager;
    levelManager = nullptr;
    delete taskPlanner;
    taskPlanner = nullptr;
    delete deviceReset;
    deviceReset = nullptr;
    delete focus;
    focus = nullptr;
    delete gameCursor;
    gameCursor = nullptr;
    delete changeVideoModeWindow;
    changeVideoModeWindow = nullptr;
    delete firstScreen;
    firstScreen = nullptr;
    delete gameTexts;
    gameTexts = nullptr;
    delete fonts;
    fonts = nullptr;
    delete guiHelper;
    guiHelper = nullptr;
    delete languageManager;
    languageManager = nullptr;
    delete gameSounds;
    gameSounds = nullptr;
    delete engine;
    engine = nullptr;
}

void Game::ShutDown()
{
    if (shutDownDone || !engine)
        return;
    shutDownDone = true;
    // Tasks still queued belong to a game that is ending: none of them may
    // change the level before it is stored.
    DropPendingTasks();
    try {
        KeepOpenRun();
    } catch (const VantorEngine::Error& error) {
        // The player's other files are still whole; the program ends normally.
        engine->log->Error("The game in play could not be saved" +
                           (error.message.empty() ? std::string() : ": " + error.message));
    }
    if (gameSounds && gameMode == GameModeGame)
        GameTools::GameSoundTable::RemoveAll(gameSounds);
    else if (gameSounds && gameMode == GameModeSaverRun)
        GameTools::GameSoundTable::RemoveMenuMusic(gameSounds);
}

void Game::ProcessTasks()
{
    if (!taskPlanner)
        return;
    while (!taskPlanner->tasks.empty()) {
        RunTask(*taskPlanner->tasks.front());
        taskPlanner->PopTask();
    }
}

void Game::RunTask(const Task& task)
{
    Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
    switch (task.type) {
    case TaskShowMainMenu:
        ShowMainMenu(task.visible);
        break;
    case TaskNewGame: {
        const int32_t difficulty = profile ? profile->difficulty : 1;
        gameSession->lives = difficulty == 0 ? 5 : difficulty == 1 ? 4 : 3;
        gameSession->score = 0;
        gameSession->time = 0.0f;
        break;
    }
    case TaskEndLevel:
        if (!gameLogic)
            break;
        if (task.keepResult) {
            gameSession->lives = gameLogic->lives;
            gameSession->score = gameLogic->scoreKeeper->runningScore;
            gameSession->time += gameLogic->levelTimer->GetTime();
        }
        CloseLevel();
        DropContinuedGame(profile);
        break;
    case TaskStartLevel:
        if (!levelManager->HasLevel(task.stage, task.level)) {
            CloseLevel();
            engine->log->Error("There is no level " + std::to_string(task.level + 1) + " in stage " +
                               std::to_string(task.stage + 1));
            ShowLevelError();
            break;
        }
        levelToLoad = &levelManager->GetLevel(task.stage, task.level);
        LoadLevel();
        break;
    case TaskContinueGame: {
        if (!profile || !profile->hasSavedGame) {
            CloseLevel();
            engine->log->Error("There is no saved game to continue");
            ShowLevelError();
            break;
        }
        if (!levelManager->HasLevel(profile->savedStage, profile->savedLevel)) {
            CloseLevel();
            engine->log->Error("The saved game's level is not installed");
            ShowLevelError();
            break;
        }
        gameSession->lives = profile->savedLives;
        gameSession->score = profile->savedScore;
        gameSession->time = profile->savedTime;
        levelToLoad = &levelManager->GetLevel(profile->savedStage, profile->savedLevel);
        // A level that fails to load consumes the saved game. One that stands
        // keeps it on disk until the level ends, is left or the program
        // closes: each of those stores what follows, and a crash meanwhile
        // leaves the run where it started.
        if (!LoadLevel()) {
            profile->hasSavedGame = 0;
            profile->Save();
        }
        break;
    }
    case TaskAddHighScore:
        if (profile && highScores) {
            const HighScoreEntry* entry =
                highScores->AddEntry(static_cast<uint32_t>(std::max(gameSession->score, 0)), profile->name);
            ShowHighScores(entry);
        }
        break;
    case TaskShowLevelMap:
        ShowLevelMap();
        break;
    case TaskSaveGame:
        if (profile)
            profile->SetSavedGame(task.stage, task.level, gameSession->lives, gameSession->score, gameSession->time);
        break;
    default:
        break;
    }
}

void Game::DropContinuedGame(Profile* profile)
{
    // A saved game still on disk when a level ends is the one this run was
    // continued from: the level is over, so it no longer holds the run. A
    // task queued after the end (leaving, a new stage) stores the next one.
    if (profile && profile->hasSavedGame != 0) {
        profile->hasSavedGame = 0;
        profile->Save();
    }
}

bool Game::LoadLevel()
{
    // A level still open is ended first: only one level exists at a time.
    CloseLevel();
    try {
        worker.Run(
            engine, [this] { LoadGameLogic(); }, "LoadGameLogic");
        return true;
    } catch (const VantorEngine::Error&) {
        // The level took itself apart before it failed; its cause is logged.
        if (gameLogic) {
            ShowInGameMenu(nullptr, false);
            delete gameLogic;
            gameLogic = nullptr;
        }
        ShowLevelError();
        return false;
    }
}

void Game::CloseLevel()
{
    if (!gameLogic)
        return;
    ShowInGameMenu(nullptr, false);
    delete gameLogic;
    gameLogic = nullptr;
}

void Game::ShowMainMenu(bool visible)
{
    if (mainMenu)
        mainMenu->Show(visible);
}

void Game::ShowLevelError()
{
    engine->log->Error("The level could not be loaded");
    if (mainMenu)
        mainMenu->ShowLevelError();
}

void Game::ShowHighScores(const HighScoreEntry* entry)
{
    if (mainMenu)
        mainMenu->ShowHighScores(entry);
}

void Game::ShowLevelMap()
{
    if (mainMenu)
        mainMenu->ShowLevelMap();
}

void Game::ShowInGameMenu(GameLogic* level, bool show)
{
    if (inGameMenu)
        inGameMenu->Show(level, show);
}

void Game::DropPendingTasks()
{
    if (!taskPlanner)
        return;
    while (!taskPlanner->tasks.empty())
        taskPlanner->PopTask();
}

void Game::KeepOpenRun()
{
    if (!IsLevelOpen())
        return;
    if (IsGameLost()) {
        // A lost game leaves no saved game behind, not even the one it was
        // continued from; its score still goes into the table.
        if (Profile* profile = profileManager ? profileManager->activeProfile : nullptr) {
            if (profile->hasSavedGame != 0) {
                profile->hasSavedGame = 0;
                profile->Save();
            }
        }
        AddFinalScore();
        return;
    }
    // Played, paused or ended with a result window open: the level's start
    // with the session from before it, so that the run goes on next time.
    SaveOpenLevel();
    if (IsGameCompleteShown())
        AddFinalScore();
}

bool Game::IsLevelOpen() const
{
    return gameLogic != nullptr;
}

bool Game::IsGameLost() const
{
    if (!gameLogic)
        return false;
    return gameLogic->state == LevelGameOver ||
           (gameLogic->transitionActive && gameLogic->transitionTarget == LevelGameOver);
}

bool Game::IsGameCompleteShown() const
{
    // The window's own flag: the in-game layer above it may be faded out.
    return inGameMenu && inGameMenu->gameCompleteWindow &&
           (inGameMenu->gameCompleteWindow->root->flags & VantorEngine::GUIWindowFlags::Visible) != 0;
}

void Game::AddFinalScore()
{
    // The windows put the score in only once they are closed; the level is
    // still open, so its running score is the run's final score.
    Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
    if (!profile || !highScores || !gameLogic)
        return;
    highScores->AddEntry(static_cast<uint32_t>(std::max(gameLogic->scoreKeeper->runningScore, 0)), profile->name);
}

void Game::SaveOpenLevel()
{
    // The saved game holds the level with the session's lives, score and time
    // from the level's start.
    if (!taskPlanner || !gameLogic)
        return;
    taskPlanner->SaveGame(gameLogic->levelInfo.stage, gameLogic->levelInfo.level);
    ProcessTasks();
}

Game::~Game()
{
    // Nothing may leave a destructor: a failure here is logged and dropped.
    try {
        ShutDown();
    } catch (const VantorEngine::Error& error) {
        if (engine)
            engine->log->Error(error.message);
    } catch (...) {}
    Release();
}

void Game::ResetRenderSystem()
{
    deviceReset->Run(changeVideoModeWindow, firstScreen != nullptr);
}

void Game::ProcessDebugCommands()
{
    DebugCommands::Answer(engine);
}

void Game::UpdateFirstScreen()
{
    if (!firstScreen)
        return;
    firstScreen->Update();
    firstScreen->Render();
    if (firstScreen->done) {
        // Cleared by the first screen's next update: this happens once.
        firstScreen->fadeTime = 0.0001f;
        if (gameMode == GameModeGame && taskPlanner)
            taskPlanner->ShowMainMenu(true);
    }
    if (!firstScreen->loadingWindow->IsShown()) {
        delete firstScreen;
        firstScreen = nullptr;
    }
}

void Game::Frame()
{
    if (gameMode == GameModeGame && focus->Idle(gameLogic))
        return;
    if (!engine->config->IsCommandIdle("g_update_video_mode")) {
        engine->renderSystem->CheckVideoMode();
        engine->config->SetCommandIdle("g_update_video_mode", true);
    }
    if (engine->renderSystem->resetNeeded)
        ResetRenderSystem();
    engine->window->Update();
    engine->controls->Update();
    if (gameMode == GameModeGame)
        ProcessTasks();
    ProcessDebugCommands();
    gameSounds->UpdateMusic();
    guiHelper->Update();
    UpdateFirstScreen();
    if (changeVideoModeWindow)
        changeVideoModeWindow->Update();
    if (fishManager)
        fishManager->Update();
    if (mainMenu)
        mainMenu->Update();
    if (inGameMenu)
        inGameMenu->Update();
    if (gameLogic)
        gameLogic->Update();
    if (gameMode == GameModeGame)
        focus->UpdatePointer(gameLogic);
    engine->Update();
}

} // namespace Corvalid
