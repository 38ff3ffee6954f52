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
        RegisterGameVariables();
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

    // The game's variables that the menus, the profiles and the aquarium read.
    void RegisterGameVariables()
    {
        using Type = VantorEngine::ConfigVariableType;
        using Flags = VantorEngine::ConfigVariableFlags;
        struct Variable {
            const char* name;
            Type type;
            const char* value;
        };
        const Variable table[] = {
            {"ui_custom_cursor", Type::Bool, "0"},
            {"c_bat_speed", Type::Float, "0.4"},
            {"r_graphics_auto_detected", Type::Bool, "1"},
            {"r_graphics_quality", Type::Int, "2"},
            {"r_geometry_detail", Type::Int, "1"},
            {"r_environment_detail", Type::Int, "1"},
            {"r_block_fragments", Type::Bool, "1"},
            {"r_chest_glow", Type::Bool, "1"},
            {"r_caustic", Type::Bool, "1"},
            {"r_shadows", Type::Bool, "1"},
            {"r_plankton", Type::Bool, "1"},
            {"r_particles", Type::Bool, "1"},
            {"r_fish", Type::Bool, "1"},
            {"i_aquarium_index", Type::Int, "0"},
            {"ss_aquarium_index", Type::Int, "4"},
            {"ss_exit_mode", Type::Int, "2"},
            {"ss_show_cursor", Type::Bool, "1"},
            {"ss_music_volume", Type::Float, "0.225"},
            {"g_update_video_mode", Type::Command, ""},
        };
        size_t slot = 0;
        for (const Variable& v : table) {
            const bool command = v.type == Type::Command;
            engine->config->Register(v.name, v.value, v.type, command ? Flags::None : Flags::Saved,
                                     command ? nullptr : &variableStorage[slot++]);
        }
        engine->config->SetCommandIdle("g_update_video_mode", true);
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
    void SaveScreen(const std::string& name) const { GUITest::SavePng("menus_" + name + ".png", frame, width, height); }

    // Storage of the registered variables, one aligned slot each.
    struct alignas(8) Slot {
        uint8_t bytes[8] = {};
    };
    Slot variableStorage[32];
    std::unique_ptr<GameTools::GameSounds> sounds;
    std::unique_ptr<GameTools::GUIHelper> helper;
    std::unique_ptr<GameTools::Fonts> fonts;
    std::unique_ptr<GameTools::GameTexts> texts;
    std::unique_ptr<Corvalid::GUIGameCursor> cursor;
};

} // namespace MenusTest
