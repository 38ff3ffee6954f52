// Shaders drawn: textured quads on the render device, read back pixel by pixel.
#include "engine/render/Shader.h"

#include "engine/render/Texture2D.h"

#include "tests/engine/render/RenderFixture.h"
#include "tests/support/PngPicture.h"
#include "tools/contentkit/pictures/Checkerboard.h"
#include "tools/contentkit/pictures/Gradient.h"
#include "tools/contentkit/writers/JpegWriter.h"

#include <gtest/gtest.h>

namespace {

using ContentKit::Picture;
using ContentKit::Rgba;
using RenderTestSupport::Near;
using RenderTestSupport::Rgb;
using VantorEngine::Shader;
using VantorEngine::ShaderDescriptor;
using VantorEngine::ShaderStage;

// The Rgba values paint source pictures and carry an alpha of 255, so a picture is opaque unless a
// test writes another alpha.
const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
// The Rgb values are what a test expects to read back from the frame, where alpha is not compared.
const Rgb redRgb{255, 0, 0}, greenRgb{0, 255, 0}, blueRgb{0, 0, 255}, whiteRgb{255, 255, 255}, blackRgb{0, 0, 0},
    yellowRgb{255, 255, 0};

// Fixture for drawing through registered descriptors. A test installs its pictures first,
// registers a descriptor, draws with the index it got, and then samples the finished frame with
// At, whose coordinates run from 0 to 1 with y = 0 at the bottom.
class ShaderTest : public RenderTestSupport::RenderFixture {
protected:
    // Left half red, right half blue.
    static Picture Halves(uint32_t size = 64)
    {
        // Three channels, so the picture has no alpha. The split falls at size / 2: with 64
        // columns, 0 to 31 are red and 32 to 63 are blue.
        Picture picture(size, size, 3);
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x)
                picture.Set(x, y, x < size / 2 ? red : blue);
        return picture;
    }
    // Fills a static descriptor and registers it. The returned index is what DrawQuad, Apply and
    // GetDescriptor take; pictures must be installed before this call, or the checkerboard is
    // drawn in their place.
    uint32_t Static(const std::string& texture, const std::string& opacity = "", bool clamp = false)
    {
        ShaderDescriptor descriptor;
        shaders->MakeStaticDescriptor(texture, opacity, descriptor, clamp);
        return shaders->Register(descriptor);
    }
    // Draws one full-screen quad on black.
    void DrawOnly(uint32_t descriptor, float uMax = 1.0f, float vMax = 1.0f)
    {
        // The quad's texture coordinates run from 0 to uMax and vMax, so a value above 1 goes past
        // the picture's edge and shows how the stage addresses it. The frame may be sampled only
        // after EndFrame.
        BeginFrame();
        DrawQuad(descriptor, uMax, vMax);
        EndFrame();
    }
    void ExpectQuadrants(Rgb bottomLeft, Rgb bottomRight, Rgb topLeft, Rgb topRight, int tolerance = 8)
    {
        // Each sample sits in the middle of its quarter, far from the borders at 0.5 where
        // filtering mixes neighbouring colours.
        EXPECT_TRUE(Near(bottomLeft, At(0.25f, 0.25f), tolerance));
        EXPECT_TRUE(Near(bottomRight, At(0.75f, 0.25f), tolerance));
        EXPECT_TRUE(Near(topLeft, At(0.25f, 0.75f), tolerance));
        EXPECT_TRUE(Near(topRight, At(0.75f, 0.75f), tolerance));
    }
};

TEST_F(ShaderTest, TgaTextureIsDrawnUprightWithItsBottomRowAtTheBottom)
{
    // Quadrants takes its colours in the order bottom left, bottom right, top left, top right.
    // Four different colours make a picture flipped or mirrored on either axis fail.
    InstallTexture("quad.tga", Quadrants(64, red, green, blue, white));
    DrawOnly(Static("quad.tga"));
    ExpectQuadrants(redRgb, greenRgb, blueRgb, whiteRgb);
}

