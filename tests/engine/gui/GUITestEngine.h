#pragma once
// A whole engine in an 800 x 600 window (GUI space maps one unit to one
// pixel), its data in a temporary installation folder, and one program frame
// at a time: messages, input, the engine's update (the GUI manager's update
// and the scene's drawing), then the presented frame read back. Keys, text
// and mouse buttons go in through the platform's test seam; the pointer is
// put on a GUI position through the system cursor. Pictures of frames are
// left as PNG files in the build folder.
#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/GuiFontWriter.h"
#include "tools/contentkit/writers/TgaWriter.h"

#include "platform/audio/AudioDevice.h"
#include "platform/capture/FrameReadBack.h"
#include "platform/graphics/GraphicsDevice.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace GUITest {

struct Rgb {
    int r, g, b;
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline ::testing::AssertionResult Near(Rgb expected, Rgb actual, int tolerance = 10)
{
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << " but drew " << actual;
}

constexpr Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0},
    white{255, 255, 255};

// Keys by device code and mouse buttons by device number.
namespace DeviceKey {
constexpr int Backspace = 14, Left = 0xCB, Right = 0xCD, Insert = 0xD2, Delete = 0xD3, Home = 0xC7, End = 0xCF;
} // namespace DeviceKey
constexpr int leftButton = 0;

class GUIEngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        VantorEngine::EngineParams params;
        params.appName = "GUI Test";
        params.version = 100;
        params.baseFolder = temp.Path();
        params.saveConfigOnExit = false;
        params.configName = "gui";
        params.logEnabled = false;
        params.logCloseAfterWrite = false;
        params.logFolder = temp.Path();
        params.configFolder = temp.Path();
        params.packFolder = "Data";
        params.parentWindow = 0;
        params.iconId = 0;
        params.cursorId = 0;
        params.minimizeOnFocusLoss = false;
        params.forceDefaultVideoMode = true;
        params.defaultVideoMode = "800x600x32";
        params.forceDefaultFullscreen = true;
        params.defaultFullscreen = fullScreen;
        params.use3DSound = false;
        // Sounds are mixed for nobody: the widgets' sounds exist and queue.
        platform::AudioDeviceOptions audio;
        audio.backend = platform::AudioBackend::ReadBack;
        platform::AudioDevice::SetDefaultOptions(audio);
        // A busy X server, with many tests side by side, now and then refuses
        // an OpenGL context for longer than the platform's own retries: one
        // more start after a pause.
        for (int attempt = 0; attempt < 2 && !engine; ++attempt) {
            try {
                engine = std::make_unique<VantorEngine::Engine>(params);
            } catch (const VantorEngine::Error& error) {
                if (attempt == 1)
                    FAIL() << "the engine did not start: " << error.message;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        }
        gui = engine->guiManager;
        gui->camera->width = 800.0f;
        gui->camera->height = 600.0f;
        // Hidden, with the focus given through the seam: tests side by side on
        // one X server cannot take each other's focus and held keys.
        engine->window->handle->Hide();
        Pump();
        platform::TestSeam::InjectFocus(*engine->window->handle, true);
        Pump();
        // The caret shows while the default timer reads an even number of
        // 0.4-second periods: held at 0.
        engine->timeManager->defaultTimer->Reset(0.0f);
        engine->timeManager->defaultTimer->Pause(true);
    }
    void TearDown() override
    {
        if (engine) {
            platform::TestSeam::InjectFocus(*engine->window->handle, false);
            Pump();
        }
        engine.reset();
        platform::AudioDevice::SetDefaultOptions(platform::AudioDeviceOptions{});
    }

    static void Pump()
    {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }

    // One frame of the program: messages, input, the engine's frame, the
    // picture read back.
    void Frame()
    {
        Pump();
        engine->controls->Update();
        engine->renderSystem->backgroundColor = VantorEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        engine->Update();
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*engine->renderSystem->device, frame, width, height));
    }

    // Ends a frame that ran without the engine's update.
    void Next() { engine->controls->EndFrame(); }

    // The colour drawn at a GUI position (one unit is one pixel, y up).
    Rgb At(int x, int y) const
    {
        const uint8_t* pixel = frame.data() + (size_t(y) * width + size_t(x)) * 4;
        return {pixel[2], pixel[1], pixel[0]};
    }
    void SavePicture(const std::string& name) const
    {
        TestSupport::SavePng("gui_" + name + ".png", frame, width, height);
    }

    // The system cursor over a GUI position (client pixel row from the top:
    // 599 - y).
    void PointAt(float x, float y)
    {
        int sx = int(x), sy = 599 - int(y);
        engine->window->handle->ClientToScreen(sx, sy);
        platform::Cursor::SetScreenPosition(sx, sy);
    }
    // The left button goes down or up where the system pointer is, as the X
    // server reports it, at a time of the server's clock: a second after the
    // button's last change unless the test gives the time, so that clicks
    // are never taken for a double click, whatever the pace of the frames,
    // unless a test means them to be one.
    void Button(bool down) { Button(down, serverTime + 1000); }
    void Button(bool down, uint32_t serverMs)
    {
        serverTime = serverMs;
        platform::TestSeam::InjectMouseButton(*engine->window->handle, leftButton, down, serverMs);
    }
    void Key(int deviceCode)
    {
        platform::TestSeam::InjectKey(*engine->window->handle, deviceCode, true);
        platform::TestSeam::InjectKey(*engine->window->handle, deviceCode, false);
    }
    void Type(const std::string& utf8) { platform::TestSeam::InjectText(*engine->window->handle, utf8); }

    // A descriptor with no texture: the windows' vertex colours, blended by
    // their alpha when asked.
    std::unique_ptr<VantorEngine::ShaderDescriptor> Plain(bool blended = false)
    {
        auto descriptor = std::make_unique<VantorEngine::ShaderDescriptor>();
        descriptor->SetDefault(engine->log, engine->memoryManager, engine->fileManager, engine->timeManager,
                               blended ? 1 : 0);
        if (blended) {
            descriptor->sourceBlend = 4;
            descriptor->destinationBlend = 5;
        }
        return descriptor;
    }
    // One texture stage over a picture installed under data\textures.
    std::unique_ptr<VantorEngine::ShaderDescriptor> Textured(const std::string& name,
                                                             const ContentKit::Picture& picture, uint32_t type = 0,
                                                             uint32_t columns = 1, uint32_t rows = 1,
                                                             uint32_t frames = 1)
    {
        ContentKit::TgaOptions options;
        options.bits = picture.channels == 4 ? 32 : 24;
        temp.Write("data/textures/" + name, ContentKit::WriteTga(picture, options));
        auto descriptor = std::make_unique<VantorEngine::ShaderDescriptor>();
        engine->shaderManager->MakeDescriptor(*descriptor, type, columns, rows, frames, 0.0f, name,
                                              picture.channels == 4 ? "32bit" : "", true);
        return descriptor;
    }

    // Set before SetUp runs: the engine starts full screen instead.
    bool fullScreen = false;
    // The server's time of the button's last change.
    uint32_t serverTime = 1000000;
    TestSupport::TempFolder temp;
    std::unique_ptr<VantorEngine::Engine> engine;
    VantorEngine::GUIManager* gui = nullptr;
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
};

} // namespace GUITest
