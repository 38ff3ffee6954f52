#include "game/app/Game.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Window.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/Camera.h"
#include "gametools/Fonts.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"
#include "gametools/GUIHelper.h"
#include "gametools/LanguageEntry.h"
#include "gametools/LanguageManager.h"
#include "gametools/RegistryAccess.h"

#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"
#include "platform/registry/Registry.h"
#include "platform/time/Time.h"
#include "platform/folders/SafeFileWriter.h"

#include <cstdio>
#include <cstdlib>

namespace Corvalid {

namespace {

// The machine's values first, then the user's.
bool ReadProductValue(const std::string& name, std::string& value) {
    return GameTools::ReadRegistryString(name, GameTools::RegistryLocalMachine, value) ||
           GameTools::ReadRegistryString(name, GameTools::RegistryCurrentUser, value);
}

} // namespace

std::string Game::UserDataFolderProblem(const std::string& folder) {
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
                                                  const std::string& userDataFolder) {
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
    if (gameMode == GameModeSaverRun) params.logName += " Screensaver";
    if (gameMode == GameModeSaverPreview) params.logName += " Screensaver Preview";
    if (gameMode == GameModeSaverSettings) params.logName += " Screensaver Config";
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

Game::Game(int gameMode, platform::NativeWindowId parentWindow) : gameMode(gameMode) {
    // The installation's registry root lies beside the program, the user's in
    // the user's configuration folder.
    platform::SetRegistryFiles(platform::ProgramFolder() + "/registry.txt",
                               platform::UserConfigFolder() + "/saltmere/registry.txt");

    std::string version;
    if (!ReadProductValue("Version", version)) version = "100";
    std::string installPath;
    if (!ReadProductValue("InstallPath", installPath)) installPath = platform::ProgramFolder();

    // The settings file and the logs live in the shared user-data folder.
    userDataFolder = platform::CommonAppDataFolder() + "\\" + GameTools::MakerName + "\\" + GameTools::ProductName;
    const std::string userDataProblem = UserDataFolderProblem(userDataFolder);
    if (!userDataProblem.empty()) std::fprintf(stderr, "%s: %s\n", GameTools::ProductName, userDataProblem.c_str());

    engine = new VantorEngine::Engine(MakeEngineParams(gameMode, parentWindow, version, installPath, userDataFolder));
    if (!userDataProblem.empty()) engine->log->Error(userDataProblem);
    RegisterVariables();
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
}

void Game::RegisterVariables() {
    using Type = VantorEngine::ConfigVariableType;
    struct Variable {
        const char* name;
        Type type;
        const char* defaultText;
        void* storage;
    };
    // Every variable is saved in the settings file; commands are not.
    // i_aquarium_index is set by the program alone, never by a console line.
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

Game::~Game() {
    delete gameTexts;
    delete fonts;
    delete guiHelper;
    delete languageManager;
    delete gameSounds;
    delete engine;
}

void Game::Frame() {
    if (gameMode == GameModeGame && !engine->window->HasFocus()) {
        // In the background the game reads no input and draws nothing, but
        // keeps its window, the device's state, its clock and its sound
        // going: queued sounds start and streams go on being refilled.
        engine->window->Update();
        engine->renderSystem->Refresh();
        engine->timeManager->Update();
        if (engine->soundManager) engine->soundManager->Update(true);
        platform::SleepMilliseconds(100);
        return;
    }
    engine->window->Update();
    engine->controls->Update();
    gameSounds->UpdateMusic();
    guiHelper->Update();
    engine->Update();
}

} // namespace Corvalid
