/*
 * Checks vertex buffers by comparing their raw bytes with hand-worked values: colour packing,
 * storage size, lock ranges and conversion between formats. The first tests build buffers directly
 * with null pointers, while the later ones go through a started engine's render system. Format 1
 * takes 36 bytes a vertex, with a packed colour between the normal and the texture coordinates;
 * format 0 takes 32 and has no colour.
 */
#include "engine/render/VertexBuffer_D3D7.h"

#include "tests/engine/render/RenderTestEngine.h"

#include <gtest/gtest.h>

using namespace VantorEngine;

namespace {

// Valid only for format 1, as the 36-byte stride is fixed here. Copying the bytes out avoids
// reading a byte array through a uint32_t pointer.
uint32_t ColorWord(const VertexBuffer& buffer, int32_t vertex)
{
    uint32_t word;
    std::memcpy(&word, buffer.vertices.data() + size_t(vertex) * 36 + VertexBuffer::ColorOffset, 4);
    return word;
}

TEST(VertexBuffer, ColoursPackInTheDeviceLayout)
{
    VertexBuffer_D3D7 buffer(3, 1, nullptr, nullptr, false, nullptr);
    // Alpha is the top byte, then red, green and blue. 0.5 * 255 = 127.5 gives 0x80, 0.25 * 255 =
    // 63.75 gives 0x40, and 1.5 is clamped to 0xFF.
    buffer.SetColor(Color(0.5f, 0.25f, 1.0f, 1.5f));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(0xFF8040FFu, ColorWord(buffer, i));
    // Reading back divides the stored bytes by 255, so 0.5 returns as 128/255 and the clamped 1.5
    // as 1.
    const Color back = buffer.GetColor();
    EXPECT_FLOAT_EQ(128.0f / 255.0f, back.x);
    EXPECT_FLOAT_EQ(64.0f / 255.0f, back.y);
    EXPECT_FLOAT_EQ(1.0f, back.z);
    EXPECT_FLOAT_EQ(1.0f, back.w);

    struct Case {
        float channel;
        uint32_t packed;
    } cases[] = {{-0.2f, 0}, {0.0f, 0}, {0.5f, 128}, {0.999f, 255}, {1.0f, 255}, {7.0f, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(c.packed << 16, buffer.PackColor(Color(c.channel, 0, 0, 0))) << c.channel;
}

TEST(VertexBuffer, TheBaseLayoutPutsRedLowest)
{
    VertexBuffer plain(1, 1, nullptr, nullptr, false);
    EXPECT_EQ(0xFFFF4080u, plain.PackColor(Color(0.5f, 0.25f, 1.0f, 1.0f)));
    // From the lowest byte up: red 0x00, green 0x40, blue 0xFF, alpha 0x80.
    const Color back = plain.UnpackColor(0x80FF4000u);
    EXPECT_FLOAT_EQ(0.0f, back.x);
    EXPECT_FLOAT_EQ(64.0f / 255.0f, back.y);
    EXPECT_FLOAT_EQ(1.0f, back.z);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, back.w);
}

TEST(VertexBuffer, FormatZeroHasNoColourAndReadsWhite)
{
    VertexBuffer_D3D7 buffer(2, 0, nullptr, nullptr, false, nullptr);
    EXPECT_EQ(64u, buffer.vertices.size());
    buffer.SetColor(Color(0, 0, 0, 0));
    const Color white = buffer.GetColor();
    EXPECT_FLOAT_EQ(1.0f, white.x);
    EXPECT_FLOAT_EQ(1.0f, white.w);
    // Unknown formats get no storage, and locking them gives no address.
    VertexBuffer_D3D7 unknown(2, 7, nullptr, nullptr, false, nullptr);
    EXPECT_TRUE(unknown.vertices.empty());
    EXPECT_EQ(nullptr, unknown.Lock(0, 2));
}

TEST(VertexBuffer, LockPointsAtTheFirstVertexAsked)
{
    VertexBuffer_D3D7 buffer(4, 1, nullptr, nullptr, true, nullptr);
    // Two vertices of 36 bytes lie before vertex 2, hence 72.
    EXPECT_EQ(buffer.vertices.data() + 72, buffer.Lock(2, 2));
    EXPECT_TRUE(buffer.locked);
    EXPECT_EQ(2, buffer.lockFirst);
    EXPECT_EQ(2, buffer.lockCount);
    buffer.Unlock();
    EXPECT_FALSE(buffer.locked);
}

class VertexBufferFactories : public ::testing::Test {
protected:
    void SetUp() override { renderSystem = &engine.Start(); }
    RenderTest::RenderEngine engine;
    RenderSystem_D3D7* renderSystem = nullptr;
};

TEST_F(VertexBufferFactories, NewColouredBuffersAreWhite)
{
    std::unique_ptr<VertexBuffer> buffer(renderSystem->CreateVertexBuffer(1, 4, false));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(0xFFFFFFFFu, ColorWord(*buffer, i));
}

TEST_F(VertexBufferFactories, ConvertingKeepsPositionsNormalsAndCoordinates)
{
    std::unique_ptr<VertexBuffer> coloured(renderSystem->CreateVertexBuffer(1, 2, true));
    const RenderTest::Vertex source[2] = {{1, 2, 3, 4, 5, 6, 0x11223344, 7, 8},
                                          {9, 10, 11, 12, 13, 14, 0x55667788, 15, 16}};
    std::memcpy(coloured->Lock(0, 2), source, sizeof(source));
    coloured->Unlock();

    std::unique_ptr<VertexBuffer> plain(renderSystem->ConvertVertexBuffer(0, coloured.get()));
    ASSERT_EQ(64u, plain->vertices.size());
    EXPECT_TRUE(plain->dynamic);
    float values[8];
    // Skips the first 32-byte vertex; the second one's coordinates follow its normal directly,
    // with the colour gone.
    std::memcpy(values, plain->vertices.data() + 32, 32);
    EXPECT_EQ((std::vector<float>{9, 10, 11, 12, 13, 14, 15, 16}), std::vector<float>(values, values + 8));

    // The source colours were lost in format 0, so converting back fills in white.
    std::unique_ptr<VertexBuffer> again(renderSystem->ConvertVertexBuffer(1, plain.get()));
    RenderTest::Vertex back[2];
    std::memcpy(back, again->vertices.data(), sizeof(back));
    EXPECT_EQ(0xFFFFFFFFu, back[0].argb);
    EXPECT_EQ(0xFFFFFFFFu, back[1].argb);
    EXPECT_EQ(7.0f, back[0].u);
    EXPECT_EQ(16.0f, back[1].v);
    EXPECT_EQ(11.0f, back[1].z);

    // Cloning the coloured source keeps its colours, unlike the round trip above.
    std::unique_ptr<VertexBuffer> clone(renderSystem->CloneVertexBuffer(coloured.get()));
    EXPECT_EQ(coloured->vertices, clone->vertices);
    EXPECT_EQ(1, clone->format);
}

} // namespace
