#pragma once
// A whole engine (an 800 x 600 window, GUI space one unit a pixel) with the
// game's sound desk and the widget factory over it, as the application
// object makes them.
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"
#include "platform/capture/FrameReadBack.h"
#include "tests/engine/gui/GUIFontFixture.h"
#include "tests/engine/gui/GUITestEngine.h"

#include <memory>

namespace GameToolsTests {

class GUIHelperFixture : public GUITest::GUIFontFixture {
protected:
    void SetUp() override
    {
        GUIFontFixture::SetUp();
        if (!engine)
            return;
        sounds = std::make_unique<GameTools::GameSounds>(engine.get(), 0.225f, 0.9f);
        helper = std::make_unique<GameTools::GUIHelper>(engine.get(), sounds.get(), "ogg");
    }
    void TearDown() override
    {
        helper.reset();
        sounds.reset();
        GUIFontFixture::TearDown();
    }

    // One program frame as the game runs it: input, the factory's update,
    // then the engine's (which updates the windows' hover flags).
    void GameFrame()
    {
        Pump();
        engine->controls->Update();
        helper->Update();
        engine->renderSystem->backgroundColor = VantorEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        engine->Update();
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*engine->renderSystem->device, frame, width, height));
    }

    std::unique_ptr<GameTools::GameSounds> sounds;
    std::unique_ptr<GameTools::GUIHelper> helper;
};

} // namespace GameToolsTests
