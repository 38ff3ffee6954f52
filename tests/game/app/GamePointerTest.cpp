// The game holds the mouse pointer (relative mode, kept in its window)
// exactly while its cursor is hidden and no level stands paused, whichever
// kind of cursor it shows: the system's or the custom one, with which the
// system cursor stays hidden all the time.
#include "game/app/Game.h"
#include "game/ingame/InGameMenu.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/MainMenu.h"
#include "game/playfield/GameLogic.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "game/widgets/GUIGameCursor.h"

#include "engine/Engine.h"
#include "engine/core/Controls.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Window.h"
#include "engine/gui/GUICursor.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "platform/input/DeviceKey.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Corvalid;
namespace Key = platform::DeviceKey;

namespace {

class GamePointerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed.CopyFromBuild());
        // A later start: no quality detection behind the loading screen.
        installed.WriteSettings(std::string("v_fullscreen 0\r\nr_graphics_auto_detected 1\r\nui_custom_cursor ") +
                                (GetParam() ? "1" : "0") + "\r\n");
        game = std::make_unique<Game>(GameModeGame);
        platform::TestSeam::HoldFocus(*game->engine->window->handle, true);
        player = game->profileManager->SelectOrCreate(u"Ann");
        game->profileManager->activeProfile = player;
        player->shownTips = 0x3F;
    }
    void TearDown() override
    {
        if (game)
            platform::TestSeam::ReleaseFocus(*game->engine->window->handle);
        game.reset();
    }

    // One step of the program: the window system's messages handed on, then
    // a frame, which reads the keys and the mouse they came with.
    void Step()
    {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
        game->Frame();
    }
    // Frames until the condition holds, at most a limit of them.
    bool FramesUntil(const std::function<bool()>& condition, int limit = 3000)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }
    void Press(int key)
    {
        platform::TestSeam::InjectKey(*game->engine->window->handle, key, true);
        Step();
        platform::TestSeam::InjectKey(*game->engine->window->handle, key, false);
        Step();
    }

    // Whether any pointer shows: the custom one, or the system's.
    bool PointerShown() const
    {
        const GUIGameCursor& cursor = *game->gameCursor;
        if (cursor.custom)
            return (cursor.cursor->model->flags & VantorEngine::ModelFlags::Visible) != 0;
        return game->engine->controls->cursorVisible;
    }
    // The game asked for the pointer, and the window system holds it.
    bool Held() const { return game->focus->pointerHeld && platform::Cursor::IsRelativeMode(); }
    bool Free() const { return !game->focus->pointerHeld && !platform::Cursor::IsRelativeMode(); }

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
    std::unique_ptr<Game> game;
    Profile* player = nullptr;
};

TEST_P(GamePointerTest, ThePointerIsHeldWhileTheCursorIsHiddenAndNoLevelIsPaused)
{
    const bool custom = GetParam();
    ASSERT_EQ(custom, game->gameCursor->custom);
    // The loading screen shows no pointer: the game holds it.
    ASSERT_NE(game->firstScreen, nullptr);
    Step();
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Held());

    // The main menu shows one and gives the pointer back, also with the
    // custom cursor, with which the system cursor stays hidden.
    ASSERT_TRUE(FramesUntil([&] { return PointerShown(); }));
    Step();
    EXPECT_TRUE(Free());
    if (custom) {
        EXPECT_FALSE(game->engine->controls->cursorVisible);
    }

    // A level in play hides the pointer and holds it.
    game->taskPlanner->ShowMainMenu(false);
    game->taskPlanner->NewGame();
    game->taskPlanner->StartLevel(0, 0);
    ASSERT_TRUE(FramesUntil([&] { return game->gameLogic && !PointerShown(); }));
    Step();
    EXPECT_TRUE(Held());

    // Paused, the level gives it back with no pointer shown; resumed, it is
    // held again.
    Press(Key::P);
    ASSERT_TRUE(FramesUntil([&] { return game->gameLogic->state == LevelPaused; }));
    Step();
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(Free());
    Press(Key::P);
    ASSERT_TRUE(FramesUntil([&] { return game->gameLogic->state != LevelPaused; }));
    Step();
    EXPECT_TRUE(Held());

    // The in-game options show the pointer: free again.
    Press(Key::Escape);
    ASSERT_TRUE(FramesUntil([&] { return PointerShown(); }));
    Step();
    EXPECT_TRUE(Free());

    // Without the focus the window system has the pointer whatever the game wants.
    Press(Key::Escape);
    ASSERT_TRUE(FramesUntil([&] { return !PointerShown() && game->gameLogic->state != LevelPaused; }));
    Step();
    EXPECT_TRUE(Held());
    platform::TestSeam::HoldFocus(*game->engine->window->handle, false);
    Step();
    Step();
    EXPECT_TRUE(Free());
}

INSTANTIATE_TEST_SUITE_P(Cursors, GamePointerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& cursor) {
                             return cursor.param ? std::string("CustomCursor") : std::string("SystemCursor");
                         });

} // namespace
