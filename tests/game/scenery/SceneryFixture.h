#pragma once
// A whole engine over a test folder that acts as the installation folder,
// with the game's console variables (the detail switches among them)
// registered as the application registers them. Tests write the data files
// they need below data\ (or the default scenery data set), run frames and
// read the picture back.
#include "engine/Engine.h"
#include "engine/EngineParams.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "platform/capture/FrameReadBack.h"
#include "tests/support/GameVariablesSetUp.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SceneryTest {

struct Rgb {
    int r, g, b;
};

class SceneryFixture : public ::testing::Test {
protected:
    SceneryFixture() { StartEngine(); }
    ~SceneryFixture() override { StopEngine(); }

    void StartEngine()
    {
        VantorEngine::EngineParams params{};
        params.appName = "Scenery Test";
        params.version = 100;
        params.baseFolder = temp.Path();
        params.saveConfigOnExit = false;
        params.configName = "scenery-test";
        params.logEnabled = false;
        params.logCloseAfterWrite = false;
        params.parentWindow = {};
        params.iconId = 0;
        params.cursorId = 0;
        params.minimizeOnFocusLoss = false;
        params.forceDefaultVideoMode = true;
        params.defaultVideoMode = "800x600x32";
        params.forceDefaultFullscreen = true;
        params.defaultFullscreen = false;
        params.use3DSound = false;
        engine = std::make_unique<VantorEngine::Engine>(params);
        TestSupport::RegisterGameVariables(variables, *engine->config);
    }

    void StopEngine() { engine.reset(); }

    void Set(const std::string& name, const std::string& value) { engine->config->SetValue(name, value); }

    // Writes a data file below the installation folder ("data/..." with slashes).
    void WriteData(const std::string& name, const std::string& bytes) { temp.Write(name, bytes); }

    // The messages logged since the last frame.
    bool Logged(const std::string& text) const
    {
        for (const auto& message : engine->log->FrameMessagesCopy())
            if (message.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    // One frame of the whole engine with a fixed frame time, read back.
    void Frame(float frameTime = 0.02f)
    {
        engine->timeManager->frameTime = frameTime;
        engine->UpdateSubsystems();
        engine->renderSystem->SwapBuffers();
        // The time manager measured the real frame; the test's frame time holds.
        engine->timeManager->frameTime = frameTime;
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*engine->renderSystem->device, frame, width, height));
    }

    // The pixel at x, y from the top-left of the last frame.
    Rgb At(uint32_t x, uint32_t y) const
    {
        const size_t at = (size_t(height - 1 - y) * width + x) * 4;
        return {frame[at + 2], frame[at + 1], frame[at + 0]};
    }

    // Mean colour of a rectangle of the last frame (top-left origin).
    Rgb Mean(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const
    {
        long r = 0, g = 0, b = 0, n = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return {int(r / n), int(g / n), int(b / n)};
    }

    void SavePicture(const std::string& name) const { TestSupport::SavePng(name + ".png", frame, width, height); }

    TestSupport::TempFolder temp;
    Corvalid::GameVariables variables;
    std::unique_ptr<VantorEngine::Engine> engine;
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
};

} // namespace SceneryTest
