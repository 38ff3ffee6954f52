/*
 * Draws textured rectangles on a test device and reads pixels back to check how textures are
 * sampled, combined, uploaded and brought back after a loss. The fixture binds a texture of one
 * red and one green texel to stage 0; the tests change device settings, draw with Rect and compare
 * colours through Quarters or Pixel. The rectangles are drawn in white, so the texture's own
 * colours show, with texture coordinates from 0 to 1 where none are passed. Settings stay in force
 * from one draw to the next, so the order of calls within a test matters.
 */
#include "tests/platform/graphics/GraphicsTestDevice.h"

#include <thread>

using namespace platform;
using namespace GraphicsTest;

namespace {

// Texels as red, green, blue, alpha bytes.
std::vector<uint8_t> Texels(std::initializer_list<uint32_t> rgba)
{
    // The highest byte of each number comes first in memory whatever the machine's byte order,
    // because it is shifted out: 0x0000FF40 becomes 0, 0, 255, 64, a blue texel with alpha 64.
    std::vector<uint8_t> bytes;
    for (uint32_t texel : rgba)
        bytes.insert(bytes.end(), {uint8_t(texel >> 24), uint8_t(texel >> 16), uint8_t(texel >> 8), uint8_t(texel)});
    return bytes;
}

class DeviceTextureTest : public GraphicsDeviceFixture {
protected:
    void SetUp() override
    {
        // GoogleTest calls just the overriding SetUp, so the base's has to be called here, ahead
        // of the first use of the device below.
        GraphicsDeviceFixture::SetUp();
        // Red on the left texel, green on the right.
        redGreen = std::make_unique<DeviceTexture>(2, 1, 1, false);
        const auto texels = Texels({0xFF0000FF, 0x00FF00FF});
        redGreen->SetLevel(0, texels.data(), 4);
        device->SetTexture(0, redGreen.get());
        // Point filtering keeps each sample to one texel. With linear filtering the quarters would
        // show mixes of red and green and the exact comparisons below would fail.
        device->SetTextureFilter(0, TextureFilter::Point, TextureFilter::Point, TextureFilter::None);
    }

    // The colour of each quarter of the frame's middle row, left to right.
    std::vector<Rgb> Quarters()
    {
        ReadBack();
        std::vector<Rgb> quarters;
        // Samples the centre of each quarter, at 1/8, 3/8, 5/8 and 7/8 of the width, well away
        // from the edges where the colour changes. With u running from 0 to 1 across the frame,
        // those fractions are also the u values sampled.
        for (uint32_t q = 0; q < 4; ++q)
            quarters.push_back(At(q * Width / 4 + Width / 8, Height / 2));
        return quarters;
    }

    std::unique_ptr<DeviceTexture> redGreen;
};

const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};

void ExpectQuarters(const std::vector<Rgb>& actual, const std::vector<Rgb>& expected)
{
    // Guards the indexing below. A failed ASSERT in a helper leaves just the helper; the test that
    // called it goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(Near(actual[i], expected[i])) << "quarter " << i << ": " << actual[i];
}

TEST_F(DeviceTextureTest, WrapRepeatsAndClampStretchesTheEdge)
{
    // With u from 0 to 2 the quarter centres sample u = 0.25, 0.75, 1.25 and 1.75. Wrapping turns
    // the last two into 0.25 and 0.75, red and green again; clamping holds both at the green edge.
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, 2, 1));
    ExpectQuarters(Quarters(), {red, green, red, green});
    device->SetTextureAddressU(0, TextureAddress::Clamp);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, 2, 1));
    ExpectQuarters(Quarters(), {red, green, green, green});
}

TEST_F(DeviceTextureTest, EachStageSamplesOnePictureWithItsOwnSettings)
{
    // The same texture on both stages, added: clamped on the first stage and
    // repeated on the second. Where u runs past 1 the first stage stretches
    // the green edge and the second starts over with red.
    device->SetTextureAddressU(0, TextureAddress::Clamp);
    device->SetTexture(1, redGreen.get());
    device->SetTextureFilter(1, TextureFilter::Point, TextureFilter::Point, TextureFilter::None);
    device->SetTextureAddressU(1, TextureAddress::Wrap);
    device->SetStageColor(1, StageOperation::Add, StageArgument::Texture, StageArgument::Current);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, 2, 1));
    const Rgb yellow{255, 255, 0};
    // In the third quarter u is 1.25: the first stage is clamped to green, the second wraps to
    // red, and their sum is yellow. In the other quarters both stages sample the same colour, and
    // adding it to itself stops at 255.
    ExpectQuarters(Quarters(), {red, green, yellow, green});
    // The first stage alone keeps its own clamping.
    device->SetStageColor(1, StageOperation::Disable, StageArgument::Texture, StageArgument::Current);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, 2, 1));
    ExpectQuarters(Quarters(), {red, green, green, green});
}

