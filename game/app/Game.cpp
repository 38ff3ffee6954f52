#include "game/app/Game.h"

#include "game/menus/GUIChangeVideoModeWindow.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/MainMenu.h"
#include "game/widgets/GUIGameCursor.h"

#include "engine/Engine.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Error.h"
#include "engine/core/FatalError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/playfield/GameLogic.h"
#include "game/scenery/FishManager.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "game/session/UserDataLock.h"
#include "game/session/VolumeControl.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"
#include "gametools/LanguageEntry.h"
#include "gametools/LanguageManager.h"
#include "gametools/RegistryAccess.h"
#include "gametools/ScoreKeeper.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"

#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"
#include "platform/folders/SafeFileWriter.h"
#include "platform/registry/Registry.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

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

// Music tracks of the game: file and looping, by track number.
const std::pair<const char*, bool> GameMusic[] = {
    {"music\\menu.ogg", true},
    {"music\\game.ogg", true},
    {"music\\level_complete.ogg", false},
    {"music\\stage_complete.ogg", false},
    {"music\\game_complete.ogg", false},
    {"music\\game_over.ogg", false},
};

// Game sounds 0 to 50, files in "gamesounds", by number.
const char* const GameSoundFiles[] = {
    "level_creation",
    "hit_hard_brick",
    "hit_unbreakable_brick",
    "hit_chest",
    "ball_hit_teleport",
    "crash_simple_brick_0",
    "crash_simple_brick_1",
    "crash_simple_brick_2",
    "crash_hard_brick",
    "crash_unbreakable_brick",
    "crash_explosive_brick",
    "crash_ballkeeper",
    "crash_rocket_block",
    "crash_rail_block",
    "crash_mine_block",
    "crash_chest",
    "ball_hit_bat",
    "ball_hit_field_simple_0",
    "ball_hit_field_simple_1",
    "ball_hit_field_simple_2",
    "ball_hit_field_super_0",
    "ball_hit_field_super_1",
    "ball_hit_field_super_2",
    "ball_hit_barrier",
    "ball_losed",
    "bonus_creation",
    "bonus_life",
    "bonus_bat_increase",
    "bonus_bat_decrease",
    "bonus_balls_speed_up",
    "bonus_balls_slow_down",
    "bonus_balls_split",
    "bonus_balls_super",
    "bonus_barrier",
    "bonus_torpedo",
    "bonus_rocket",
    "bonus_diamond",
    "bonus_pearl",
    "bonus_emerald",
    "torpedo_shot",
    "rocket_shot",
    "rail_shot",
    "torpedo_hit_field",
    "rocket_hit_field",
    "rocket_hit_bat",
    "rail_hit_field",
    "barrier_creation",
    "barrier_destruction",
    "bat_creation",
    "bat_destruction",
    "mine_destruction",
};
constexpr int32_t GameSoundCount = 53;

// Sounds that may overlap themselves get two voices.
int32_t VoicesOf(int32_t id)
{
    for (int32_t twice : {0, 1, 2, 3, 4, 8, 9, 10, 16, 25, 39, 40})
        if (id == twice)
            return 2;
    return 1;
}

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

std::vector<std::string> Game::GameSoundNames()
{
    return std::vector<std::string>(std::begin(GameSoundFiles), std::end(GameSoundFiles));
}

std::vector<std::string> Game::MusicFiles()
{
    std::vector<std::string> files;
    for (const auto& track : GameMusic)
        files.push_back(track.first);
    return files;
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
        RegisterVariables();
        LimitVariables();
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
        gameCursor = new GUIGameCursor(ui_custom_cursor, engine, guiHelper);
        // The logos and the loading screen run before the loader starts.
        if (gameMode == GameModeGame || gameMode == GameModeSaverRun)
            firstScreen = new GUIFirstScreenWindow(gameTexts, engine, guiHelper, fonts, gameMode == GameModeGame);

        RunThread(&Game::LoadGameObjects, "LoadGameObjects");
    } catch (...) {
        Release();
        throw;
    }
    idleSeconds = 0.0f;
    pausedByFocus = savedTimerPaused = false;
    if (gameMode == GameModeGame)
        gameSounds->PlayMusic(0, 0, 1.0f);
}

