#pragma once
// An engine over a copy of the built data set (fonts, texts, the interface's
// pictures and models, the aquarium, fish and levels), with the game's
// console variables, sound desk, widget factory, fonts, texts and pointer as
// the application makes them, and a user-data folder of the test's own.
// Frames run as the game runs them; input goes through the platform's seam.
// A frame clock moves on with the frames alone.
#include "engine/core/Config.h"
#include "game/widgets/GUIGameCursor.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"
#include "platform/folders/Folders.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "tests/engine/gui/GUITestEngine.h"
#include "tests/support/GameVariablesSetUp.h"
#include "tests/support/PngPicture.h"

#include <filesystem>

namespace MenusTest {

// The data set the build wrote beside the programs.
inline std::string DistFolder()
{
    return platform::ProgramFolder() + "/../dist";
}

// While it lives, the platform's clocks run on the manual clock, which every
// frame presented moves on by the same step: what runs on its own timers
// takes the same frames and the same clock time however long the machine
// takes to draw them.
class FrameClock {
public:
    explicit FrameClock(uint64_t frameMilliseconds = 50)
    {
        platform::SetManualClock(true);
        platform::TestSeam::AfterEachPresent(
            [frameMilliseconds] { platform::AdvanceManualClock(frameMilliseconds * 1000000ull); });
    }
    ~FrameClock()
    {
        platform::TestSeam::AfterEachPresent(nullptr);
        platform::SetManualClock(false);
    }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;
};

class MenusFixture : public GUITest::GUIEngineFixture {
protected:
    void SetUp() override
    {
        std::filesystem::copy(DistFolder() + "/data", temp.File("data"), std::filesystem::copy_options::recursive);
        GUIEngineFixture::SetUp();
        if (!engine)
            return;
        // The frames of these screens run on the real clock.
        engine->timeManager->defaultTimer->Pause(false);
        // A later start of the game: the graphics were checked before.
        TestSupport::RegisterGameVariables(variables, *engine->config, {{"r_graphics_auto_detected", "1"}});
        sounds = std::make_unique<GameTools::GameSounds>(engine.get(), 0.225f, 0.9f);
        helper = std::make_unique<GameTools::GUIHelper>(engine.get(), sounds.get(), "ogg");
        fonts = std::make_unique<GameTools::Fonts>(engine.get(), helper.get(), "en", false);
        texts = std::make_unique<GameTools::GameTexts>(engine->log, engine->fileManager, "en");
        cursor = std::make_unique<Corvalid::GUIGameCursor>(false, engine.get(), helper.get());
    }
    void TearDown() override
    {
        cursor.reset();
        texts.reset();
        fonts.reset();
        helper.reset();
        sounds.reset();
        GUIEngineFixture::TearDown();
    }

    // Messages, input, the widget factory, then the engine's frame (widget
    // updates and drawing); the picture is read back.
    void GameFrame()
    {
        Pump();
        engine->window->Update();
        engine->controls->Update();
        helper->Update();
        BeforeEngine();
        engine->renderSystem->backgroundColor = VantorEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        engine->Update();
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*engine->renderSystem->device, frame, width, height));
    }
    // Switches to the manual clock and runs frames until the engine's frame
    // time is 0.1 s, the length of every later frame the test steps.
    void StartManualFrames()
    {
        platform::SetManualClock(true);
        GameFrame();
        platform::AdvanceManualClock(100000000ull);
        GameFrame();
    }
    // What the test's owner object does in a frame before the engine draws.
    virtual void BeforeEngine() {}

    // A click of the left button at a GUI position: the pointer moves there,
    // then the button goes down and up in frames of their own.
    void ClickAt(float x, float y)
    {
        PointAt(x, y);
        GameFrame();
        GameFrame();
        Button(true);
        GameFrame();
        Button(false);
        GameFrame();
    }

    // Pixels in a rectangle of GUI space whose colour differs from the given
    // one by more than the tolerance in some channel.
    int CountDifferent(int x0, int y0, int x1, int y1, GUITest::Rgb colour, int tolerance = 40) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const GUITest::Rgb c = At(x, y);
                if (std::abs(c.r - colour.r) > tolerance || std::abs(c.g - colour.g) > tolerance ||
                    std::abs(c.b - colour.b) > tolerance)
                    ++count;
            }
        return count;
    }
    // Near-white pixels (text of the notices and the labels) in a rectangle.
    int CountBright(int x0, int y0, int x1, int y1, int threshold = 215) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const GUITest::Rgb c = At(x, y);
                if (c.r > threshold && c.g > threshold && c.b > threshold)
                    ++count;
            }
        return count;
    }
    void SaveScreen(const std::string& name) const
    {
        TestSupport::SavePng("menus_" + name + ".png", frame, width, height);
    }

    Corvalid::GameVariables variables;
    std::unique_ptr<GameTools::GameSounds> sounds;
    std::unique_ptr<GameTools::GUIHelper> helper;
    std::unique_ptr<GameTools::Fonts> fonts;
    std::unique_ptr<GameTools::GameTexts> texts;
    std::unique_ptr<Corvalid::GUIGameCursor> cursor;
};

} // namespace MenusTest
