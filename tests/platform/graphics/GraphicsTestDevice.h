#pragma once
// A small software device in a hidden window for the graphics tests, with
// helpers to build vertices and read pixels back.
#include "platform/capture/FrameReadBack.h"
#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsDriverList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace GraphicsTest {

struct Rgb {
    int r, g, b;
};

// A vertex of the 36-byte layout; the 32-byte one leaves the colour out.
struct Vertex {
    float x, y, z;
    float nx = 0, ny = 0, nz = -1;
    uint32_t argb = 0xFFFFFFFF;
    float u = 0, v = 0;
};

inline std::vector<uint8_t> Pack(const std::vector<Vertex>& vertices, platform::VertexLayout layout)
{
    std::vector<uint8_t> bytes;
    for (const Vertex& vertex : vertices) {
        const float head[6] = {vertex.x, vertex.y, vertex.z, vertex.nx, vertex.ny, vertex.nz};
        const float tail[2] = {vertex.u, vertex.v};
        const size_t at = bytes.size();
        bytes.resize(at + (layout == platform::VertexLayout::PositionNormalUv ? 32 : 36));
        uint8_t* out = bytes.data() + at;
        std::memcpy(out, head, 24);
        out += 24;
        if (layout == platform::VertexLayout::PositionNormalColorUv) {
            std::memcpy(out, &vertex.argb, 4);
            out += 4;
        }
        std::memcpy(out, tail, 8);
    }
    return bytes;
}

class GraphicsDeviceFixture : public ::testing::Test {
protected:
    static constexpr uint32_t Width = 160;
    static constexpr uint32_t Height = 120;

    void SetUp() override
    {
        const auto drivers = platform::GraphicsDriverList::Enumerate();
        ASSERT_FALSE(drivers.empty()) << "no OpenGL display";
        ASSERT_FALSE(drivers[0].devices.empty());
        const platform::GraphicsDeviceInfo info = drivers[0].devices.back();
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::GraphicsDevice::Create(info, {Width, Height, 32}, false, device));
        ASSERT_TRUE(device);
        ASSERT_EQ(platform::GraphicsResult::Ok, device->SetViewport(0, 0, Width, Height, 0.0f, 1.0f));
        // Identity transforms: positions are clip coordinates with depth in [0, 1].
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device->SetTransform(platform::TransformKind::World, identity);
        device->SetTransform(platform::TransformKind::View, identity);
        device->SetTransform(platform::TransformKind::Projection, identity);
        device->SetLighting(false);
        device->SetCullMode(platform::CullMode::None);
        device->SetDepthTest(false);
        ClearTo(0xFF000000);
    }

    void ClearTo(uint32_t argb)
    {
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  device->Clear(platform::ClearColor | platform::ClearDepth, argb, 1.0f, 0));
    }

    // Draws an axis-aligned rectangle in clip coordinates as two triangles,
    // with texture coordinates u0..u1 left to right and v0..v1 bottom to top.
    platform::GraphicsResult Rect(float left, float bottom, float right, float top, float z, uint32_t argb,
                                  float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1,
                                  platform::VertexLayout layout = platform::VertexLayout::PositionNormalColorUv)
    {
        std::vector<Vertex> vertices(4);
        vertices[0] = {left, bottom, z, 0, 0, -1, argb, u0, v0};
        vertices[1] = {left, top, z, 0, 0, -1, argb, u0, v1};
        vertices[2] = {right, top, z, 0, 0, -1, argb, u1, v1};
        vertices[3] = {right, bottom, z, 0, 0, -1, argb, u1, v0};
        const std::vector<uint8_t> bytes = Pack(vertices, layout);
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        return device->DrawIndexed(platform::PrimitiveType::TriangleList, layout, bytes.data(), 4, indices, 2, 6);
    }

    void ReadBack()
    {
        uint32_t width = 0, height = 0;
        ASSERT_EQ(platform::GraphicsResult::Ok, platform::FrameReadBack::Read(*device, frame, width, height));
        ASSERT_EQ(Width, width);
        ASSERT_EQ(Height, height);
    }

    // The pixel at x, y counted from the top-left corner of the last read-back.
    Rgb At(uint32_t x, uint32_t y) const
    {
        const size_t at = (size_t(Height - 1 - y) * Width + x) * 4;
        return {frame[at + 2], frame[at + 1], frame[at + 0]};
    }

    // Reads the frame and returns the pixel at x, y from the top-left.
    Rgb Pixel(uint32_t x, uint32_t y)
    {
        ReadBack();
        return At(x, y);
    }

    std::unique_ptr<platform::GraphicsDevice> device;
    std::vector<uint8_t> frame;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Colours compared channel by channel within a tolerance; a failure names the
// colour that was found.
inline ::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 3)
{
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess() << "found " << actual << " near " << expected;
    return ::testing::AssertionFailure() << "found " << actual << ", expected " << expected << " within " << tolerance;
}

// The largest difference of one channel between two read-backs of one size.
inline int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

} // namespace GraphicsTest