// Also a file that lacks only its closing end marker: its every line is
// there, and it is drawn, not the checkerboard.
TEST_F(ShaderTest, JpegTextureIsDrawnUpright)
{
    const std::string whole = ContentKit::WriteJpeg(Quadrants(64, red, green, blue, white), 95);
    Install("data\\textures\\quad.jpg", whole);
    // The JPEG end marker is the two bytes FF D9, so cutting two bytes removes it and nothing of
    // the picture data.
    Install("data\\textures\\open.jpg", whole.substr(0, whole.size() - 2));
    for (const char* name : {"quad.jpg", "open.jpg"}) {
        SCOPED_TRACE(name);
        DrawOnly(Static(name));
        // JPEG is lossy even at quality 95, hence a tolerance of 24 in place of the default 8.
        ExpectQuadrants(redRgb, greenRgb, blueRgb, whiteRgb, 24);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ShaderTest, OpacityPictureMergedFromASecondPictureBlendsOverWhatIsDrawn)
{
    // A cell as large as the picture, with the same colour given twice, makes a plain
    // single-coloured texture.
    InstallTexture("green.tga", Picture(ContentKit::Checkerboard(32, 32, 3, 32, green, green)));
    InstallTexture("red.tga", Picture(ContentKit::Checkerboard(32, 32, 3, 32, red, red)));
    // Opaque on the left half, clear on the right; grey, so its value is the alpha.
    Picture mask(32, 32, 1);
    // Columns 0 to 15 are white and 16 to 31 black, so the merged alpha is 255 where u is below
    // 0.5 and 0 above it.
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            mask.Set(x, y, x < 16 ? white : Rgba{0, 0, 0, 255});
    InstallTexture("mask.tga", mask, 8);

    const uint32_t under = Static("green.tga");
    const uint32_t over = Static("red.tga", "mask.tga");
    EXPECT_TRUE(shaders->GetDescriptor(over)->flags & ShaderDescriptor::AlphaBlending);
    // The green quad has to come first, since blending mixes the red one with what is already in
    // the frame. At x = 0.2 alpha 255 replaces green with red; at x = 0.8 alpha 0 leaves the
    // green.
    BeginFrame();
    DrawQuad(under);
    DrawQuad(over);
    EndFrame();
    EXPECT_TRUE(Near(redRgb, At(0.2f, 0.5f)));
    EXPECT_TRUE(Near(greenRgb, At(0.8f, 0.5f)));
}

TEST_F(ShaderTest, ThirtyTwoBitRuleBlendsTheTexturesOwnAlpha)
{
    Picture picture(32, 32, 4);
    // The colour is white everywhere and only the alpha differs, so a dark right half can come
    // from blending alone.
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            picture.Set(x, y, x < 16 ? white : Rgba{255, 255, 255, 0});
    InstallTexture("cut.tga", picture, 32);
    ShaderDescriptor descriptor;
    // The rule "32BIT" is passed where an opacity picture's name would go. It must select the
    // blend factors and leave the stage's opacityName empty, or the loader would go looking for a
    // file of that name.
    shaders->MakeDescriptor(descriptor, ShaderStage::TypeStatic, 1, 1, 1, 0.0f, "cut.tga", "32BIT", false);
    EXPECT_EQ(4u, descriptor.sourceBlend);
    EXPECT_EQ(5u, descriptor.destinationBlend);
    EXPECT_EQ("", descriptor.stages[0].opacityName);
    DrawOnly(shaders->Register(descriptor));
    // The left half has alpha 255 and shows white; the right half has alpha 0 and lets the black
    // background through.
    EXPECT_TRUE(Near(whiteRgb, At(0.2f, 0.5f)));
    EXPECT_TRUE(Near(blackRgb, At(0.8f, 0.5f)));
    EXPECT_TRUE(Errors().empty()) << "no picture named \"32bit\" is looked for";
}

TEST_F(ShaderTest, WrapRepeatsTheTextureAndClampStretchesItsEdge)
{
    InstallTexture("halves.tga", Halves());
    // Texture coordinates from 0 to 2 across the screen: at 5/8 of the width
    // u is 1.25.
    DrawOnly(Static("halves.tga", "", false), 2.0f, 1.0f);
    EXPECT_TRUE(Near(blueRgb, At(0.375f, 0.5f)));
    EXPECT_TRUE(Near(redRgb, At(0.625f, 0.5f)));

    DrawOnly(Static("halves.tga", "", true), 2.0f, 1.0f);
    // Clamped, 0.125 gives u = 0.25, still red. At 0.625 and 0.9, u is 1.25 and 1.8; both are held
    // at the right edge, so blue goes on to the end.
    EXPECT_TRUE(Near(redRgb, At(0.125f, 0.5f)));
    EXPECT_TRUE(Near(blueRgb, At(0.625f, 0.5f)));
    EXPECT_TRUE(Near(blueRgb, At(0.9f, 0.5f)));
}

TEST_F(ShaderTest, TextureMatrixOffsetMovesThePicture)
{
    InstallTexture("halves.tga", Halves());
    ShaderDescriptor descriptor;
    shaders->MakeStaticDescriptor("halves.tga", "", descriptor, false);
    // Half a picture of offset swaps the halves: screen x = 0.25 reads u = 0.75, which is blue,
    // and x = 0.75 reads 1.25, which wraps to red. The descriptor must not clamp, or the wrapped
    // half would show the edge colour.
    descriptor.stages[0].offsetU = 0.5f;
    DrawOnly(shaders->Register(descriptor));
    EXPECT_TRUE(Near(blueRgb, At(0.25f, 0.5f)));
    EXPECT_TRUE(Near(redRgb, At(0.75f, 0.5f)));
}

TEST_F(ShaderTest, TwoStagesAreCombined)
{
    // One cell covers the whole picture, so only the first colour appears and the empty second one
    // has no effect.
    InstallTexture("yellow.tga", ContentKit::Checkerboard(16, 16, 3, 16, {255, 255, 0, 255}, {}));
    InstallTexture("magenta.tga", ContentKit::Checkerboard(16, 16, 3, 16, {255, 0, 255, 255}, {}));
    ShaderDescriptor descriptor;
    shaders->MakeStaticDescriptor("yellow.tga", "", descriptor, false);
    // The second stage multiplies the first: (255, 255, 0) times (255, 0, 255) leaves (255, 0, 0).
    // Neither picture is red by itself, so a red pixel proves that both stages took part.
    descriptor.AddStage(ShaderStage::TypeStatic, 0, 1, 1, 1, 0.0f, "magenta.tga", "", 1);
    DrawOnly(shaders->Register(descriptor));
    // Yellow times magenta.
    EXPECT_TRUE(Near(redRgb, At(0.5f, 0.5f)));
}

TEST_F(ShaderTest, AnimatedStagesAdvanceWithTime)
{
    InstallTexture("anim0.tga", ContentKit::Checkerboard(16, 16, 3, 16, red, red));
    InstallTexture("anim1.tga", ContentKit::Checkerboard(16, 16, 3, 16, blue, blue));
    ShaderDescriptor numbered;
    // Two frames at rate 1 make a cycle of two seconds. The second name, anim1.tga, is derived
    // from the first, so both files must be installed before Register.
    shaders->MakeDescriptor(numbered, ShaderStage::TypeNumberedTextures, 1, 1, 2, 1.0f, "anim0.tga", "", false);
    const uint32_t index = shaders->Register(numbered);

    // Each Update adds this frame time to the stage's clock, so the clock reads 0.6 after the
    // first call, still frame 0, and 1.2 after the second, which is frame 1.
    time.frameTime = 0.6f;
    shaders->Update();
    DrawOnly(index);
    EXPECT_TRUE(Near(redRgb, At(0.5f, 0.5f)));
    shaders->Update();
    DrawOnly(index);
    EXPECT_TRUE(Near(blueRgb, At(0.5f, 0.5f)));
    shaders->Update(); // 1.8: still the second frame
    shaders->Update(); // 2.4 wraps to 0.4
    DrawOnly(index);
    EXPECT_TRUE(Near(redRgb, At(0.5f, 0.5f))) << "after the last frame the first comes again";
}

TEST_F(ShaderTest, SpriteSheetShowsOneCellAtATime)
{
    // Two columns, one row: red then blue.
    InstallTexture("sheet.tga", Halves());
    ShaderDescriptor sheet;
    shaders->MakeDescriptor(sheet, ShaderStage::TypeSpriteSheet, 2, 1, 2, 1.0f, "sheet.tga", "", true);
    const uint32_t index = shaders->Register(sheet);
    time.frameTime = 0.1f;
    shaders->Update();
    DrawOnly(index);
    // Red near both edges shows that the one cell is stretched over the whole quad; the full sheet
    // would be blue on the right.
    EXPECT_TRUE(Near(redRgb, At(0.1f, 0.5f)));
    EXPECT_TRUE(Near(redRgb, At(0.9f, 0.5f)));
    // The clock goes from 0.1 to 1.1, past the first cell's second, so the blue cell is shown.
    time.frameTime = 1.0f;
    shaders->Update();
    DrawOnly(index);
    EXPECT_TRUE(Near(blueRgb, At(0.1f, 0.5f)));
    EXPECT_TRUE(Near(blueRgb, At(0.9f, 0.5f)));
}

// A missing picture, a damaged one and one cut short (a JPEG at 40 % of its
// bytes, which the decoder would otherwise finish in grey) are each said
// once, with the reason for the cut one, and drawn as the checkerboard.
TEST_F(ShaderTest, MissingOrCorruptPictureDrawsTheSharedCheckerboard)
{
    Install("data\\textures\\broken.tga", "not a picture");
    const std::string whole = ContentKit::WriteJpeg(Quadrants(256, red, green, blue, white), 95);
    const size_t cut = whole.size() * 2 / 5;
    // FF DA is the JPEG start-of-scan marker. Were it absent, find would return npos and this
    // assertion would fail as well.
    ASSERT_GT(cut, whole.find("\xFF\xDA")) << "the cut lies in the picture's data, past its headers";
    Install("data\\textures\\cut.jpg", whole.substr(0, cut));
    // The second member is the text the log must contain. For the cut file it includes the
    // decoder's reason, so a message with the name alone is not enough there.
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"missing.tga", "missing.tga"},
        {"broken.tga", "broken.tga"},
        {"cut.jpg", "cut.jpg\" file format (Premature end of JPEG file)"},
    };
    for (const auto& c : cases) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        // The error counts below are per picture, so the messages of the previous case have to go
        // first.
        log.ClearFrameMessages();
        // A failed load still returns a usable handle. It is stored under the requested name's
        // key, so the second Load finds it there and logs no further error.
        const uint32_t first = textures->Load(name, "", 0);
        EXPECT_EQ(1u, Errors().size());
        EXPECT_TRUE(Logged(c.said));
        const uint32_t second = textures->Load(name, "", 0);
        EXPECT_EQ(first, second) << "shared under the requested key";
        EXPECT_EQ(1u, Errors().size()) << "the second request reads nothing";
        EXPECT_EQ(64u, textures->GetTexture(first)->width);

        DrawOnly(Static(name));
        // 8 x 8 cells over the screen: yellow at the bottom-left cell.
        EXPECT_TRUE(Near(yellowRgb, At(1.0f / 16, 1.0f / 16)));
        // Sixteenths hit cell centres: 1/16 is cell 0, 3/16 cell 1 and 15/16 cell 7. Cells whose
        // column and row add up to an even number are yellow, so (1, 0) and (0, 7) are black and
        // (1, 1) is yellow.
        EXPECT_TRUE(Near(blackRgb, At(3.0f / 16, 1.0f / 16)));
        EXPECT_TRUE(Near(yellowRgb, At(3.0f / 16, 3.0f / 16)));
        EXPECT_TRUE(Near(blackRgb, At(1.0f / 16, 15.0f / 16)));
        // The picture is kept for looking at; no check depends on it.
        TestSupport::SavePng(std::string("shader_checkerboard_for_") + name + ".png", frame, frameWidth, frameHeight);
    }
}

