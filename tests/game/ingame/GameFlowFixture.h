#pragma once
// The game program as a player meets it, with a user folder of its own and
// the installed data set: the application object with its menus, its
// in-game controller and its task queue, frames run on the manual clock (20
// ms each) and every key, click, typed letter and mouse move going in
// through the input seam. A player of the fixture types a name into the
// welcome window and keeps the bat under the falling ball.
#include "game/app/Game.h"
#include "game/ingame/GUIInGameTipsWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "game/menus/MainMenu.h"
#include "game/playfield/Ball.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GameLogic.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/Octree.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "platform/capture/FrameReadBack.h"
#include "platform/folders/Folders.h"
#include "platform/input/DeviceKey.h"
#include "platform/registry/Registry.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/engine/gui/GUITestEngine.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TickingClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace InGameTests {

class GameFlowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed.CopyFromBuild());
        // A window of the interface's size; the quality was measured before
        // and gave the low preset, as on a slow machine (a software renderer
        // sharing its cores draws every frame of these long runs).
        installed.WriteSettings(
            "v_fullscreen 0\r\nr_graphics_auto_detected 1\r\nr_graphics_quality 0\r\n"
            "r_geometry_detail 0\r\nr_environment_detail 0\r\nr_block_fragments 0\r\nr_chest_glow 0\r\n"
            "r_caustic 0\r\nr_shadows 0\r\nr_plankton 0\r\nr_fish 0\r\nr_use_mip_mapping 0\r\n"
            "r_texture_anisotropy 1\r\n");
        platform::SetManualClock(true);
        {
            // The loader's waits run on a clock that moves by itself.
            TestSupport::TickingClock ticking;
            game = std::make_unique<Corvalid::Game>(Corvalid::GameModeGame);
        }
        // The logos and the loading screen are not what these tests are about:
        // the menu is shown as the first screen shows it when it ends.
        delete game->firstScreen;
        game->firstScreen = nullptr;
        // The same levels' chances in every run.
        VantorEngine::RandomSeed = 5;
        // Hidden, with the focus held through the seam. The window was shown
        // while the game started and may have had the real focus: the X
        // server's word that it lost it comes in whenever the server gets to
        // it, and would pause the level in play at that moment.
        game->engine->window->handle->Hide();
        platform::TestSeam::HoldFocus(Handle(), true);
        game->taskPlanner->ShowMainMenu(true);
    }
    void TearDown() override
    {
        if (game) {
            game->engine->controls->SetRelativeMouse(false);
            platform::TestSeam::ReleaseFocus(Handle());
            platform::TestSeam::InjectFocus(*game->engine->window->handle, false);
            Pump();
        }
        game.reset();
        platform::Cursor::SetScreenPosition(0, 0);
        platform::SetManualClock(false);
    }

    platform::Window& Handle() { return *game->engine->window->handle; }
    static void Pump()
    {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }

    // The entry point's loop: the pending messages, then one frame of the
    // game 20 ms after the last one. With readBack the picture is kept.
    void Frame(bool readBack = false, uint64_t milliseconds = 20)
    {
        Pump();
        platform::AdvanceManualClock(milliseconds * 1000000ull);
        game->Frame();
        if (readBack) {
            ASSERT_EQ(platform::GraphicsResult::Ok,
                      platform::FrameReadBack::Read(*game->engine->renderSystem->device, frame, width, height));
        }
    }
    // With drawing off every frame does all of its work but the rasteriser
    // draws nothing: long stretches of play whose pictures no case reads run
    // many times faster.
    void SetDrawing(bool drawn) { game->engine->renderSystem->device->SetRasterisingSkippedForBenchmarks(!drawn); }
    bool FramesUntil(int count, const std::function<bool()>& condition)
    {
        for (int i = 0; i < count && !condition(); ++i)
            Frame();
        return condition();
    }
    // A key held for one frame, then let go.
    void Press(int key)
    {
        platform::TestSeam::InjectKey(Handle(), key, true);
        Frame();
        platform::TestSeam::InjectKey(Handle(), key, false);
        Frame();
    }
    // A click in the middle of a widget: the pointer is put there, then the
    // left button goes down and up.
    void ClickAt(const VantorEngine::GUIWindow* widget)
    {
        const VantorEngine::Vector2 at = widget->GetAbsolutePosition();
        int sx = int(at.x + widget->size.x * 0.5f), sy = 599 - int(at.y + widget->size.y * 0.5f);
        Handle().ClientToScreen(sx, sy);
        platform::Cursor::SetScreenPosition(sx, sy);
        Frame();
        Frame();
        platform::TestSeam::InjectMouseButton(Handle(), 0, true);
        Frame();
        platform::TestSeam::InjectMouseButton(Handle(), 0, false);
        Frame();
        Frame();
    }

    // The welcome window asks for a name: it is typed and confirmed with ENTER.
    Corvalid::Profile* TypeName(const std::string& name)
    {
        Corvalid::GUIWelcomeWindow& welcome = *game->mainMenu->welcomeWindow;
        if (!FramesUntil(100, [&] { return welcome.IsShown(); }))
            return nullptr;
        Frame();
        platform::TestSeam::InjectText(Handle(), name);
        Frame();
        Press(platform::DeviceKey::Enter);
        FramesUntil(20, [&] { return game->profileManager->activeProfile != nullptr; });
        return game->profileManager->activeProfile;
    }

    // One frame of play, 50 ms long (20 frames a second): the head of the bat goes under the lowest ball that
    // falls, a little to one side or the other so that the balls leave it at
    // changing angles; a ball resting on the bat is launched with a click. A
    // tip that opens is read and closed with ENTER.
    void PlayFrame()
    {
        Corvalid::GameLogic& l = *game->gameLogic;
        if (game->inGameMenu->tipsWindow->root->IsShown()) {
            ++tipsRead;
            Press(platform::DeviceKey::Enter);
            return;
        }
        const VantorEngine::BoundingBox& head = l.bat->headModel->octree->nodes[0].box;
        const Corvalid::Ball* lowest = nullptr;
        for (const Corvalid::Ball* ball : l.ballManager->GetActiveBalls())
            if (!ball->heldBat && ball->direction.y < 0.0f && (!lowest || ball->position.y < lowest->position.y))
                lowest = ball;
        // The bat moves half a pixel's movement times its speed factor.
        const float speed =
            VantorEngine::StringToFloat(game->engine->config->GetValueString("c_bat_speed")) * 0.8f + 0.2f;
        const float unitsPerPixel = 0.5f * speed;
        if (lowest != aimedBall) {
            aimedBall = lowest;
            returns += lowest != nullptr;
        }
        int dx = 0;
        if (lowest) {
            // Where the ball meets the head decides where it goes: the
            // further out, the steeper (up to about 38 degrees at the end).
            // The player aims at one of the blocks still to go, another one
            // after every return of the ball.
            std::vector<const Corvalid::Block*> targets;
            for (const Corvalid::Block* block : l.geometry->blocks)
                if (Corvalid::GameGeometry::MustBeDestroyed(block, l.geometry->GetBlockKind(block)))
                    targets.push_back(block);
            float side = head.halfSize.x * 0.45f * std::sin(0.37f * float(returns));
            if (!targets.empty()) {
                const VantorEngine::Vector3 target = targets[size_t(returns) % targets.size()]->Centre();
                const float top = head.centre.y + head.halfSize.y;
                const float angle = std::atan2(target.x - lowest->position.x, std::max(target.y - top, 1.0f));
                side = std::clamp(angle / 1.335f * 2.0f * head.halfSize.x, -0.8f * head.halfSize.x,
                                  0.8f * head.halfSize.x);
            }
            const float units = lowest->position.x - side - head.centre.x;
            dx = std::clamp(int(std::lround(units / unitsPerPixel)), -400, 400);
        }
        const bool inPlay = l.bat->alive && (l.bat->headModel->flags & VantorEngine::ModelFlags::Visible) &&
                            game->inGameMenu->IsLevelInPlay();
        const bool press = inPlay && l.ballManager->HasBallOnBat() && !buttonDown;
        if (dx != 0 && inPlay)
            platform::TestSeam::MovePointer(Handle(), dx, 0);
        if (press != buttonDown) {
            platform::TestSeam::InjectMouseButton(Handle(), 0, press);
            buttonDown = press;
        }
        ++playFrames;
        Frame(false, PlayFrameMilliseconds);
    }
    // Plays the level in play until it is won or lost (at most ten minutes
    // of its clock); the left button is let go at the end.
    int32_t PlayToTheEnd()
    {
        Corvalid::GameLogic* level = game->gameLogic;
        for (int i = 0; i < 15000 && game->gameLogic == level && level->state != Corvalid::LevelComplete &&
                        level->state != Corvalid::LevelGameOver;
             ++i) {
            PlayFrame();
        }
        if (buttonDown) {
            platform::TestSeam::InjectMouseButton(Handle(), 0, false);
            buttonDown = false;
        }
        return game->gameLogic == level ? level->state : Corvalid::LevelPlaying;
    }

    // Pixels of the last picture, in GUI units (origin bottom-left, 800 x 600).
    GUITest::Rgb At(int x, int y) const
    {
        const uint8_t* p = frame.data() + (size_t(y) * width + size_t(x)) * 4;
        return {p[2], p[1], p[0]};
    }
    // Light, nearly white pixels of a rectangle: the faces of the fonts.
    int WhitePixels(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const GUITest::Rgb c = At(x, y);
                count += c.r + c.g + c.b > 560;
            }
        return count;
    }
    void Save(const std::string& name) const
    {
        TestSupport::SavePng("game_flow_" + name + ".png", frame, width, height);
    }

    static constexpr uint64_t PlayFrameMilliseconds = 50;

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
    std::unique_ptr<Corvalid::Game> game;
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
    bool buttonDown = false;
    int playFrames = 0;
    // The ball followed and the number of times a ball came back down.
    const Corvalid::Ball* aimedBall = nullptr;
    int returns = 0;
    int tipsRead = 0;
};

} // namespace InGameTests
