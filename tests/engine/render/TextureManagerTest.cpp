/*
 * Loads small generated pictures through the texture manager on a real render device and checks
 * the textures that result. A request is turned into a key, equal keys share one counted texture,
 * and the last release removes it from the render system's list and its bound stages. Other tests
 * follow the pixels: rounding of sizes, mip chains, and merging a second picture into the alpha.
 * Textures read from files drop their levels after upload, so tests that inspect pixels first have
 * them read again.
 */
#include "engine/render/TextureManager.h"

#include "engine/render/Image.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/Texture2D_D3D7.h"
#include "tests/engine/render/RenderFixture.h"
#include "tools/contentkit/pictures/Checkerboard.h"
#include "tools/contentkit/pictures/Gradient.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using ContentKit::Picture;
using ContentKit::Rgba;
using RenderTestSupport::PixelOf;
using VantorEngine::Texture2D_D3D7;
using VantorEngine::TextureManager;

using V = std::vector<int>;

// Adds access to the device texture behind a handle and to the length of the render system's
// texture list, which shows whether a texture was really created or deleted, whatever the
// manager's own records say.
class TextureManagerTest : public RenderTestSupport::RenderFixture {
protected:
    // With its levels made again from its files, as an upload after a loss
    // makes them.
    Texture2D_D3D7* Texture(uint32_t handle) const
    {
        // The cast is unchecked and relies on the fixture's render system making Texture2D_D3D7
        // objects.
        auto* texture = static_cast<Texture2D_D3D7*>(textures->GetTexture(handle));
        EXPECT_TRUE(texture->RestoreLevels());
        return texture;
    }
    size_t Listed() const { return renderSystem->textureList.size(); }
};

TEST_F(TextureManagerTest, KeysNameBothPicturesAndTheMipRequest)
{
    EXPECT_EQ("diffuse_data\\textures\\rock.tga", TextureManager::MakeKey("Rock.TGA", "", 0));
    // With MergeOpacity the second path becomes part of the key and MipMaps adds a suffix, so the
    // same picture with another mask or mip request is a different texture. Letter case is folded
    // in both names.
    EXPECT_EQ("diffuse_data\\textures\\rock.tga_plus_opacity_data\\textures\\m.tga_with_mip_mapping",
              TextureManager::MakeKey("rock.tga", "M.tga", TextureManager::MergeOpacity | TextureManager::MipMaps));
    EXPECT_EQ("diffuse_levels\\data\\textures\\a.tga", TextureManager::MakeKey("Levels\\Data\\Textures\\A.tga", "x", 0))
        << "a path that names the folder anywhere keeps its own; the opacity is not part of the key unless merged";
}