TEST_F(ShaderTest, ApplySetsBlendingAndClearsUnusedStages)
{
    InstallTexture("halves.tga", Halves());
    const uint32_t textured = Static("halves.tga");
    ShaderDescriptor blended;
    // This descriptor gets no stage, so applying it binds no texture; its last argument, 1 here,
    // goes with the blending expected below.
    blended.SetDefault(&log, &memory, &files, &time, 1);
    const uint32_t plain = shaders->Register(blended);

    shaders->Apply(textured);
    EXPECT_NE(nullptr, renderSystem->stageTexture[0]);
    EXPECT_FALSE(renderSystem->alphaBlending);
    EXPECT_EQ(2, renderSystem->stageFilter[0]) << "mip maps asked for by the static descriptor";

    // The order matters: the textured descriptor has just filled stage 0 and left blending off, so
    // this call has to change both. State left over from the earlier descriptor would show up in
    // the next draw.
    shaders->Apply(plain);
    EXPECT_TRUE(renderSystem->alphaBlending);
    EXPECT_EQ(0u, renderSystem->sourceBlend);
    EXPECT_EQ(0u, renderSystem->destinationBlend);
    for (VantorEngine::Texture2D* texture : renderSystem->stageTexture)
        EXPECT_EQ(nullptr, texture);
}