TEST_F(DeviceTextureTest, TheTextureMatrixScalesAndOffsetsCoordinates)
{
    // Identity with scale u in element 0 and the u offset in element 8.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1};
    device->SetTransform(TransformKind::Texture, matrix, 0);
    // Without the transform flag the matrix is not used.
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    ExpectQuarters(Quarters(), {red, red, green, green});
    device->SetTextureTransformEnabled(0, true);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    // The offset turns the sampled u values 0.125, 0.375, 0.625 and 0.875 into 0.625, 0.875, 1.125
    // and 1.375. The first two fall on the green texel, and the last two wrap round to the red
    // one.
    ExpectQuarters(Quarters(), {green, green, red, red});
    // Scale 2 without an offset gives u = 0.25, 0.75, 1.25 and 1.75, the same pattern as drawing
    // with u up to 2.
    matrix[0] = 2.0f;
    matrix[8] = 0.0f;
    device->SetTransform(TransformKind::Texture, matrix, 0);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    ExpectQuarters(Quarters(), {red, green, red, green});
}

TEST_F(DeviceTextureTest, RowZeroLiesAtTheBottomAndRgbTexelsAreOpaque)
{
    DeviceTexture rows(1, 2, 1, false);
    const uint8_t texels[6] = {0, 0, 255, 255, 255, 0}; // blue row 0, yellow row 1
    ASSERT_TRUE(rows.SetLevel(0, texels, 3));
    // This texture was made with a single level, so level 1 is refused. So are two bytes per pixel
    // in the next call; neither call may disturb the texels set above, which are drawn below.
    EXPECT_FALSE(rows.SetLevel(1, texels, 3));
    EXPECT_FALSE(rows.SetLevel(0, texels, 2));
    device->SetTexture(0, &rows);
    // Blending by source alpha shows up a wrong alpha: texels without an alpha byte must count as
    // fully opaque, or the frame behind would mix into the colours.
    device->SetAlphaBlend(true);
    device->SetBlend(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    // Pixel rows are counted from the top, so Height - 10 lies near the bottom edge, where row 0
    // (blue) belongs.
    EXPECT_TRUE(Near(Pixel(Width / 2, Height - 10), blue)) << At(Width / 2, Height - 10);
    EXPECT_TRUE(Near(At(Width / 2, 10), {255, 255, 0})) << At(Width / 2, 10);
}

TEST_F(DeviceTextureTest, TwoStagesCombineTheirTextures)
{
    DeviceTexture second(1, 1, 1, true);
    // Expected colours are worked out per channel on a scale of 255. Modulate: 255 * 128 / 255 =
    // 128. Blend by texture alpha: alpha 0x40 is 64, about a quarter, so blue gives 64 and red
    // keeps 255 - 64 = 191.
    struct Case {
        const char* name;
        uint32_t first, secondTexel;
        StageOperation op;
        Rgb expected;
    } cases[] = {
        {"modulate", 0xFF80FFFF, 0x80FFFFFF, StageOperation::Modulate, {128, 128, 255}},
        {"add", 0x800000FF, 0x000080FF, StageOperation::Add, {128, 0, 128}},
        {"select texture", 0xFF0000FF, 0x00FF00FF, StageOperation::SelectArg1, {0, 255, 0}},
        {"select current", 0xFF0000FF, 0x00FF00FF, StageOperation::SelectArg2, {255, 0, 0}},
        {"blend by texture alpha", 0xFF0000FF, 0x0000FF40, StageOperation::BlendTextureAlpha, {191, 0, 64}},
        {"disabled", 0xFF0000FF, 0x00FF00FF, StageOperation::Disable, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and still bound to stage 0 when it is destroyed at the end of
        // the round; the next round binds its own before it draws.
        DeviceTexture first(1, 1, 1, true);
        const auto firstTexels = Texels({c.first});
        const auto secondTexels = Texels({c.secondTexel});
        first.SetLevel(0, firstTexels.data(), 4);
        second.SetLevel(0, secondTexels.data(), 4);
        device->SetTexture(0, &first);
        device->SetTexture(1, &second);
        // The texture is the first argument and the result of stage 0 the second, which is why
        // SelectArg1 shows the second texture and SelectArg2 the first.
        device->SetStageColor(1, c.op, StageArgument::Texture, StageArgument::Current);
        device->SetStageAlpha(1, StageOperation::SelectArg2, StageArgument::Texture, StageArgument::Current);
        // Clears away the previous case's picture, so that a draw that does nothing cannot pass on
        // old pixels.
        ClearTo(0xFF000000);
        ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
        EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), c.expected)) << At(Width / 2, Height / 2);
    }
}

