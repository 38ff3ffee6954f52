/*
 * Checks the shared visual effects of a level: the switches read from console variables, the
 * templates and descriptors made from them, shadows, released particle bursts, the caustic stage
 * and the rainbow. Each test sets its variables first and then builds an Effects object on the
 * fixture's engine and lighting, because later changes to a variable are not seen. Shadows and
 * bursts are then driven frame by frame through Effects::Update, with the frame time set by hand.
 * The shadow tests share a second fixture that only adds a helper for the owner's box.
 */
#include "game/scenery/Effects.h"

#include "game/scenery/Lighting.h"
#include "game/scenery/Shadow.h"

#include "engine/core/BoundingBox.h"
#include "engine/core/Random.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ParticleFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/VertexBuffer.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"
#include "tools/contentkit/writers/ParticleWriter.h"
#include "tools/contentkit/writers/SceneryTextWriter.h"

using namespace Corvalid;
using namespace VantorEngine;

namespace {

// Supplies the files that an Effects object needs here, and a lighting without lights. The tests
// build their own Effects, since most of them need other switches.
class EffectsTest : public SceneryTest::SceneryFixture {
protected:
    EffectsTest()
    {
        // A unit square on the floor, as the data set's shadow template.
        ContentKit::ModelPackageWriter::Write(
            temp.File("data/models/effects/shadow.mlf"),
            {{{ContentKit::MakePlane(1.0f, 1.0f, 1)}, ContentKit::ModelPackageWriter::Textured("")}});
        // With no light in the level, shadows fall back to a fixed shift, which the tests can
        // state in exact numbers.
        WriteData("data/lighting/none.txt", ContentKit::SceneryTextWriter::BuildLighting({}));
        lighting = std::make_unique<Lighting>(engine.get(), "none.txt");
    }
    // The lighting was built on the base fixture's engine, so it is released while that engine
    // still exists.
    ~EffectsTest() override { lighting.reset(); }

    // A burst of particles emitted over half a second, each living one second.
    void WriteBurst(const std::string& name)
    {
        ParticleFile burst;
        burst.particleCount = 40;
        burst.parameters.duration = 0.5f;
        // Each key gets the same value, so emission and lifetime do not vary over the burst and
        // the play-out time can be worked out: half a second of emission and one more for the last
        // particle.
        for (int k = 0; k < ParticleParameters::KeyCount; ++k) {
            burst.parameters.emissionKeys[k] = 40.0f;
            burst.parameters.lifetimeKeys[k] = 1.0f;
        }
        ContentKit::WriteParticleFile(temp.File("data/particle systems/" + name), burst);
    }

