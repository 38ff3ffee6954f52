#include "game/app/Game.h"

#include "game/app/DebugCommands.h"
#include "game/app/DeviceReset.h"
#include "game/app/FocusAndPointer.h"
#include "game/app/MenuScreens.h"
#include "game/app/TaskRunner.h"
#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/menus/GUIChangeVideoModeWindow.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/MainMenu.h"
#include "game/playfield/GameLogic.h"
#include "game/scenery/FishManager.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "game/session/UnfinishedSaves.h"
#include "game/session/UserDataLock.h"
#include "game/session/VolumeControl.h"
#include "game/widgets/GUIGameCursor.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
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
#include "platform/signal/StopPoint.h"
#include "platform/signal/TerminationSignal.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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

VantorEngine::EngineParams Game::MakeEngineParams(GameMode gameMode, platform::NativeWindowId parentWindow,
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

Game::Game(GameMode gameMode, platform::NativeWindowId parentWindow) : gameMode(gameMode)
{
    // The installation's registry root lies beside the program, the user's in
    // the user's configuration folder.
    const std::string registryFiles[] = {platform::ProgramFolder() + "/registry.txt",
                                         platform::UserConfigFolder() + "/saltmere/registry.txt"};
    platform::SetRegistryFiles(registryFiles[0], registryFiles[1]);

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
        // A registry file that cannot be read gives no values (the defaults,
        // the locale's language) and is left as it is; the user hears why.
        const platform::RegistryRoot roots[] = {platform::RegistryRoot::LocalMachine,
                                                platform::RegistryRoot::CurrentUser};
        for (size_t i = 0; i < std::size(roots); ++i) {
            const std::string reason = platform::Registry::UnreadableReason(roots[i]);
            if (!reason.empty())
                engine->log->SaveError(registryFiles[i], "Registry file \"" + registryFiles[i] + "\" cannot be read (" +
                                                             reason + "): its values are not used");
        }
        // What saves cut short left beside the user's files goes before anything is saved.
        UnfinishedSaves::Remove(engine->log, *engine->fileManager, userDataFolder,
                                {engine->fileManager->HostPath(engine->config->iniPath), registryFiles[1]});
        // The game and the screensaver write the settings file under the lock
        // they share for the profiles.
        engine->config->saveLock = [log = engine->log, folder = userDataFolder] {
            return std::shared_ptr<void>(std::make_shared<UserDataLock>(log, folder));
        };
        GameVariables::Limit(engine->config);
        variables.Register(engine->config);
        VantorEngine::RandomSeed = platform::TickCount();

        // The interface's virtual screen: the settings window is smaller.
        VantorEngine::Camera* guiCamera = engine->guiManager->camera;
        guiCamera->width = gameMode == GameModeSaverSettings ? 495.0f : 800.0f;
        guiCamera->height = gameMode == GameModeSaverSettings ? 392.0f : 600.0f;

        gameSounds = new GameTools::GameSounds(engine, 0.225f, 0.9f);
        languageManager = new GameTools::LanguageManager(engine->fileManager);
        guiHelper = new GameTools::GUIHelper(engine, gameSounds, "ogg");
        // Asked to end while the engine started (SIGTERM): the game ends
        // without its fonts, first screens and game objects, which take
        // seconds to make on a busy machine.
        if (gameMode != GameModeSaverPreview && !StartCutShort()) {
            const std::string& language = languageManager->chosen->code;
            // The game makes every font at start; the screensaver's modes only those they draw with.
            fonts = new GameTools::Fonts(engine, guiHelper, language, gameMode != GameModeGame);
            gameTexts = new GameTools::GameTexts(engine->log, engine->fileManager, language);
        }
        gameCursor = new GUIGameCursor(variables.ui_custom_cursor, engine, guiHelper);
        focus = new FocusAndPointer(engine, gameSounds, gameCursor);
        deviceReset = new DeviceReset(engine, gameSounds, &worker);
        // The logos and the loading screen run before the loader starts.
        if ((gameMode == GameModeGame || gameMode == GameModeSaverRun) && !StartCutShort())
            firstScreen = new GUIFirstScreenWindow(gameTexts, engine, guiHelper, fonts, gameMode == GameModeGame);

        worker.Run(engine, "LoadGameObjects", [this] { LoadGameObjects(); });
    } catch (...) {
        Release();
        throw;
    }
    // A loading cut short by a request to end has no music to play.
    if (gameMode == GameModeGame && taskRunner)
        gameSounds->PlayMusic(0, 0, 1.0f);
}

