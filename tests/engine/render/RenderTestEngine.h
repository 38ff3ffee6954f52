#pragma once
// The services a render system needs, made for one test: a log that keeps its
// messages in memory, a memory manager, a configuration and an engine window.
// The render system itself is made by the test, after it has set the
// configuration and the platform seams as it needs.
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/Window.h"
#include "engine/render/DisplayDriver.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/VertexBuffer.h"

#include "platform/capture/FrameReadBack.h"
#include "platform/graphics/GraphicsDriverList.h"
#include "tests/platform/graphics/GraphicsTestDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace RenderTest {

using GraphicsTest::Near;
using GraphicsTest::Rgb;
using GraphicsTest::operator<<;

class RenderEngine {
public:
    explicit RenderEngine(const std::string& videoMode = "640x480x32", bool fullscreen = false,
                          const std::string& defaultVideoMode = "800x600x32")
    {
        log = std::make_unique<VantorEngine::Log>("", "render-test", "Render Test", false, false);
        memoryManager = std::make_unique<VantorEngine::MemoryManager>(log.get());
        config = std::make_unique<VantorEngine::Config>(defaultVideoMode, "render-test", log.get(), memoryManager.get(),
                                                        nullptr, "", false, false, false);
        config->engineVariables.v_mode = videoMode;
        config->engineVariables.v_fullscreen = fullscreen;
        int32_t width = 0, height = 0;
        VantorEngine::ParseVideoMode(videoMode, &width, &height, nullptr);
        window = std::make_unique<VantorEngine::Window>(memoryManager.get(), config.get(), log.get(), "Render Test", 0,
                                                        0, 0, false, width, height, fullscreen);
    }
    ~RenderEngine()
    {
        renderSystem.reset();
        window.reset();
    }

    VantorEngine::RenderSystem_D3D7& Start()
    {
        renderSystem = std::make_unique<VantorEngine::RenderSystem_D3D7>(config.get(), log.get(), memoryManager.get(),
                                                                         window.get());
        return *renderSystem;
    }

    VantorEngine::EngineVariables& Variables() { return config->engineVariables; }
    const VantorEngine::DeviceMode& Mode() const { return *renderSystem->CurrentDevice()->currentMode; }

    // Every text logged so far, in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& message : log->FrameMessagesCopy())
            texts.push_back(message.text);
        return texts;
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : Messages())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    int CountLogged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : Messages())
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }

    // Reads the back buffer (the frame just presented).
    void ReadBack()
    {
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*renderSystem->device, frame, width, height));
    }
    // The pixel at x, y from the top-left of the last read-back.
    Rgb At(uint32_t x, uint32_t y) const
    {
        const size_t at = (size_t(height - 1 - y) * width + x) * 4;
        return {frame[at + 2], frame[at + 1], frame[at + 0]};
    }
    Rgb Pixel(uint32_t x, uint32_t y)
    {
        ReadBack();
        return At(x, y);
    }

    std::unique_ptr<VantorEngine::Log> log;
    std::unique_ptr<VantorEngine::MemoryManager> memoryManager;
    std::unique_ptr<VantorEngine::Config> config;
    std::unique_ptr<VantorEngine::Window> window;
    std::unique_ptr<VantorEngine::RenderSystem_D3D7> renderSystem;
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
};

// Restores the platform's seams at the end of a test.
struct SeamGuard {
    ~SeamGuard()
    {
        platform::GraphicsDriverList::SetDesktopSizeForTests(0, 0);
        platform::GraphicsDriverList::SetListHardwareDeviceForTests(false);
        platform::GraphicsDevice::SetHardwareCreationFailsForTests(false);
    }
};

// One vertex of format 1 (36 bytes).
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t argb;
    float u, v;
};
static_assert(sizeof(Vertex) == 36, "format-1 vertex");

// Fills a format-1 buffer and an index buffer of the render system.
struct Mesh {
    Mesh(VantorEngine::RenderSystem& renderSystem, const std::vector<Vertex>& vertices,
         const std::vector<uint32_t>& indices)
        : vertexBuffer(renderSystem.CreateVertexBuffer(1, int32_t(vertices.size()), false)),
          indexBuffer(renderSystem.CreateIndexBuffer(uint32_t(indices.size()), false))
    {
        std::memcpy(vertexBuffer->Lock(0, int32_t(vertices.size())), vertices.data(), vertices.size() * sizeof(Vertex));
        vertexBuffer->Unlock();
        indexBuffer->SetIndices(uint32_t(indices.size()), indices.data());
    }
    void Draw(VantorEngine::RenderSystem& renderSystem)
    {
        renderSystem.DrawIndexedPrimitive(false, indexBuffer.get(), vertexBuffer.get(), indexBuffer->indexCount / 3);
    }
    std::unique_ptr<VantorEngine::VertexBuffer> vertexBuffer;
    std::unique_ptr<VantorEngine::IndexBuffer> indexBuffer;
};

// A quad in the plane z = depth from (x0, y0) to (x1, y1), facing +z, its
// vertices running counter-clockwise seen from +z.
inline Mesh Quad(VantorEngine::RenderSystem& renderSystem, float x0, float y0, float x1, float y1, float depth,
                 uint32_t argb)
{
    return Mesh(renderSystem,
                {{x0, y0, depth, 0, 0, 1, argb, 0, 0},
                 {x1, y0, depth, 0, 0, 1, argb, 1, 0},
                 {x1, y1, depth, 0, 0, 1, argb, 1, 1},
                 {x0, y1, depth, 0, 0, 1, argb, 0, 1}},
                {0, 1, 2, 0, 2, 3});
}

} // namespace RenderTest