    // The effects keep this raw pointer and hand it out again through GetLighting, so it must
    // outlive each Effects object built on it.
    std::unique_ptr<Lighting> lighting;
};

TEST_F(EffectsTest, SwitchesAreReadFromTheConsoleVariablesOnce)
{
    Set("r_geometry_detail", "0");
    Set("r_environment_detail", "-2");
    Set("r_chest_glow", "0");
    Set("r_plankton", "0");
    Set("r_fish", "0");
    Effects effects(engine.get(), lighting.get());
    // Changed after construction: ChestGlow must still answer with the old value 0.
    Set("r_chest_glow", "1");

    EXPECT_EQ(effects.GetGeometryDetail(), 0);
    EXPECT_EQ(effects.GetEnvironmentDetail(), -2);
    // Geometry detail 0 does not switch the block fragments off. They, the caustic, the shadows
    // and the particles are not set in this test and must read as on.
    EXPECT_TRUE(effects.BlockFragments());
    EXPECT_FALSE(effects.ChestGlow());
    EXPECT_TRUE(effects.Caustic());
    EXPECT_TRUE(effects.Shadows());
    EXPECT_FALSE(effects.PlanktonOn());
    EXPECT_TRUE(effects.Particles());
    EXPECT_FALSE(effects.Fish());
    EXPECT_EQ(effects.GetLighting(), lighting.get());
}

TEST_F(EffectsTest, SwitchedOffShadowsAndParticlesMakeNothingButTheRainbow)
{
    // Counted before the effects exist and compared after their scope has closed, so a descriptor
    // that their destructor fails to release shows up as a difference.
    const uint32_t descriptorsBefore = engine->shaderManager->LiveDescriptorCount();
    {
        Effects effects(engine.get(), lighting.get());
        EXPECT_NE(effects.GetShadowModel(), nullptr);
        EXPECT_GE(effects.GetBubbleDescriptorIndex(), 0);
        EXPECT_GE(effects.GetRainbowDescriptorIndex(), 0);
        for (int i = 0; i < Effects::TemplateCount; ++i) {
            ParticleSystem* system = effects.GetTemplate(Effects::Template(i));
            ASSERT_NE(system, nullptr);
            // Templates are loaded systems in the engine's own list, so they must be hidden or
            // they would be drawn themselves.
            EXPECT_FALSE(system->batch->model->flags & ModelFlags::Visible) << Effects::TemplateFiles[i];
        }
        const ShaderDescriptor& bubble = *effects.GetBubbleDescriptor();
        // Comparing with the whole mask demands each bit of it; a plain truth test would pass with
        // just one set.
        EXPECT_EQ(bubble.flags & ShaderDescriptor::AlphaBlending, ShaderDescriptor::AlphaBlending);
        EXPECT_EQ(bubble.sourceBlend, 1u);
        EXPECT_EQ(bubble.destinationBlend, 1u);
        EXPECT_EQ(bubble.stages[0].textureName, "bubbles\\simple.jpg");
        EXPECT_EQ(effects.GetRainbowDescriptor()->stages[0].addressU, 1u);
    }
    EXPECT_EQ(engine->shaderManager->LiveDescriptorCount(), descriptorsBefore);

    Set("r_shadows", "0");
    Set("r_particles", "0");
    // Built after the switches went off: pointers are null and the bubble index is -1, and callers
    // must be ready for both. The rainbow does not depend on either switch.
    Effects effects(engine.get(), lighting.get());
    EXPECT_EQ(effects.GetShadowModel(), nullptr);
    EXPECT_EQ(effects.GetBubbleDescriptorIndex(), -1);
    EXPECT_EQ(effects.GetBubbleDescriptor(), nullptr);
    EXPECT_GE(effects.GetRainbowDescriptorIndex(), 0);
    for (int i = 0; i < Effects::TemplateCount; ++i)
        EXPECT_EQ(effects.GetTemplate(Effects::Template(i)), nullptr);
}

TEST_F(EffectsTest, FreedShadowSlotsAreReusedMostRecentFirst)
{
    Effects effects(engine.get(), lighting.get());
    const BoundingBox box(Vector3(-1, -1, 0), Vector3(1, 1, 1));
    Shadow* shadows[3];
    for (Shadow*& shadow : shadows)
        shadow = effects.CreateShadow("", "", box, 0);
    EXPECT_EQ(effects.GetUsedSlots(), (std::vector<uint32_t>{0, 1, 2}));
    // Freed in the order 0, 1, 2, the slots form a stack with 2 on top, so the next three shadows
    // get 2, 1 and 0.
    for (Shadow* shadow : shadows)
        effects.DestroyShadow(shadow);
    // Destroying a null shadow is allowed and frees no slot.
    effects.DestroyShadow(nullptr);
    EXPECT_TRUE(effects.GetUsedSlots().empty());

    Shadow* again[3];
    for (Shadow*& shadow : again)
        shadow = effects.CreateShadow("", "", box, 0);
    EXPECT_EQ(effects.GetUsedSlots(), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(effects.GetShadow(2), again[0]);
    EXPECT_EQ(effects.GetShadow(0), again[2]);
    // The sort key follows the slot and not the order of creation: the first new shadow sits in
    // slot 2.
    EXPECT_FLOAT_EQ(again[0]->GetModel()->sortKey, Shadow::SortKeyOf(0, 2));
}

// A released system plays one emission period from its start, shows itself,
// and is deleted once the period is over and its last particle has died.
TEST_F(EffectsTest, ReleasedParticleSystemPlaysOutAndIsDeleted)
{
    WriteBurst("burst.psf");
    Effects effects(engine.get(), lighting.get());
    ParticleSystem* burst = engine->particleSystemManager->LoadParticleSystem("burst.psf");
    ASSERT_FLOAT_EQ(burst->parameters.duration, 0.5f);
    // Callers hold their bursts as hidden clones until they need them.
    burst->batch->model->flags &= ~ModelFlags::Visible;
    // A clock left part of the way through the period shows that the release starts it again from
    // zero. Without the reset the burst would play only its last 0.2 seconds.
    burst->emissionClock = 0.3f;

    effects.ReleaseParticleSystem(burst);
    // A null system is ignored and must not enter the list, which holds one entry below.
    effects.ReleaseParticleSystem(nullptr);
    EXPECT_TRUE(burst->emitting);
    EXPECT_FLOAT_EQ(burst->emissionClock, 0.0f);
    EXPECT_TRUE(burst->batch->model->flags & ModelFlags::Visible);
    ASSERT_EQ(effects.GetReleasedSystems().size(), 1u);

    engine->timeManager->frameTime = 0.1f;
    bool sawEndedWithLiveParticles = false;
    // Emission ends after about five frames and the last particle dies about ten frames later, so
    // thirty frames leave ample room. The empty list ends the loop before the deleted burst could
    // be read again.
    for (int frame = 0; frame < 30 && !effects.GetReleasedSystems().empty(); ++frame) {
        // The particle systems advance first, then the burst is inspected, and only then may the
        // effects delete it. Inspecting it after effects.Update could read a freed system.
        engine->particleSystemManager->Update();
        if (!burst->emitting && burst->liveCount > 0)
            sawEndedWithLiveParticles = true;
        // At frame 3 the clock has reached 0.4 of the 0.5 seconds. Frame 4 lands on the limit
        // itself, where rounding decides, so it is not checked.
        if (frame < 4) {
            EXPECT_TRUE(burst->emitting) << frame;
        }
        effects.Update();
    }
    EXPECT_TRUE(sawEndedWithLiveParticles);
    EXPECT_TRUE(effects.GetReleasedSystems().empty());
    EXPECT_FALSE(engine->particleSystemManager->systems.Holds(burst));
}

TEST_F(EffectsTest, CausticStageIsAddedWhereATextureUnitIsLeft)
{
    struct Case {
        const char* caustic;
        uint32_t textureUnits;
        uint32_t stagesAfter;
    };
    // The model starts with one stage. Four units or two leave room for the caustic, giving 2
    // stages; a single unit is already taken, and with the switch off none is added.
    const Case cases[] = {{"1", 4, 2}, {"0", 4, 1}, {"1", 1, 1}, {"1", 2, 2}};
    // The real unit count is kept and put back after the loop. The checks inside are EXPECTs, so a
    // failing one does not skip the restore.
    const uint32_t deviceUnits = engine->renderSystem->textureUnits;
    for (const Case& c : cases) {
        Set("r_caustic", c.caustic);
        engine->renderSystem->textureUnits = c.textureUnits;
        Effects effects(engine.get(), lighting.get());
        // The shadow square serves as any model with one surface; its shader is replaced by the
        // rock's below.
        Model* model = engine->modelManager->LoadModel("effects\\shadow.mlf", nullptr, 0);
        ShaderDescriptor rock;
        engine->shaderManager->MakeStaticDescriptor("rock.jpg", "", rock, false);
        model->SetShader(rock);

        effects.ApplyCaustic(model, 0.25f);
        const ShaderDescriptor& drawn = *model->surfaces[0]->descriptor;
        EXPECT_EQ(drawn.stageCount, c.stagesAfter) << c.caustic << " " << c.textureUnits;
        if (drawn.stageCount == 2) {
            const ShaderStage& stage = drawn.stages[1];
            EXPECT_EQ(stage.type, ShaderStage::TypeNumberedTextures);
            EXPECT_EQ(stage.frameCount, 32u);
            EXPECT_FLOAT_EQ(stage.speed, 15.0f);
            EXPECT_EQ(stage.textureName, "caustic\\noise_000.jpg");
            EXPECT_FLOAT_EQ(stage.scaleU, 0.25f);
            EXPECT_FLOAT_EQ(stage.scaleV, 0.25f);
            EXPECT_NE(stage.addressU, 0u);
            // A second call finds no unit left on a two-unit device.
            if (c.textureUnits == 2) {
                effects.ApplyCaustic(model, 0.25f);
                EXPECT_EQ(model->surfaces[0]->descriptor->stageCount, 2u);
            }
        }
        engine->modelManager->DeleteModel(model);
    }
    engine->renderSystem->textureUnits = deviceUnits;
}

TEST_F(EffectsTest, RainbowScrollsAndAnimationsStartAtRandomTimes)
{
    Effects effects(engine.get(), lighting.get());
    Model* model = engine->modelManager->LoadModel("effects\\shadow.mlf", nullptr, 0);
    model->SetShader(*effects.GetRainbowDescriptor());
    engine->timeManager->frameTime = 0.05f;
    effects.AnimateRainbow(model);
    effects.AnimateRainbow(model);
    // A null model is accepted and does nothing.
    effects.AnimateRainbow(nullptr);
    const ShaderStage& stage = model->surfaces[0]->descriptor->stages[0];
    EXPECT_FLOAT_EQ(stage.scaleU, 6.0f);
    EXPECT_FLOAT_EQ(stage.scaleV, 6.0f);
    EXPECT_FLOAT_EQ(stage.offsetU, 0.0f);
    // Two calls of 0.05 seconds each move V by -0.1, a scroll of -2 per second. The distance comes
    // from the frame time, so the speed does not depend on the frame rate.
    EXPECT_NEAR(stage.offsetV, -0.2f, 1e-6f);
    engine->modelManager->DeleteModel(model);

    AnimationController animation(40, engine->log, engine->memoryManager, engine->timeManager);
    float lowest = 40.0f, highest = 0.0f;
    // Over a range of 40, 2000 even draws lie about 0.02 apart, so a miss of the first or last 0.5
    // is practically impossible. The end time 40 itself must not come up.
    for (int i = 0; i < 2000; ++i) {
        effects.SetRandomAnimationTime(&animation);
        lowest = std::min(lowest, animation.time);
        highest = std::max(highest, animation.time);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LT(lowest, 0.5f);
    EXPECT_LT(highest, 40.0f);
    EXPECT_GT(highest, 39.5f);
}

class ShadowTest : public EffectsTest {
protected:
    // Turns a centre and half size into the two corners that the BoundingBox constructor takes.
    static BoundingBox Owner(const Vector3& centre, const Vector3& halfSize)
    {
        return BoundingBox(centre - halfSize, centre + halfSize);
    }
};

TEST_F(ShadowTest, ShadowFadesWithTheOwnersHeightButNeverBelowATenth)
{
    Effects effects(engine.get(), lighting.get());
    struct Case {
        float bottom;
        float opacity;
        float alpha;
    };
    // Up to the floor of a tenth, the alpha is 1 - bottom / 30 times the opacity: a bottom of 15
    // gives 0.5, and 0.25 at half opacity. At 27 the formula gives just 0.1, and 45 stays there. A
    // bottom below the floor counts as fully dark.
    const Case cases[] = {{0, 1, 1}, {-5, 1, 1}, {15, 1, 0.5f}, {27, 1, 0.1f}, {45, 1, 0.1f}, {15, 0.5f, 0.25f}};
    Shadow* shadow = effects.CreateShadow("", "", Owner(Vector3(0, 0, 1), Vector3(1, 1, 1)), 0);
    for (const Case& c : cases) {
        shadow->opacityFactor = c.opacity;
        // With a half height of 2 and the centre at bottom + 2, the box's lower face lies exactly
        // at the case's bottom. Place only hands over the box; the alpha changes in the following
        // Update.
        shadow->Place(Owner(Vector3(3, 4, c.bottom + 2), Vector3(1, 1, 2)));
        effects.Update();
        EXPECT_NEAR(shadow->GetAlpha(), c.alpha, 1e-5f) << c.bottom;
        EXPECT_NEAR(shadow->GetModel()->vertexBuffer->GetColor().w, c.alpha, 0.01f) << c.bottom;
    }
}

TEST_F(ShadowTest, QuadCoversTheFootprintOnItsLayersFloorShiftedFromTheLight)
{
    Effects effects(engine.get(), lighting.get());
    Shadow* low = effects.CreateShadow("", "", Owner(Vector3(10, 20, 12), Vector3(2, 3, 5)), 0);
    // Its bottom is at 35 against 7 for the low one, and yet the quad keeps the same size: height
    // affects the alpha, not the footprint.
    Shadow* high = effects.CreateShadow("", "", Owner(Vector3(10, 20, 40), Vector3(2, 3, 5)), 2);
    effects.Update();

    const BoundingBox& lowBox = low->GetModel()->octree->nodes[0].box;
    const BoundingBox& highBox = high->GetModel()->octree->nodes[0].box;
    EXPECT_NEAR(lowBox.halfSize.x, 2.0f, 1e-4f);
    EXPECT_NEAR(lowBox.halfSize.y, 3.0f, 1e-4f);
    // No light in the level: shifted by (1, -1).
    EXPECT_NEAR(lowBox.centre.x, 11.0f, 1e-4f);
    EXPECT_NEAR(lowBox.centre.y, 19.0f, 1e-4f);
    EXPECT_NEAR(lowBox.centre.z, 0.1f, 1e-4f);
    // Two layers apart gives 0.02, so each layer's floor lies 0.01 above the one below.
    EXPECT_NEAR(highBox.centre.z - lowBox.centre.z, 0.02f, 1e-4f);
    EXPECT_NEAR(highBox.halfSize.x, 2.0f, 1e-4f);

    const uint32_t flags = low->GetModel()->flags;
    EXPECT_TRUE(flags & ModelFlags::DrawClassB);
    // Without this flag the key made from layer and slot would give way to a computed depth.
    EXPECT_TRUE(flags & ModelFlags::KeepSortKey);
    EXPECT_FALSE(flags & (ModelFlags::DrawClassA | ModelFlags::CullClockwise | ModelFlags::Lighting));
}

TEST_F(ShadowTest, SortKeysOrderLayersThenSlotsModulo250)
{
    // Slot 253 modulo 250 is 3, so both slots share one key.
    EXPECT_FLOAT_EQ(Shadow::SortKeyOf(0, 3), Shadow::SortKeyOf(0, 253));
    EXPECT_GT(Shadow::SortKeyOf(0, 3), Shadow::SortKeyOf(0, 4));
    // Slot 249 has the lowest key of layer 0 and must still lie above the first of layer 1, or
    // shadows of two layers would mix.
    EXPECT_GT(Shadow::SortKeyOf(0, 249), Shadow::SortKeyOf(1, 0));
    EXPECT_FLOAT_EQ(Shadow::SortKeyOf(2, 1), -0.03f - 0.00006f);
}

TEST_F(ShadowTest, HiddenShadowIsNotUpdatedAndLightMovesTheShift)
{
    ContentKit::LightingRecord record;
    ContentKit::LightingLight light;
    light.position = Vector3(-3, -4, 50);
    record.lights = {light};
    WriteData("data/lighting/one.txt", ContentKit::SceneryTextWriter::BuildLighting(record));
    Lighting lit(engine.get(), "one.txt");
    Effects effects(engine.get(), &lit);
    Shadow* shadow = effects.CreateShadow("", "", Owner(Vector3(0, 0, 1), Vector3(1, 1, 1)), 0);
    effects.Update();
    const BoundingBox& box = shadow->GetModel()->octree->nodes[0].box;
    // Seen from the light at (-3, -4) the owner lies in direction (3, 4), of length 5, which gives
    // a shift of (0.6, 0.8). The light's height of 50 does not enter, or the shift would be far
    // smaller.
    EXPECT_NEAR(box.centre.x, 0.6f, 1e-4f);
    EXPECT_NEAR(box.centre.y, 0.8f, 1e-4f);

    shadow->GetModel()->flags &= ~ModelFlags::Visible;
    // The bottom is now at 15, which would give an alpha of 0.5 if the hidden shadow were updated.
    shadow->Place(Owner(Vector3(0, 0, 16), Vector3(1, 1, 1)));
    effects.Update();
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), 1.0f);
}

} // namespace