bool Game::StartCutShort() const
{
    return gameMode == GameModeGame && platform::TerminationSignal::Received();
}

bool Game::LoadingStep(const char* name)
{
    // The game's loading stops between its steps once the program is to
    // end: each step is whole or not begun, and the end saves what was read
    // (the settings always; the profiles once their step is done). The
    // screensaver's modes load in full (their host cuts a slow end short).
    if (gameMode == GameModeGame && (worker.endAsked || platform::TerminationSignal::Received())) {
        engine->log->Message(std::string("The loading stops before \"") + name + "\": the program is to end");
        return false;
    }
    platform::StopPoint::Reach(std::string("loading-") + name);
    return true;
}

void Game::LoadGameObjects()
{
    if (!LoadingStep("video-modes"))
        return;
    if (fonts && gameTexts)
        changeVideoModeWindow = new GUIChangeVideoModeWindow(engine, guiHelper, fonts, gameTexts);
    if (!LoadingStep("levels"))
        return;
    if (gameMode == GameModeGame) {
        taskPlanner = new TaskPlanner;
        levelManager = new LevelManager(engine->log, engine->fileManager);
    }
    if (!LoadingStep("profiles"))
        return;
    profileVolumes = new GameSoundsVolume(gameSounds);
    profileManager = new ProfileManager(userDataFolder, engine->log, engine->fileManager, engine->config,
                                        profileVolumes, levelManager);
    if (!LoadingStep("high-scores"))
        return;
    if (gameMode == GameModeGame) {
        highScores = new HighScores(userDataFolder, engine->log, engine->fileManager);
        gameSession = new GameSession(4, 0, 0.0f);
    }
    if (!LoadingStep("fish"))
        return;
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
        if (!LoadingStep("main-menu"))
            return;
        mainMenu = new MainMenu(fonts, gameTexts, engine, guiHelper, taskPlanner, levelManager, profileManager,
                                highScores, gameSounds, gameCursor, fishManager);
        if (!LoadingStep("in-game-menu"))
            return;
        if (fonts && gameTexts)
            inGameMenu = new InGameMenu(engine, guiHelper, fonts, gameTexts, taskPlanner, levelManager, profileManager,
                                        gameSession, gameSounds, gameCursor);
        if (!LoadingStep("sounds"))
            return;
        GameTools::GameSoundTable::AddAll(gameSounds);
        menuScreens = new MenuScreens(engine->log, mainMenu, inGameMenu);
        const auto buildLevel = [this](const LevelInfo& info) {
            levelToLoad = &info;
            worker.Run(engine, "LoadGameLogic", [this] { LoadGameLogic(); });
        };
        taskRunner = new TaskRunner(engine->log, taskPlanner, levelManager, profileManager, highScores, gameSession,
                                    inGameMenu, gameLogic, buildLevel, menuScreens);
        openRun = taskRunner;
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
    taskRunner->screens->ShowInGameMenu(gameLogic, true);
}

void Game::Release()
{
    delete gameLogic;
    gameLogic = nullptr;
    openRun = nullptr;
    delete taskRunner;
    taskRunner = nullptr;
    delete menuScreens;
    menuScreens = nullptr;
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
    if (openRun)
        openRun->DropPendingTasks();
    try {
        if (openRun)
            openRun->Keep();
    } catch (const VantorEngine::Error& error) {
        // The player's other files are still whole; the program ends normally.
        engine->log->Error("The game in play could not be saved" +
                           (error.message.empty() ? std::string() : ": " + error.message));
    }
    // What was put right in the profiles at start is written back by the
    // modes that save the settings file at their end, as its values are.
    if (profileManager && (gameMode == GameModeGame || gameMode == GameModeSaverSettings))
        profileManager->SavePutRightProfiles();
    if (gameSounds && gameMode == GameModeGame)
        GameTools::GameSoundTable::RemoveAll(gameSounds);
    else if (gameSounds && gameMode == GameModeSaverRun)
        GameTools::GameSoundTable::RemoveMenuMusic(gameSounds);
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
    if (taskRunner)
        taskRunner->ProcessTasks();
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
