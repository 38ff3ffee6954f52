/*
 * Checks how the shader manager shares shaders between registered descriptors. Register gives each
 * descriptor an index of its own but lets those needing the same textures use one shader, which
 * lives until the last of them is released. Blend factors and the current frame stay with the
 * descriptor, where Apply and Update use them. Descriptors that are only made, or loaded for
 * particles, are not registered.
 */
#include "engine/render/ShaderManager.h"

#include "engine/render/Shader.h"
#include "tests/engine/render/RenderFixture.h"
#include "tools/contentkit/pictures/Checkerboard.h"
#include "tools/contentkit/writers/ShaderLibraryWriter.h"

#include <gtest/gtest.h>

namespace {

using VantorEngine::ShaderDescriptor;
using VantorEngine::ShaderStage;

class ShaderManagerTest : public RenderTestSupport::RenderFixture {
protected:
    void SetUp() override { InstallTexture("rock.tga", ContentKit::Checkerboard(8, 8, 3, 4, {}, {})); }
    // The descriptor is built but not registered, so a test can still change its flags or factors
    // before Register.
    void Rock(ShaderDescriptor& descriptor, uint32_t source = 0, uint32_t destination = 0)
    {
        shaders->MakeStaticDescriptor("rock.tga", "", descriptor, false);
        descriptor.sourceBlend = source;
        descriptor.destinationBlend = destination;
    }
};

TEST_F(ShaderManagerTest, EqualDescriptorsShareOneShaderUntilBothAreReleased)
{
    ShaderDescriptor descriptor;
    Rock(descriptor);
    const uint32_t first = shaders->Register(descriptor);
    const uint32_t second = shaders->Register(descriptor);
    EXPECT_NE(first, second);
    EXPECT_EQ(1u, shaders->LiveShaderCount());
    EXPECT_EQ(2u, shaders->LiveDescriptorCount());
    EXPECT_EQ(shaders->GetDescriptor(first)->shaderIndex, shaders->GetDescriptor(second)->shaderIndex);

    shaders->Release(first);
    EXPECT_EQ(1u, shaders->LiveShaderCount());
    EXPECT_EQ(1u, textures->textures.liveIndices.size()) << "the textures stay";
    // The last release takes the shader and its texture down. `second` is now the index released
    // most recently, so the next Register has to return it.
    shaders->Release(second);
    EXPECT_EQ(0u, shaders->LiveShaderCount());
    EXPECT_EQ(0u, textures->textures.liveIndices.size());

    // Released indices come back most recent first.
    EXPECT_EQ(second, shaders->Register(descriptor));
}

TEST_F(ShaderManagerTest, SharedShaderDrawsWithEachCopysOwnFactors)
{
    ShaderDescriptor additive, transparent;
    Rock(additive, 1, 1);
    additive.flags = ShaderDescriptor::AlphaBlending;
    Rock(transparent, 4, 5);
    transparent.flags = ShaderDescriptor::AlphaBlending;
    const uint32_t a = shaders->Register(additive);
    const uint32_t b = shaders->Register(transparent);
    EXPECT_EQ(1u, shaders->LiveShaderCount());

    // Both indices lead to one shader, so factors kept there would give the same pair twice; 1 and
    // 1, then 4 and 5, have to come from the descriptors.
    shaders->Apply(a);
    EXPECT_EQ(1u, renderSystem->sourceBlend);
    EXPECT_EQ(1u, renderSystem->destinationBlend);
    shaders->Apply(b);
    EXPECT_EQ(4u, renderSystem->sourceBlend);
    EXPECT_EQ(5u, renderSystem->destinationBlend);
}

TEST_F(ShaderManagerTest, UpdateAnimatesEveryCopyWithItsOwnStart)
{
    ShaderDescriptor descriptor;
    shaders->MakeDescriptor(descriptor, ShaderStage::TypeNumberedTextures, 1, 1, 4, 2.0f, "w0.tga", "", false);
    const uint32_t a = shaders->Register(descriptor);
    // Register has stored a copy by now: this changes only the local descriptor and leaves the
    // first registration at frame 0.
    descriptor.stages[0].currentFrame = 2.0f;
    const uint32_t b = shaders->Register(descriptor);
    EXPECT_EQ(1u, shaders->LiveShaderCount()) << "copies differing only in their frame share the textures";
    time.frameTime = 0.25f;
    // Speed 2 for 0.25 s adds half a frame to each copy: 0 becomes 0.5 and 2 becomes 2.5.
    // Animating once per shared shader would leave one of them behind.
    shaders->Update();
    EXPECT_FLOAT_EQ(0.5f, shaders->GetDescriptor(a)->stages[0].currentFrame);
    EXPECT_FLOAT_EQ(2.5f, shaders->GetDescriptor(b)->stages[0].currentFrame);
}

TEST_F(ShaderManagerTest, LibraryEntriesRegisterAndAMissingLibraryGivesTheDefault)
{
    ContentKit::ShaderLibraryWriter writer;
    ContentKit::ShaderEntryRecord entry;
    entry.flags = 1;
    entry.sourceBlend = 4;
    ContentKit::ShaderStageRecord stage;
    stage.texture = "rock.tga";
    entry.stages.push_back(stage);
    writer.Add(entry);
    Install("models\\ship.srf", writer.Build());

    const uint32_t loaded = shaders->RegisterFromFile("models\\ship.srf", 0);
    EXPECT_EQ(1u, shaders->GetDescriptor(loaded)->stageCount);
    EXPECT_EQ(4u, shaders->GetDescriptor(loaded)->sourceBlend);

    // A failed load still returns a usable index: its descriptor holds the defaults, without
    // stages or flags, and the failure shows as one logged error.
    const uint32_t missing = shaders->RegisterFromFile("models\\gone.srf", 0);
    const ShaderDescriptor* fallback = shaders->GetDescriptor(missing);
    EXPECT_FALSE(fallback->empty);
    EXPECT_EQ(0u, fallback->stageCount);
    EXPECT_EQ(0u, fallback->flags);
    EXPECT_EQ(1u, Errors().size());

    ShaderDescriptor particle;
    shaders->LoadParticleShader(particle, "models\\ship.srf");
    EXPECT_EQ(1u, particle.stageCount);
    // The same descriptor is used again, so a failed load also has to clear the stage left by the
    // one before.
    shaders->LoadParticleShader(particle, "gone.srf");
    EXPECT_EQ(0u, particle.stageCount);
    EXPECT_EQ(2u, shaders->LiveDescriptorCount()) << "particle shaders are not registered";
}

TEST_F(ShaderManagerTest, MadeDescriptorsFollowTheirRules)
{
    ShaderDescriptor made;
    // With an opacity name the descriptor comes out with flag 1 and factors 4 and 5; the final
    // `true` becomes the stage's mip map flag.
    shaders->MakeDescriptor(made, ShaderStage::TypeSpriteSheet, 4, 2, 8, 10.0f, "Sheet.tga", "Mask.tga", true);
    EXPECT_EQ(1u, made.flags);
    EXPECT_EQ(4u, made.sourceBlend);
    EXPECT_EQ(5u, made.destinationBlend);
    ASSERT_EQ(1u, made.stageCount);
    EXPECT_EQ(ShaderStage::MipMaps, made.stages[0].flags);
    EXPECT_EQ("mask.tga", made.stages[0].opacityName);
    EXPECT_EQ(0u, made.stages[0].addressU);
    EXPECT_EQ(8u, made.stages[0].frameCount);

    ShaderDescriptor emptyTexture;
    shaders->MakeDescriptor(emptyTexture, 0, 1, 1, 1, 0.0f, "", "", false);
    EXPECT_EQ(1u, emptyTexture.stageCount) << "a stage is added even without a texture name";
    EXPECT_EQ(0u, emptyTexture.flags);

    ShaderDescriptor staticMade;
    // Unlike MakeDescriptor, this adds no stage for an empty texture name, yet the opacity name
    // still sets flag 1.
    shaders->MakeStaticDescriptor("", "mask.tga", staticMade, false);
    EXPECT_EQ(0u, staticMade.stageCount);
    EXPECT_EQ(1u, staticMade.flags);
    shaders->MakeStaticDescriptor("rock.tga", "32bit", staticMade, false);
    EXPECT_EQ("32bit", staticMade.stages[0].opacityName) << "no special meaning for static descriptors";
    EXPECT_EQ(1u, staticMade.stages[0].addressU);
    EXPECT_EQ(0u, shaders->LiveDescriptorCount());
}

} // namespace