TEST_F(TextureManagerTest, SameNamesShareOneTextureUntilTheLastRelease)
{
    InstallTexture("rock.tga", ContentKit::Checkerboard(16, 16, 3, 4, {}, {200, 100, 0, 255}));
    const uint32_t a = textures->Load("ROCK.TGA", "", 0);
    // Lower-casing and adding the folder turn both spellings into the same key, so this call only
    // raises the reference count to 2.
    const uint32_t b = textures->Load("data\\textures\\rock.tga", "", 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(2, textures->GetTexture(a)->referenceCount);
    EXPECT_EQ(1u, Listed());

    const uint32_t mipped = textures->Load("rock.tga", "", TextureManager::MipMaps);
    EXPECT_NE(a, mipped) << "the mip request makes another texture";
    config->engineVariables.r_use_mip_mapping = false;
    const uint32_t mippedOff = textures->Load("rock.tga", "", TextureManager::MipMaps);
    EXPECT_EQ(mipped, mippedOff) << "the key records the request, not the variable";

    // a and b are the same handle held twice. The first release lowers the count to 1 and the list
    // keeps both textures; the second one deletes the texture and leaves only the mipped one.
    textures->Release(a);
    EXPECT_EQ(2u, Listed());
    textures->Release(b);
    EXPECT_EQ(1u, Listed());
    EXPECT_EQ(std::vector<uint32_t>{mipped}, textures->textures.liveIndices);

    // The released handle is handed out again by the next new texture.
    InstallTexture("sand.tga", ContentKit::Checkerboard(16, 16, 3, 4, {}, {}));
    EXPECT_EQ(a, textures->Load("sand.tga", "", 0));
}

TEST_F(TextureManagerTest, SizesAreRoundedToTheNearestPowerOfTwoWithAWarning)
{
    struct Case {
        uint32_t width, height, textureWidth, textureHeight;
    };
    // 100 is 36 from 64 and 28 from 128, so it goes up; 96 and 48 lie exactly halfway between two
    // powers and also go up. 64 x 32 already fits and must give no warning.
    for (const Case& c : {Case{100, 60, 128, 64}, Case{96, 48, 128, 64}, Case{64, 32, 64, 32}}) {
        SCOPED_TRACE(c.width);
        log.ClearFrameMessages();
        // Each case needs a name of its own, or Load would return the texture of an earlier case
        // by its key.
        const std::string name = "p" + std::to_string(c.width) + ".tga";
        InstallTexture(name, ContentKit::VerticalGradient(c.width, c.height, 3, {}, {255, 255, 255, 255}));
        const uint32_t handle = textures->Load(name, "", 0);
        EXPECT_EQ(c.textureWidth, Texture(handle)->width);
        EXPECT_EQ(c.textureHeight, Texture(handle)->height);
        const bool warned = !Warnings().empty();
        // One changed side is enough for the warning.
        EXPECT_EQ(c.width != c.textureWidth || c.height != c.textureHeight, warned);
        if (warned) {
            EXPECT_TRUE(Logged("Texture Manager: \"data/textures/" + name + "\" image size should be power of two"));
        }
    }
    EXPECT_EQ(1u, Texture2D_D3D7::NearestPowerOfTwo(1, 0));
    EXPECT_EQ(4096u, Texture2D_D3D7::NearestPowerOfTwo(5000, 4096));
}

TEST_F(TextureManagerTest, MipChainsGoDownToOnePixelAndCountTheSourcesBytes)
{
    InstallTexture("wide.tga", ContentKit::HorizontalGradient(256, 64, 3, {}, {255, 255, 255, 255}));
    const uint32_t handle = textures->Load("wide.tga", "", TextureManager::MipMaps);
    Texture2D_D3D7* texture = Texture(handle);
    // Halving 256 down to 1 takes eight steps, so there are nine levels. The shorter side reaches
    // 1 at level 6 and stays there while the longer one goes on shrinking.
    ASSERT_EQ(9u, texture->levels.size());
    const uint32_t sizes[9][2] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    uint32_t bytes = 0;
    for (uint32_t k = 0; k < 9; ++k) {
        EXPECT_EQ(sizes[k][0], texture->levels[k]->width);
        EXPECT_EQ(sizes[k][1], texture->levels[k]->height);
        // The texels of all levels add up to 21847, which at three bytes each makes 65541 bytes.
        bytes += 3 * sizes[k][0] * sizes[k][1];
    }
    EXPECT_EQ(9u, texture->surface->LevelCount());
    EXPECT_EQ(bytes, texture->size) << "three bytes per texel of a 24-bit picture";
    // This holds only while the texture is the sole one loaded, so it comes before the second
    // Load.
    EXPECT_EQ(bytes, textures->GetUsedVideoMemorySize());

    config->engineVariables.r_use_mip_mapping = false;
    const uint32_t single = textures->Load("wide.tga", "", 0);
    EXPECT_EQ(1u, Texture(single)->levels.size());
}

TEST_F(TextureManagerTest, ShownMipLevelIsRedAndStaysRedAfterARebuild)
{
    // Set before the load, because the red level is put in while the levels are made.
    config->engineVariables.r_show_mip_maps = true;
    // The picture has no red in it, so a red pixel can only come from the setting. Level 0 keeps
    // the picture, level 1 is painted, and level 2 is scaled down from level 1.
    InstallTexture("square.tga", ContentKit::Checkerboard(256, 256, 3, 16, {}, {0, 0, 255, 255}));
    Texture2D_D3D7* texture = Texture(textures->Load("square.tga", "", TextureManager::MipMaps));
    ASSERT_EQ(9u, texture->levels.size());
    EXPECT_EQ(V({255, 0, 0}), PixelOf(*texture->levels[1], 5, 70));
    EXPECT_NE(V({255, 0, 0}), PixelOf(*texture->levels[0], 5, 5));
    EXPECT_EQ(V({255, 0, 0}), PixelOf(*texture->levels[2], 5, 5)) << "the levels below are made from it";

    // Drops the device surface and makes it anew, then reads the levels from the file again. The
    // file knows nothing of the red, so it has to be painted again on that path too.
    texture->ReleaseSurface();
    EXPECT_EQ(nullptr, texture->surface);
    texture->CreateSurface(nullptr);
    ASSERT_NE(nullptr, texture->surface);
    EXPECT_EQ(9u, texture->surface->LevelCount());
    ASSERT_TRUE(texture->RestoreLevels());
    EXPECT_EQ(V({255, 0, 0}), PixelOf(*texture->levels[1], 5, 70));
}

TEST_F(TextureManagerTest, OpacityNamedLikeTheDiffuseMergesItsOwnBlue)
{
    Picture picture(8, 8, 3);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            picture.Set(x, y, {10, 20, static_cast<uint8_t>(x * 30), 255});
    InstallTexture("self.tga", picture);
    // The two names differ only in case and mean the same file. The alpha is taken from blue, so
    // column 3 with blue 90 becomes (10, 20, 90, 90), and the texture grows from 24 to 32 bits.
    Texture2D_D3D7* texture = Texture(textures->Load("self.tga", "SELF.tga", TextureManager::MergeOpacity));
    ASSERT_EQ(32u, texture->levels[0]->bitsPerPixel);
    EXPECT_EQ(V({10, 20, 90, 90}), PixelOf(*texture->levels[0], 3, 0));
    EXPECT_TRUE(texture->surface->HasAlpha());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(TextureManagerTest, MergingWarnsAboutDepthAndSizeAndScalesTheOpacity)
{
    InstallTexture("grey.tga", ContentKit::Checkerboard(16, 16, 1, 4, {}, {}), 8);
    InstallTexture("mask.tga", ContentKit::Checkerboard(8, 8, 1, 8, {255, 255, 255, 255}, {}), 8);
    // The 8-bit diffuse picture causes the depth warning, and the 8 x 8 mask beside a 16 x 16
    // picture the size warning. Neither stops the merge.
    Texture2D_D3D7* texture = Texture(textures->Load("grey.tga", "mask.tga", TextureManager::MergeOpacity));
    EXPECT_TRUE(Logged("Texture Manager: \"data/textures/grey.tga\" image color depth should be 24 bit"));
    EXPECT_TRUE(Logged(
        "Texture Manager: \"data/textures/mask.tga\" image size should be the same as \"data/textures/grey.tga\""));
    ASSERT_EQ(16u, texture->levels[0]->width);
    // The texel (15, 15) lies outside the mask's own 8 x 8, so an alpha of 255 here shows that the
    // mask was scaled up to the diffuse size.
    EXPECT_EQ(255, PixelOf(*texture->levels[0], 15, 15)[3]);

    // A missing opacity picture merges nothing.
    log.ClearFrameMessages();
    InstallTexture("plain.tga", ContentKit::Checkerboard(16, 16, 3, 4, {}, {}));
    // The missing mask logs one error, and the texture stays at 24 bits without an alpha.
    Texture2D_D3D7* plain = Texture(textures->Load("plain.tga", "nomask.tga", TextureManager::MergeOpacity));
    EXPECT_EQ(24u, plain->levels[0]->bitsPerPixel);
    EXPECT_EQ(1u, Errors().size());
}

// The render system lists what it made and forgets a deleted texture in its
// state cache too, wherever it is bound.
TEST_F(TextureManagerTest, ReleasedTextureLeavesTheListAndTheStateCache)
{
    InstallTexture("a.tga", ContentKit::Checkerboard(8, 8, 3, 4, {}, {}));
    const uint32_t handle = textures->Load("a.tga", "", 0);
    VantorEngine::Texture2D* texture = textures->GetTexture(handle);
    // No b.tga is installed, yet the load still gives a texture of its own, which serves as the
    // one that must survive.
    const uint32_t kept = textures->Load("b.tga", "", 0);
    // The texture is bound to two stages, so clearing just the first match would leave a pointer
    // to a deleted object in the cache.
    renderSystem->SetTexture(texture, 0);
    renderSystem->SetTexture(texture, 1);
    renderSystem->SetTexture(textures->GetTexture(kept), 2);
    EXPECT_EQ(2u, Listed());

    // This is the only reference, so the texture is deleted and the local pointer must not be used
    // afterwards.
    textures->Release(handle);
    EXPECT_EQ(1u, Listed());
    EXPECT_EQ(nullptr, renderSystem->stageTexture[0]);
    EXPECT_EQ(nullptr, renderSystem->stageTexture[1]);
    EXPECT_EQ(textures->GetTexture(kept), renderSystem->stageTexture[2]);
}

TEST_F(TextureManagerTest, DestructionDeletesEveryTextureStillHeld)
{
    InstallTexture("a.tga", ContentKit::Checkerboard(8, 8, 3, 4, {}, {}));
    textures->Load("a.tga", "", 0);
    textures->Load("b.tga", "", 0);
    EXPECT_EQ(2u, Listed());
    // Neither handle has been released; destroying shaders must by itself bring the list down to
    // zero.
    shaders.reset();
    EXPECT_EQ(0u, Listed());
}

// A texture read from a file holds no pixels of its own once the device has
// them: after a lost device the upload reads its file again, draws the same
// picture, and drops what it read once the frame is shown. A texture made in
// memory has no file and keeps its pixels.
TEST_F(TextureManagerTest, AFileTextureKeepsNoPixelsAndIsReadAgainAfterALostDevice)
{
    InstallTexture("quarters.tga", Quadrants(64, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {}));
    const uint32_t handle = textures->Load("quarters.tga", "", TextureManager::MipMaps);
    // Cast directly and not through Texture(), which would read the levels back in and defeat the
    // next check.
    auto* texture = static_cast<Texture2D_D3D7*>(textures->GetTexture(handle));
    EXPECT_TRUE(texture->levels.empty());

    VantorEngine::Image picture;
    picture.CreateDefault(&log, &memory);
    auto* made = static_cast<Texture2D_D3D7*>(renderSystem->CreateTexture("made", &picture, false));
    // The source image is freed while the texture lives on, so the level counted below must belong
    // to the texture itself.
    picture.Free();
    textures->AddTexture(made);
    EXPECT_EQ(1u, made->levels.size());

    VantorEngine::ShaderDescriptor descriptor;
    shaders->MakeStaticDescriptor("quarters.tga", "", descriptor, true);
    const uint32_t shader = shaders->Register(descriptor);
    // Samples the middle of each quarter, in the same order as the colours given to Quadrants, and
    // allows each channel to be off by 8.
    auto expectQuarters = [&] {
        const RenderTestSupport::Rgb colours[4] = {At(0.25f, 0.25f), At(0.75f, 0.25f), At(0.25f, 0.75f),
                                                   At(0.75f, 0.75f)};
        const RenderTestSupport::Rgb wanted[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(wanted[i].r, colours[i].r, 8) << i;
            EXPECT_NEAR(wanted[i].g, colours[i].g, 8) << i;
            EXPECT_NEAR(wanted[i].b, colours[i].b, 8) << i;
        }
    };
    // The first pass draws normally; the second drops the device's frame before drawing. Both must
    // show the same picture and end with no levels held, so the pixels read again are not kept
    // either.
    for (bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "after a loss" : "first upload");
        if (lost)
            renderSystem->device->LoseFrameForTests();
        BeginFrame();
        DrawQuad(shader);
        EndFrame();
        expectQuarters();
        EXPECT_TRUE(texture->levels.empty()) << "dropped once the frame is shown";
    }
    // The texture made in memory still has its level after the loss, as there is no file to get it
    // back from.
    EXPECT_EQ(1u, made->levels.size());
    shaders->Release(shader);
}

} // namespace
