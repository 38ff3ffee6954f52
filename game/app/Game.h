#pragma once
// The application object: reads the installation's registry values, builds
// the user-data folder, fills the engine's start-up record for its mode,
// creates the Engine and runs the frames.
#include "platform/window/NativeWindowId.h"

#include <string>

namespace VantorEngine {
class Engine;
struct EngineParams;
}

namespace Corvalid {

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

    // The start-up record for a mode, from the registry's version and
    // installation path and the user-data folder.
    static VantorEngine::EngineParams MakeEngineParams(int gameMode, platform::NativeWindowId parentWindow,
                                                       const std::string& versionText,
                                                       const std::string& installPath,
                                                       const std::string& userDataFolder);

    int gameMode;
    std::string userDataFolder;
    VantorEngine::Engine* engine = nullptr;
};

} // namespace Corvalid