TEST_F(ShaderTest, StagesBeyondTheDevicesUnitsAreSkipped)
{
    for (const char* name : {"a.tga", "b.tga", "c.tga"})
        InstallTexture(name, Halves(8));
    ShaderDescriptor descriptor;
    descriptor.SetDefault(&log, &memory, &files, &time, 0);
    for (const char* name : {"a.tga", "b.tga", "c.tga"})
        descriptor.AddStage(0, 0, 1, 1, 1, 0.0f, name, "", 1);
    const uint32_t index = shaders->Register(descriptor);
    // The limit is lowered after Register and before Apply, so it is Apply that must respect it.
    // Stages 0 and 1 are bound and the third is left out.
    renderSystem->textureUnits = 2;
    shaders->Apply(index);
    EXPECT_NE(nullptr, renderSystem->stageTexture[0]);
    EXPECT_NE(nullptr, renderSystem->stageTexture[1]);
    EXPECT_EQ(nullptr, renderSystem->stageTexture[2]);
}

TEST_F(ShaderTest, StageWithoutTexturesLoadsNoneAndDrawsWithNone)
{
    ShaderDescriptor descriptor;
    descriptor.SetDefault(&log, &memory, &files, &time, 0);
    // No x00.tga is installed, so an attempt to load any of the four frames would log an error and
    // leave a live texture behind. Both are checked before Apply runs.
    descriptor.AddStage(ShaderStage::TypeNumberedTextures, ShaderStage::NoTextures, 1, 1, 4, 1.0f, "x00.tga", "", 1);
    const uint32_t index = shaders->Register(descriptor);
    EXPECT_TRUE(textures->textures.liveIndices.empty());
    EXPECT_TRUE(Errors().empty());
    shaders->Apply(index);
    EXPECT_EQ(nullptr, renderSystem->stageTexture[0]);
    shaders->Release(index);
}

TEST(ShaderNameTest, NumberedNamesReplaceAsManyDigitsAsTheFrameCountHas)
{
    // A count of 16 has two digits, so the last two characters before the extension are replaced.
    // A count of 8 has one: "weed00" keeps its first 0 and becomes "weed07".
    EXPECT_EQ("weed00.tga", Shader::NumberedName("weed00.tga", 0, 16));
    EXPECT_EQ("weed15.tga", Shader::NumberedName("weed00.tga", 15, 16));
    EXPECT_EQ("weed7.tga", Shader::NumberedName("weed0.tga", 7, 8));
    EXPECT_EQ("weed07.tga", Shader::NumberedName("weed00.tga", 7, 8));
    EXPECT_EQ("3.jpg", Shader::NumberedName("a.jpg", 3, 8)) << "a short name is replaced whole";
}

} // namespace
