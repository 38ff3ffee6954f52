#pragma once
// The bat and the barrier of a level over the default data set's bat, with
// the effects of a level, driven frame by frame through the input seam: the
// mouse moves the system's way (the pointer stops at the screen's edge) or,
// with the relative mouse on as during play, past any edge.
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/GameCamera.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Lighting.h"

#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Window.h"
#include "engine/render/Model.h"
#include "platform/input/InputHub.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/BatData.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include <chrono>
#include <memory>
#include <thread>

namespace PlayfieldTests {

class BatFixture : public SceneryTest::SceneryFixture {
protected:
    BatFixture()
    {
        ContentKit::WriteSceneryData(temp.Path());
        ContentKit::WriteBatData(temp.Path());
        lighting = std::make_unique<Corvalid::Lighting>(engine.get(), "lagoon.txt");
        effects = std::make_unique<Corvalid::Effects>(engine.get(), lighting.get());
        camera = std::make_unique<Corvalid::GameCamera>(engine.get());
        barrier = std::make_unique<Corvalid::Barrier>(engine.get(), nullptr, effects.get());
        bat = std::make_unique<Corvalid::Bat>(engine.get(), effects.get(), barrier.get(), nullptr);
        // Hidden, and with the focus held through the seam: a hidden window
        // never takes the real focus, so windows of tests running beside this
        // one cannot take it (and the mouse with it) away. The window may have
        // had the real focus before it was hidden: its loss comes in from the
        // X server whenever the server gets to it, and is dropped.
        Handle().Hide();
        platform::TestSeam::HoldFocus(Handle(), true);
        for (int i = 0; i < 50 && !platform::InputHub::AnyWindowFocused(); ++i)
            PumpMessages();
        Play(0.0f);
    }
    ~BatFixture() override
    {
        engine->controls->SetRelativeMouse(false);
        platform::TestSeam::ReleaseFocus(Handle());
        platform::TestSeam::InjectFocus(Handle(), false);
        PumpMessages();
        // Leaving relative mode puts the pointer back over the window, in
        // the middle of the shared display: park it in a corner, where it
        // hands no other test's window the focus.
        platform::Cursor::SetScreenPosition(0, 0);
        PumpMessages();
        bat.reset();
        barrier.reset();
        camera.reset();
        effects.reset();
        lighting.reset();
    }

    platform::Window& Handle() { return *engine->window->handle; }

    // The system's messages, as the program's message loop takes them.
    static void PumpMessages()
    {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }

    // One frame of play: the mouse has moved dx pixels, the input is read,
    // the bat, the barrier and the effects take their step.
    void Play(float dt = 0.02f, int dx = 0)
    {
        if (dx != 0)
            platform::TestSeam::MovePointer(Handle(), dx, 0);
        PumpMessages();
        engine->window->Update();
        engine->controls->Update();
        engine->timeManager->frameTime = dt;
        bat->Update();
        barrier->Update();
        effects->Update();
        // Particles, animations and the scene, as the engine's frame runs them.
        engine->UpdateSubsystems();
        engine->timeManager->frameTime = dt;
        engine->controls->EndFrame();
    }

    // Frames until the first bat of the level has waited and risen.
    void Rise()
    {
        for (int i = 0; i < 200 && !bat->risen; ++i)
            Play(0.02f);
        ASSERT_TRUE(bat->risen);
    }

    // The pointer against the right edge of the screen, its motion reported.
    void PointerToRightEdge()
    {
        int x = 0, y = Handle().ClientHeight() / 2;
        Handle().ClientToScreen(x, y);
        platform::TestSeam::ReportPointer(Handle());
        platform::Cursor::SetScreenPosition(30000, y);
        for (int i = 0; i < 2; ++i) {
            platform::TestSeam::ReportPointer(Handle());
            Play(0.0f);
        }
    }

    float WorldX() const { return bat->positionX - Corvalid::Bat::CentreX; }
    float HeadWidth() const { return 2.0f * bat->headModel->octree->nodes[0].box.halfSize.x; }

    std::unique_ptr<Corvalid::Lighting> lighting;
    std::unique_ptr<Corvalid::Effects> effects;
    std::unique_ptr<Corvalid::GameCamera> camera;
    std::unique_ptr<Corvalid::Barrier> barrier;
    std::unique_ptr<Corvalid::Bat> bat;
};

} // namespace PlayfieldTests
