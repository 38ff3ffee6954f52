#include "game/app/Game.h"

#include "engine/core/Controls_DI7.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Window.h"
#include "gametools/RegistryAccess.h"

#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"
#include "platform/registry/Registry.h"
#include "platform/time/Time.h"

#include <cstdlib>

namespace Corvalid {

namespace {

// The machine's values first, then the user's.
bool ReadProductValue(const std::string& name, std::string& value) {
    return GameTools::ReadRegistryString(name, GameTools::RegistryLocalMachine, value) ||
           GameTools::ReadRegistryString(name, GameTools::RegistryCurrentUser, value);
}

} // namespace

VantorEngine::EngineParams Game::MakeEngineParams(int gameMode, platform::NativeWindowId parentWindow,
                                                  const std::string& versionText, const std::string& installPath,
                                                  const std::string& userDataFolder) {
    VantorEngine::EngineParams params;
    params.appName = GameTools::productName;
    params.version = std::atoi(versionText.c_str());
    params.baseFolder = installPath;
    params.saveConfigOnExit = gameMode != GameModeSaverRun;
    params.configName = GameTools::productName;
    params.logEnabled = true;
    params.logCloseAfterWrite = false;
    params.logFolder = userDataFolder;
    params.logName = GameTools::productName;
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
    userDataFolder = platform::CommonAppDataFolder() + "\\" + GameTools::makerName + "\\" + GameTools::productName;
    platform::CreateFolder(platform::ToHostPath(userDataFolder));

    engine = new VantorEngine::Engine(MakeEngineParams(gameMode, parentWindow, version, installPath, userDataFolder));
    VantorEngine::RandomSeed = platform::TickCount();
}

Game::~Game() { delete engine; }

void Game::Frame() {
    if (gameMode == GameModeGame && !engine->window->HasFocus()) {
        // In the background the game only keeps its window and its clock going.
        engine->window->Update();
        engine->timeManager->Update();
        platform::SleepMilliseconds(100);
        return;
    }
    engine->window->Update();
    engine->controls->Update();
    engine->Update();
}

} // namespace Corvalid
