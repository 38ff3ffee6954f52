#include "game/app/Game.h"

#include "engine/Engine.h"
#include "engine/EngineParams.h"
#include "engine/core/Window.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/TempFolder.h"

#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Corvalid;

namespace {

// The program's folder, the shared data folder and the user's configuration
// folder all point into the test's own folder.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp.File("program"));
        std::filesystem::create_directories(temp.File("config/saltmere"));
        platform::OverrideProgramFolder(temp.File("program"));
        platform::OverrideCommonAppDataFolder(temp.File("data"));
        platform::OverrideUserConfigFolder(temp.File("config"));
        platform::SetRegistryFiles(temp.File("program/registry.txt"), temp.File("config/saltmere/registry.txt"));
    }
    void TearDown() override {
        platform::OverrideProgramFolder("");
        platform::OverrideCommonAppDataFolder("");
        platform::OverrideUserConfigFolder("");
        platform::SetRegistryFiles("", "");
    }

    static void WriteValue(platform::RegistryRoot root, const std::string& name, const std::string& value) {
        ASSERT_TRUE(platform::Registry::CreateKey(root, GameTools::ProductKey()));
        ASSERT_TRUE(platform::Registry::WriteString(root, GameTools::ProductKey(), name, value));
    }

    TestSupport::TempFolder temp;
};

TEST_F(GameTest, VersionAndInstallPathComeFromTheMachineFirst) {
    WriteValue(platform::RegistryRoot::LocalMachine, "Version", "123");
    WriteValue(platform::RegistryRoot::CurrentUser, "Version", "200");
    WriteValue(platform::RegistryRoot::CurrentUser, "InstallPath", temp.File("install"));
    Game game(GameModeGame);
    EXPECT_EQ(game.engine->GetWindowTitle(), "Saltmere 1.23");
    EXPECT_EQ(game.engine->params.baseFolder, temp.File("install"));
}

TEST_F(GameTest, WithoutRegistryValuesTheGameIsVersionOneInItsOwnFolder) {
    {
        Game game(GameModeGame);
        EXPECT_EQ(game.engine->GetWindowTitle(), "Saltmere 1.00");
        EXPECT_EQ(game.engine->params.baseFolder, temp.File("program"));
        EXPECT_EQ(game.userDataFolder, temp.File("data") + "\\Brindlecraft\\Saltmere");
        EXPECT_TRUE(game.engine->window->fullscreen);
        game.engine->RequestExit();
        game.Frame();
        EXPECT_TRUE(game.engine->IsExitRequested());
    }
    // The log and the settings file are in the user-data folder.
    const std::string userData = temp.File("data/Brindlecraft/Saltmere/");
    EXPECT_TRUE(std::filesystem::exists(userData + "Saltmere.html"));
    EXPECT_TRUE(std::filesystem::exists(userData + "Saltmere.ini"));
}

// What the start-up record takes from its inputs: the mode chooses the log's
// name, whether the settings are saved and whether full screen is forced; the
// registry's version, the installation path, the user-data folder and the
// parent window pass through to where the engine reads them.
TEST(GameParamsTest, TheModeAndTheInstallationShapeTheStartUpRecord) {
    struct Mode {
        int mode;
        const char* logName;
        bool saveConfigOnExit;
        bool forceDefaultFullscreen;
    };
    const Mode modes[] = {
        {GameModeGame, "Saltmere", true, false},
        {GameModeSaverRun, "Saltmere Screensaver", false, true},
        {GameModeSaverPreview, "Saltmere Screensaver Preview", true, false},
        {GameModeSaverSettings, "Saltmere Screensaver Config", true, false},
    };
    struct Installation {
        platform::NativeWindowId parent;
        const char* versionText;
        int32_t version;
        const char* installPath;
        const char* userData;
    };
    const Installation installations[] = {
        {0, "100", 100, "/opt/saltmere", "/home/a/.local/share/Brindlecraft/Saltmere"},
        {42, "123", 123, "/srv/games/saltmere", "/data/user"},
    };
    for (const Mode& m : modes) {
        for (const Installation& i : installations) {
            SCOPED_TRACE(std::to_string(m.mode) + " " + i.versionText);
            const VantorEngine::EngineParams params =
                Game::MakeEngineParams(m.mode, i.parent, i.versionText, i.installPath, i.userData);
            EXPECT_EQ(params.logName, m.logName);
            EXPECT_EQ(params.saveConfigOnExit, m.saveConfigOnExit);
            EXPECT_EQ(params.forceDefaultFullscreen, m.forceDefaultFullscreen);
            EXPECT_EQ(params.version, i.version);
            EXPECT_EQ(params.baseFolder, i.installPath);
            EXPECT_EQ(params.logFolder, i.userData);
            EXPECT_EQ(params.configFolder, i.userData);
            EXPECT_EQ(params.parentWindow, i.parent);
        }
    }
}

} // namespace
