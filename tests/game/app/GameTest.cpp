#include "game/app/Game.h"

#include "engine/Engine.h"
#include "engine/EngineParams.h"
#include "engine/core/Window.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/TempFolder.h"

#include "platform/folders/Folders.h"
#include "platform/registry/Registry.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(GameParamsTest, EachModeFillsTheStartUpRecord) {
    struct Case {
        int mode;
        const char* logName;
        bool saveConfigOnExit;
        bool forceDefaultFullscreen;
    };
    const Case cases[] = {
        {GameModeGame, "Saltmere", true, false},
        {GameModeSaverRun, "Saltmere Screensaver", false, true},
        {GameModeSaverPreview, "Saltmere Screensaver Preview", true, false},
        {GameModeSaverSettings, "Saltmere Screensaver Config", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        VantorEngine::EngineParams params = Game::MakeEngineParams(c.mode, 42, "105", "/opt/saltmere", "/data/user");
        EXPECT_EQ(params.appName, "Saltmere");
        EXPECT_EQ(params.version, 105);
        EXPECT_EQ(params.baseFolder, "/opt/saltmere");
        EXPECT_EQ(params.logName, c.logName);
        EXPECT_EQ(params.saveConfigOnExit, c.saveConfigOnExit);
        EXPECT_EQ(params.forceDefaultFullscreen, c.forceDefaultFullscreen);
        EXPECT_EQ(params.configName, "Saltmere");
        EXPECT_EQ(params.logFolder, "/data/user");
        EXPECT_EQ(params.configFolder, "/data/user");
        EXPECT_EQ(params.packFolder, "Data");
        EXPECT_EQ(params.parentWindow, 42u);
        EXPECT_EQ(params.iconId, 101u);
        EXPECT_EQ(params.cursorId, 1000u);
        EXPECT_TRUE(params.logEnabled);
        EXPECT_FALSE(params.logCloseAfterWrite);
        EXPECT_TRUE(params.minimizeOnFocusLoss);
        EXPECT_FALSE(params.forceDefaultVideoMode);
        EXPECT_EQ(params.defaultVideoMode, "800x600x32");
        EXPECT_TRUE(params.defaultFullscreen);
        EXPECT_FALSE(params.use3DSound);
    }
}

} // namespace