TEST_F(DeviceTextureTest, MipLevelsAreSampledWhenMinified)
{
    // 8 x 8: level 0 red, level 1 green, the rest blue.
    DeviceTexture mipmapped(8, 8, 4, false);
    // The full chain for 8 x 8 has the sizes 8, 4, 2 and 1. The loop below fills them with 64, 16,
    // 4 and 1 texels.
    EXPECT_EQ(4u, mipmapped.LevelCount());
    const uint32_t colours[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x0000FFFF};
    for (uint32_t level = 0; level < 4; ++level) {
        const uint32_t count = mipmapped.LevelWidth(level) * mipmapped.LevelHeight(level);
        std::vector<uint8_t> texels;
        for (uint32_t i = 0; i < count; ++i) {
            const auto one = Texels({colours[level]});
            texels.insert(texels.end(), one.begin(), one.end());
        }
        ASSERT_TRUE(mipmapped.SetLevel(level, texels.data(), 4));
    }
    device->SetTexture(0, &mipmapped);
    // Two texels per pixel in both directions: level 1.
    const float u = 2.0f * Width / 8, v = 2.0f * Height / 8;
    // Without a mip filter sampling stays on level 0 however small the texture is drawn, hence
    // red.
    device->SetTextureFilter(0, TextureFilter::Point, TextureFilter::Point, TextureFilter::None);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, u, v));
    EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), red));
    // Two texels per pixel give level log2(2) = 1. The point mip filter takes that level alone, so
    // the green is not mixed with the red or blue of its neighbours.
    device->SetTextureFilter(0, TextureFilter::Linear, TextureFilter::Linear, TextureFilter::Point);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, u, v));
    EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), green)) << At(Width / 2, Height / 2);
    // A full chain is the most a texture keeps.
    EXPECT_EQ(4u, DeviceTexture(8, 2, 10, false).LevelCount());
}

TEST_F(DeviceTextureTest, AnotherThreadPreparesAndDeletesTextures)
{
    // Shared by the test and both threads without a lock. Each thread is joined before the pointer
    // is used again, and that keeps the accesses in order.
    std::unique_ptr<DeviceTexture> made;
    std::thread loader([&made] {
        made = std::make_unique<DeviceTexture>(1, 1, 1, false);
        const uint8_t blueTexel[3] = {0, 0, 255};
        // The texel array ends with the thread's function, long before the draw, so the texture
        // has to take its own copy here. The upload waits for the drawing thread.
        made->SetLevel(0, blueTexel, 3);
    });
    loader.join();
    device->SetTexture(0, made.get());
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), blue));
    // Deleted elsewhere after its upload: the stage forgets it, the device
    // deletes its OpenGL name at the next scene.
    std::thread unloader([&made] { made.reset(); });
    unloader.join();
    ASSERT_EQ(GraphicsResult::Ok, device->BeginFrame());
    ClearTo(0xFF000000);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    // With no texture left on the stage, the rectangle shows its plain white vertex colour over
    // the black clear.
    EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), {255, 255, 255}));
}

