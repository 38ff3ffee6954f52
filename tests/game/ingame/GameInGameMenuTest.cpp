// The game program's own in-game controller: made by the loader, shown with
// each level through the task queue, and holding the pointer only while a
// level is played with nothing over it. Leaving through the windows ends the
// level and stores its start as the saved game.
#include "game/app/Game.h"
#include "game/ingame/GUIInGameWindow.h"
#include "game/ingame/GUILeaveGameWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/playfield/GameLogic.h"
#include "game/session/GameSession.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "platform/input/DeviceKey.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Corvalid;
namespace Key = platform::DeviceKey;

namespace {

class GameInGameMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed.CopyFromBuild());
        installed.WriteSettings("v_fullscreen 0\r\n");
        game = std::make_unique<Game>(GameModeGame);
        // The logos and the loading screen are not what this test is about.
        delete game->firstScreen;
        game->firstScreen = nullptr;
        player = game->profileManager->SelectOrCreate(u"Ann");
        game->profileManager->activeProfile = player;
        player->shownTips = 0x3F;
    }
    void TearDown() override { game.reset(); }

    // Other tests' windows share the display and may move the focus in
    // between: the focus is injected until the window reports it.
    bool Focus()
    {
        for (int tries = 0; tries < 50; ++tries) {
            platform::TestSeam::InjectFocus(*game->engine->window->handle, true);
            platform::Message message;
            while (platform::MessagePump::Peek(message))
                platform::MessagePump::Dispatch(message);
            if (game->engine->window->HasFocus())
                return true;
        }
        return false;
    }
    void Frames(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(Focus());
            game->Frame();
        }
    }
    void Press(int key)
    {
        ASSERT_TRUE(Focus());
        platform::TestSeam::InjectKey(*game->engine->window->handle, key, true);
        Frames();
        platform::TestSeam::InjectKey(*game->engine->window->handle, key, false);
        Frames(2);
    }

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
    std::unique_ptr<Game> game;
    Profile* player = nullptr;
};

TEST_F(GameInGameMenuTest, TheControllerTakesEachLevelHoldsThePointerInPlayAndLeavingStoresTheSavedGame)
{
    ASSERT_NE(game->inGameMenu, nullptr);
    InGameMenu& menu = *game->inGameMenu;
    EXPECT_FALSE(menu.rootWindow->IsShown());
    // As the start-game window starts a level: the main menu goes first.
    game->taskPlanner->ShowMainMenu(false);
    game->taskPlanner->NewGame();
    game->taskPlanner->StartLevel(0, 1);
    Frames(3);
    ASSERT_NE(game->gameLogic, nullptr);
    EXPECT_EQ(menu.gameLogic, game->gameLogic);
    EXPECT_TRUE(menu.rootWindow->IsShown());
    EXPECT_TRUE(menu.IsLevelInPlay());
    EXPECT_TRUE(game->focus->pointerHeld);
    EXPECT_TRUE(game->engine->controls->IsRelativeMouse());

    // The options give the pointer back; returning holds it again.
    Press(Key::Escape);
    ASSERT_TRUE(menu.inGameWindow->root->IsShown());
    EXPECT_FALSE(game->focus->pointerHeld);
    EXPECT_FALSE(game->engine->controls->IsRelativeMouse());
    Press(Key::Escape);
    EXPECT_FALSE(menu.inGameWindow->root->IsShown());
    // The one-second resume runs on the real clock.
    for (int frame = 0; frame < 2000 && (game->gameLogic->state != LevelPlaying || game->gameLogic->transitionActive);
         ++frame)
        Frames();
    EXPECT_EQ(game->gameLogic->state, LevelPlaying);
    Frames();
    EXPECT_TRUE(game->focus->pointerHeld);
    // So does the pause.
    Press(Key::P);
    EXPECT_FALSE(game->focus->pointerHeld);
    Press(Key::P);

    // Leaving: Escape, Exit, Enter. The level ends and its start, with the
    // lives and score from before it, is the saved game.
    game->gameSession->lives = 2;
    game->gameSession->score = 1500;
    Press(Key::Escape);
    ASSERT_TRUE(menu.inGameWindow->root->IsShown());
    menu.inGameWindow->exitButton->clicked = true;
    Frames(2);
    ASSERT_TRUE(menu.leaveGameWindow->IsShown());
    Press(Key::Enter);
    EXPECT_EQ(game->gameLogic, nullptr);
    EXPECT_FALSE(menu.rootWindow->IsShown());
    EXPECT_FALSE(game->focus->pointerHeld);
    ASSERT_TRUE(player->hasSavedGame);
    const Profile onDisk(game->engine->log, game->engine->fileManager, player->fileName, game->userDataFolder);
    EXPECT_TRUE(onDisk.hasSavedGame);
    EXPECT_EQ(onDisk.savedStage, 0);
    EXPECT_EQ(onDisk.savedLevel, 1);
    EXPECT_EQ(onDisk.savedLives, 2);
    EXPECT_EQ(onDisk.savedScore, 1500);
}

} // namespace