void Game::RunThread(void (Game::*body)(), const std::string& name)
{
    workerDone = false;
    workerFailure = nullptr;
    const bool started = workerThread.Start(name, [this, body] {
        try {
            (this->*body)();
        } catch (...) {
            // Raised again on the main thread once the worker has ended.
            workerFailure = std::current_exception();
        }
    });
    if (!started)
        engine->log->Fatal("Failed to create \"" + name + "\" thread");

    const bool streamSound = VantorEngine::ToLowerCopy(name) != "loadgameobjects";
    for (;;) {
        platform::Message message;
        if (platform::MessagePump::Peek(message)) {
            platform::MessagePump::Dispatch(message);
            continue;
        }
        if (!engine->window->fullscreen)
            engine->renderSystem->SwapBuffers();
        if (streamSound && engine->soundManager)
            engine->soundManager->Update(false);
        if (workerThread.HasEnded() || workerDone)
            break;
        platform::SleepMilliseconds(20);
    }
    // The worker may still be returning after it set its flag.
    workerThread.Join();
    if (workerFailure) {
        std::exception_ptr failure = workerFailure;
        workerFailure = nullptr;
        std::rethrow_exception(failure);
    }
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
        for (int32_t track = 0; track < 6; ++track)
            gameSounds->AddMusicTrack(track, GameMusic[track].first, GameMusic[track].second);
        for (int32_t id = 0; id <= 50; ++id)
            gameSounds->AddSound(VoicesOf(id), id, std::string("gamesounds\\") + GameSoundFiles[id] + ".ogg", false);
        gameSounds->AddSound(1, 52, "menusounds\\charge_score.ogg", true);
        gameSounds->AddSound(1, 51, "menusounds\\volume_slider.ogg", true);
    } else if (gameMode == GameModeSaverRun) {
        // The screensaver window is made here once it exists.
        gameSounds->AddMusicTrack(0, GameMusic[0].first, true);
    }
    workerDone = true;
}

void Game::LoadGameLogic()
{
    const Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
    const int32_t difficulty = profile ? profile->difficulty : 1;
    gameLogic = new GameLogic(engine, gameSounds, fishManager, difficulty, *levelToLoad, gameSession->lives,
                              gameSession->score);
    ShowInGameMenu(gameLogic, true);
    workerDone = true;
}

void Game::ChangeVideoMode()
{
    VantorEngine::Timer* timer = engine->timeManager->defaultTimer;
    const float start = timer->GetTime();
    // Textures are only marked for upload: the main thread uploads them at
    // their next use.
    engine->renderSystem->Reset(2);
    // The notice stays on screen for three seconds at least.
    while (timer->GetTime() - start < 3.0f)
        platform::SleepMilliseconds(10);
    workerDone = true;
}

void Game::RegisterVariables()
{
    using Type = VantorEngine::ConfigVariableType;
    struct Variable {
        const char* name;
        Type type;
        const char* defaultText;
        void* storage;
    };
    // Every variable is saved in the settings file; commands are not.
    // i_aquarium_index is set by the program alone, never by a console line,
    // and kept in the file so that the tanks take their turns over runs.
    const Variable table[] = {
        {"d_get_used_video_memory_size", Type::Command, "", nullptr},
        {"d_get_manages_occupation", Type::Command, "", nullptr},
        {"d_get_loaded_textures", Type::Command, "", nullptr},
        {"ui_custom_cursor", Type::Bool, "0", &ui_custom_cursor},
        {"d_show_statistics", Type::Bool, "0", &d_show_statistics},
        {"g_update_video_mode", Type::Command, "", nullptr},
        {"c_bat_speed", Type::Float, "0.4", &c_bat_speed},
        {"r_graphics_auto_detected", Type::Bool, "0", &r_graphics_auto_detected},
        {"r_graphics_quality", Type::Int, "2", &r_graphics_quality},
        {"r_geometry_detail", Type::Int, "1", &r_geometry_detail},
        {"r_environment_detail", Type::Int, "1", &r_environment_detail},
        {"r_block_fragments", Type::Bool, "1", &r_block_fragments},
        {"r_chest_glow", Type::Bool, "1", &r_chest_glow},
        {"r_caustic", Type::Bool, "1", &r_caustic},
        {"r_shadows", Type::Bool, "1", &r_shadows},
        {"r_plankton", Type::Bool, "1", &r_plankton},
        {"r_particles", Type::Bool, "1", &r_particles},
        {"r_fish", Type::Bool, "1", &r_fish},
        {"i_aquarium_index", Type::Int, "0", &i_aquarium_index},
        {"ss_aquarium_index", Type::Int, "4", &ss_aquarium_index},
        {"ss_exit_mode", Type::Int, "2", &ss_exit_mode},
        {"ss_show_cursor", Type::Bool, "1", &ss_show_cursor},
        {"ss_music_volume", Type::Float, "0.225", &ss_music_volume},
    };
    for (const Variable& v : table) {
        const bool command = v.type == Type::Command;
        const bool readOnly = std::string(v.name) == "i_aquarium_index";
        using Flags = VantorEngine::ConfigVariableFlags;
        const Flags flags = (readOnly ? Flags::ReadOnly : Flags::None) | (command ? Flags::None : Flags::Saved);
        engine->config->Register(v.name, v.defaultText, v.type, flags, v.storage);
    }
}