TEST_F(DeviceTextureTest, LostSurfacesRefuseTheFrameUntilRestored)
{
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    // From here until a successful RecoverAfterLoss, the frame calls, Clear and drawing all answer
    // SurfaceLost.
    device->LoseFrameForTests();
    const uint32_t clearAll = ClearColor | ClearDepth;
    EXPECT_EQ(GraphicsResult::SurfaceLost, device->BeginFrame());
    EXPECT_EQ(GraphicsResult::SurfaceLost, device->Clear(clearAll, 0xFF000000, 1, 0));
    EXPECT_EQ(GraphicsResult::SurfaceLost, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    EXPECT_EQ(GraphicsResult::SurfaceLost, device->EndFrame());
    EXPECT_EQ(GraphicsResult::SurfaceLost, device->Present(false));
    // A restore that finds another display mode fails and leaves them lost.
    device->SetRecoverResultForTests(GraphicsResult::WrongMode);
    EXPECT_EQ(GraphicsResult::WrongMode, device->RecoverAfterLoss());
    EXPECT_EQ(GraphicsResult::SurfaceLost, device->BeginFrame());
    device->SetRecoverResultForTests(GraphicsResult::Ok);
    EXPECT_EQ(GraphicsResult::Ok, device->RecoverAfterLoss());
    // Restored: the texture is uploaded again and drawing goes on.
    EXPECT_EQ(GraphicsResult::Ok, device->BeginFrame());
    ClearTo(0xFF000000);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    // The bytes given to SetLevel in SetUp are gone by now and this texture has no level source,
    // so the second upload relies on the copy it kept.
    ExpectQuarters(Quarters(), {red, red, green, green});
    EXPECT_EQ(GraphicsResult::Ok, device->EndFrame());
    EXPECT_EQ(GraphicsResult::Ok, device->Present(false));
}

TEST_F(DeviceTextureTest, AFailedCooperativeTestLosesTheSurfaces)
{
    EXPECT_EQ(GraphicsResult::Ok, device->CheckDisplayAccess());
    device->SetDisplayAccessResultForTests(GraphicsResult::ExclusiveModeAlreadySet);
    // The failed check returns its own code, while BeginFrame afterwards reports the general
    // SurfaceLost.
    EXPECT_EQ(GraphicsResult::ExclusiveModeAlreadySet, device->CheckDisplayAccess());
    EXPECT_EQ(GraphicsResult::SurfaceLost, device->BeginFrame());
    device->SetDisplayAccessResultForTests(GraphicsResult::Ok);
    EXPECT_EQ(GraphicsResult::Ok, device->CheckDisplayAccess());
    EXPECT_EQ(GraphicsResult::Ok, device->RecoverAfterLoss());
    EXPECT_EQ(GraphicsResult::Ok, device->BeginFrame());
}

TEST_F(DeviceTextureTest, RepeatedDrawsSendNoFurtherStateCalls)
{
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    // Counted after a first draw, which may still have settings to send; the second, identical
    // draw must add none.
    const uint64_t afterFirst = device->StateCallCount();
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    EXPECT_EQ(afterFirst, device->StateCallCount());
    device->SetDepthTest(true);
    // The change is counted as soon as it is set, with no draw in between.
    EXPECT_EQ(afterFirst + 1, device->StateCallCount());
}

} // namespace

// A texture whose owner keeps the pixels holds no copy after its upload; the
// upload after a loss reads them from the owner and shows the same picture.
TEST_F(DeviceTextureTest, ALevelSourceGivesThePixelsAgainAfterALoss)
{
    DeviceTexture kept(2, 1, 1, false);
    const std::vector<uint8_t> blueGreen = {0, 0, 255, 0, 255, 0};
    ASSERT_TRUE(kept.SetLevel(0, blueGreen.data(), 3));
    int reads = 0;
    // The source captures the counter and the pixels by reference, so both must outlive its use.
    // It also has to report the pixel size through bytesPerPixel, 3 here for texels without alpha.
    kept.SetLevelSource([&](uint32_t level, uint32_t& bytesPerPixel) -> const uint8_t* {
        ++reads;
        bytesPerPixel = 3;
        return level == 0 ? blueGreen.data() : nullptr;
    });
    device->SetTexture(0, &kept);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    ExpectQuarters(Quarters(), {blue, blue, green, green});
    EXPECT_EQ(0, reads) << "the first upload uses the copy made by SetLevel";

    device->LoseFrameForTests();
    EXPECT_EQ(GraphicsResult::SurfaceLost, device->BeginFrame());
    ASSERT_EQ(GraphicsResult::Ok, device->RecoverAfterLoss());
    ASSERT_EQ(GraphicsResult::Ok, device->BeginFrame());
    ClearTo(0xFF000000);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    ExpectQuarters(Quarters(), {blue, blue, green, green});
    EXPECT_EQ(1, reads) << "the upload after the loss reads the owner's pixels";
    EXPECT_EQ(GraphicsResult::Ok, device->EndFrame());

    // A source that no longer has a level uploads it black, never stale or
    // unread memory.
    kept.SetLevelSource([](uint32_t, uint32_t&) -> const uint8_t* { return nullptr; });
    // The texture is already uploaded, so without this mark the next draw would show the old blue
    // and green and never ask the new source.
    kept.MarkForUpload();
    ASSERT_EQ(GraphicsResult::Ok, device->BeginFrame());
    // Cleared to white, so that black quarters can come just from the texture.
    ClearTo(0xFFFFFFFF);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF));
    const Rgb black{0, 0, 0};
    ExpectQuarters(Quarters(), {black, black, black, black});
    EXPECT_EQ(GraphicsResult::Ok, device->EndFrame());
    // Unbinds the texture before it goes out of scope at the end of the test.
    device->SetTexture(0, nullptr);
}
