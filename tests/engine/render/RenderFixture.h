#pragma once
// A render device in a hidden window (under the tests' X server), with the
// shader manager and its texture manager, and a way to draw one textured
// quad and read the frame back.
#include "engine/core/Config.h"
#include "engine/core/TimeManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/render/VertexBuffer.h"
#include "platform/capture/FrameReadBack.h"
#include "tests/engine/render/ImageFixture.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/TgaWriter.h"

#include <cstring>
#include <memory>

namespace RenderTestSupport {

struct Rgb {
    int r, g, b;
};

class RenderFixture : public ImageFixture {
protected:
    RenderFixture()
    {
        config = std::make_unique<VantorEngine::Config>("640x480x32", "render", &log, &memory, &files,
                                                        temp.Path() + "/user", true, true, false);
        renderSystem = std::make_unique<VantorEngine::RenderSystem_D3D7>(config.get(), &log, &memory, nullptr);
        shaders = std::make_unique<VantorEngine::ShaderManager>(&log, &memory, &files, &time, config.get(),
                                                                renderSystem.get());
        textures = shaders->GetTextureManager();
    }
    ~RenderFixture() override
    {
        shaders.reset();
        renderSystem.reset();
    }

    // A TGA picture under data\textures\.
    void InstallTexture(const std::string& name, const ContentKit::Picture& picture, uint32_t bits = 24)
    {
        ContentKit::TgaOptions options;
        options.bits = bits;
        Install("data\\textures\\" + name, ContentKit::WriteTga(picture, options));
    }

    // A picture of four quadrants: bottom-left, bottom-right, top-left, top-right.
    static ContentKit::Picture Quadrants(uint32_t size, ContentKit::Rgba bottomLeft, ContentKit::Rgba bottomRight,
                                         ContentKit::Rgba topLeft, ContentKit::Rgba topRight, uint32_t channels = 3)
    {
        ContentKit::Picture picture(size, size, channels);
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x)
                picture.Set(x, y,
                            y < size / 2 ? (x < size / 2 ? bottomLeft : bottomRight)
                                         : (x < size / 2 ? topLeft : topRight));
        return picture;
    }

    void BeginFrame()
    {
        renderSystem->backgroundColor = VantorEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        VantorEngine::Matrix4 identity;
        identity.SetIdentity();
        renderSystem->SetProjectionMatrix(identity);
        renderSystem->SetViewMatrix(identity);
        renderSystem->SetWorldMatrix(identity);
        renderSystem->BeginScene();
    }

    // A quad over the whole viewport, texture coordinates (0, 0) at the
    // bottom-left corner and (uMax, vMax) at the top-right one, drawn with the
    // registered descriptor.
    void DrawQuad(uint32_t descriptorIndex, float uMax = 1.0f, float vMax = 1.0f)
    {
        shaders->Apply(descriptorIndex);
        std::unique_ptr<VantorEngine::VertexBuffer> vertices(renderSystem->CreateVertexBuffer(0, 4, false));
        // The view turns z round, so the quad lies at depth 0.5 in front.
        const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, uMax, 0}, {1, 1, uMax, vMax}, {-1, 1, 0, vMax}};
        auto* out = static_cast<float*>(vertices->Lock(0, 4));
        for (const auto& c : corners) {
            const float vertex[8] = {c[0], c[1], -0.5f, 0, 0, 1, c[2], c[3]};
            std::memcpy(out, vertex, sizeof vertex);
            out += 8;
        }
        vertices->Unlock();
        std::unique_ptr<VantorEngine::IndexBuffer> indices(renderSystem->CreateIndexBuffer(6, false));
        const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        indices->SetIndices(6, quad);
        renderSystem->DrawIndexedPrimitive(false, indices.get(), vertices.get(), 2);
    }

    void EndFrame()
    {
        renderSystem->EndScene();
        renderSystem->SwapBuffers();
        uint32_t width = 0, height = 0;
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*renderSystem->device, frame, width, height));
        frameWidth = width;
        frameHeight = height;
    }

    // The frame's colour at a fraction of its width and height from the
    // bottom-left corner.
    Rgb At(float fx, float fy) const
    {
        const uint32_t x = static_cast<uint32_t>(fx * frameWidth);
        const uint32_t y = static_cast<uint32_t>(fy * frameHeight);
        const uint8_t* pixel = frame.data() + (size_t(y) * frameWidth + x) * 4;
        return {pixel[2], pixel[1], pixel[0]};
    }

    VantorEngine::TimeManager time;
    std::unique_ptr<VantorEngine::Config> config;
    std::unique_ptr<VantorEngine::RenderSystem_D3D7> renderSystem;
    std::unique_ptr<VantorEngine::ShaderManager> shaders;
    VantorEngine::TextureManager* textures = nullptr;
    std::vector<uint8_t> frame;
    uint32_t frameWidth = 0;
    uint32_t frameHeight = 0;
};

// Colours compared within a tolerance (filtering and JPEG coding).
inline ::testing::AssertionResult Near(Rgb expected, Rgb actual, int tolerance = 8)
{
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ") but drew (" << actual.r << ", " << actual.g << ", " << actual.b << ")";
}

} // namespace RenderTestSupport