void Game::LimitVariables()
{
    VantorEngine::Config* config = engine->config;
    config->SetRange("s_volume", 0.0f, 1.0f);
    config->SetRange("c_bat_speed", 0.0f, 1.0f);
    config->SetRange("ss_music_volume", 0.0f, 1.0f);
    config->SetRange("r_graphics_quality", 0.0f, 2.0f);
    config->SetRange("ss_aquarium_index", 0.0f, 4.0f);
    // "ss_exit_mode" has no range: a rule beyond the five lets no input end the saver.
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
    if (gameSounds && gameMode == GameModeGame) {
        for (int32_t track = 0; track < 6; ++track)
            gameSounds->RemoveMusicTrack(track);
        for (int32_t id = 0; id < GameSoundCount; ++id)
            gameSounds->RemoveSound(id);
    } else if (gameSounds && gameMode == GameModeSaverRun) {
        gameSounds->RemoveMusicTrack(0);
    }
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
        RunThread(&Game::LoadGameLogic, "LoadGameLogic");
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

void Game::HoldPointer(bool hold)
{
    if (hold == pointerHeld)
        return;
    pointerHeld = hold;
    // Held, the pointer is in relative mode: only its movement counts, also
    // where a cursor would stop at the screen's edge. The platform gives it
    // back while the window has no focus.
    engine->controls->SetRelativeMouse(hold);
}

bool Game::IsGameCursorHidden() const
{
    if (!gameCursor)
        return true;
    // The custom pointer is a model of its own; otherwise the input's
    // cursor-visible flag says whether the system pointer shows.
    if (gameCursor->custom)
        return !gameCursor->cursor || !gameCursor->cursor->model ||
               (gameCursor->cursor->model->flags & VantorEngine::ModelFlags::Visible) == 0;
    return !engine->controls->cursorVisible;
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
    VantorEngine::RenderSystem* renderSystem = engine->renderSystem;
    if (gameSounds)
        gameSounds->PauseAllMusic(true, false, 1.0f);
    if (engine->soundManager)
        engine->soundManager->Update(true);
    if (renderSystem->texturesLost) {
        // Everything but the text is hidden while the notice shows. The notice
        // of an earlier switch that still fades is replaced by the new one,
        // so it is not remembered here.
        const VantorEngine::Model* oldNotice =
            changeVideoModeWindow && changeVideoModeWindow->notice ? changeVideoModeWindow->notice->model : nullptr;
        std::vector<std::pair<VantorEngine::Model*, bool>> hidden;
        engine->modelManager->models.ForEach([&](VantorEngine::Model* model) {
            if (model->name == "font_model" || model == oldNotice)
                return;
            hidden.emplace_back(model, (model->flags & VantorEngine::ModelFlags::Visible) != 0);
            model->flags &= ~VantorEngine::ModelFlags::Visible;
        });
        renderSystem->Reset(1);
        // On the first screen the device is rebuilt without the notice.
        const bool notice = changeVideoModeWindow && !firstScreen;
        if (notice)
            changeVideoModeWindow->Show();
        RunThread(&Game::ChangeVideoMode, "ChangeVideoMode");
        for (const auto& [model, visible] : hidden)
            if (visible)
                model->flags |= VantorEngine::ModelFlags::Visible;
        if (notice) {
            changeVideoModeWindow->elapsed = 0.0f;
            changeVideoModeWindow->fading = true;
        }
    } else {
        renderSystem->Reset(3);
    }
    if (gameSounds)
        gameSounds->PauseAllMusic(false, true, 1.0f);
    // The keys that led here must be let go before any counts again.
    engine->controls->keysBlocked = true;
}

void Game::ProcessDebugCommands()
{
    VantorEngine::Config* config = engine->config;
    VantorEngine::Log* log = engine->log;
    VantorEngine::TextureManager* textures = engine->shaderManager->GetTextureManager();
    if (!config->IsCommandIdle("d_get_used_video_memory_size")) {
        config->SetCommandIdle("d_get_used_video_memory_size", true);
        std::ostringstream text;
        text << std::fixed << std::setprecision(2) << textures->GetUsedVideoMemorySize() / 1048576.0;
        log->Message("Video Memory Used: " + text.str() + " Mb");
    }
    if (!config->IsCommandIdle("d_get_manages_occupation")) {
        config->SetCommandIdle("d_get_manages_occupation", true);
        const auto count = [](const auto& table) { return std::to_string(table.liveIndices.size()); };
        log->Message("Occuped shaders indices count: " + count(engine->shaderManager->shaders));
        log->Message("Occuped shaders descriptors indices count: " + count(engine->shaderManager->descriptors));
        log->Message("Occuped textures indices count: " + count(textures->textures));
        log->Message("Occuped models indices count: " + count(engine->modelManager->models));
        log->Message("Occuped sounds indices count: " +
                     (engine->soundManager ? count(engine->soundManager->sounds) : std::string("0")));
    }
    if (!config->IsCommandIdle("d_get_loaded_textures")) {
        config->SetCommandIdle("d_get_loaded_textures", true);
        int32_t position = 0;
        textures->textures.ForEach([&](VantorEngine::Texture2D* texture) {
            log->Message("Texture " + std::to_string(position++) + ": " + texture->key);
        });
    }
}

bool Game::PauseLevelForFocus()
{
    // Only a level in play (or resuming) is paused, not one that is
    // completing or ending.
    const bool resuming = gameLogic->transitionActive && gameLogic->transitionTarget == LevelPlaying;
    const bool ending = gameLogic->transitionActive &&
                        (gameLogic->transitionTarget == LevelComplete || gameLogic->transitionTarget == LevelGameOver);
    if ((gameLogic->state != LevelPlaying && !resuming) || ending)
        return false;
    if (gameLogic->state != LevelPaused)
        gameLogic->SetPaused(true);
    savedTimerPaused = true;
    return true;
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
    if (gameMode == GameModeGame && !engine->window->HasFocus()) {
        if (gameLogic && !pausedByFocus && PauseLevelForFocus()) {
            // The pause shows in this one frame; the next ones idle.
            gameSounds->PauseAllMusic(true, false, 1.0f);
            pausedByFocus = true;
        } else {
            // In the background the game reads no input and draws nothing,
            // but keeps its window, the device's state, its clock and its
            // sound going: queued sounds start and streams go on being
            // refilled. The level clock stops meanwhile.
            HoldPointer(false);
            if (gameLogic && !pausedByFocus) {
                savedTimerPaused = gameLogic->levelTimer->paused;
                gameLogic->PauseTimer(true);
            }
            engine->window->Update();
            engine->renderSystem->Refresh();
            engine->timeManager->Update();
            if (engine->soundManager)
                engine->soundManager->Update(true);
            if (!pausedByFocus) {
                gameSounds->PauseAllMusic(true, false, 1.0f);
                pausedByFocus = true;
            }
            platform::SleepMilliseconds(100);
            return;
        }
    } else if (pausedByFocus) {
        gameSounds->PauseAllMusic(false, true, 1.0f);
        if (gameLogic)
            gameLogic->PauseTimer(savedTimerPaused);
        pausedByFocus = false;
    }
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
    // The game holds the pointer exactly while its cursor is hidden and no
    // level stands paused: in play the mouse moves the bat, also past the
    // screen's edges; wherever a pointer is shown, or on pause, the desktop
    // has it back.
    if (gameMode == GameModeGame) {
        const bool paused = gameLogic && gameLogic->state == LevelPaused;
        HoldPointer(IsGameCursorHidden() && !paused && engine->window->HasFocus());
    }
    engine->Update();
}

} // namespace Corvalid
