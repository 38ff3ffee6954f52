/*
 * Checks how a level's environment is built from its two files, a text listing background and
 * scene models and a binary file of plants. The tests write both with the content writers, build
 * lighting and effects, and then construct an Environment, whose models they inspect for flags,
 * shaders, animation and sort keys. Detail level and caustic switch come in through the effects,
 * so these are built first. Damaged files are fed in as well, with the engine's model count taken
 * before and after to show that a failed level leaves no model behind.
 */
#include "game/scenery/Environment.h"

#include "game/scenery/Effects.h"
#include "game/scenery/Lighting.h"

#include "engine/core/Error.h"
#include "engine/core/Matrix4.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/Octree.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/meshes/SceneryMeshes.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"
#include "tools/contentkit/writers/PlantsWriter.h"
#include "tools/contentkit/writers/SceneryTextWriter.h"

#include <filesystem>

using namespace Corvalid;
using namespace VantorEngine;
using ContentKit::EnvironmentModelLine;
using ContentKit::EnvironmentRecord;
using ContentKit::PlantPlacement;
using ContentKit::SceneryTextWriter;

namespace {

// Holds the models the environment files may name and the helpers to write those files. Each test
// writes its files before it builds the environment, which reads them in its constructor.
class EnvironmentTest : public SceneryTest::SceneryFixture {
protected:
    EnvironmentTest()
    {
        using ContentKit::ModelPackageWriter;
        const auto plain = ModelPackageWriter::Textured("");
        // Simple boxes do, as the tests look at flags and keys rather than shapes. Their half size
        // of 1 also tells them apart from the fallback box, whose half size is 0.5.
        for (const char* name : {"backdrop", "floor", "rock", "caustic_glow", "rays"})
            ModelPackageWriter::Write(temp.File(std::string("data/models/environment/") + name + ".mlf"),
                                      {{{ContentKit::MakeBox(Vector3(-1, -1, 0), Vector3(1, 1, 1))}, plain}});
        // The plant is the one model here with several frames, so that its animation can be seen
        // to play and loop.
        ModelPackageWriter::Write(temp.File("data/models/environment/plants/frond.mlf"),
                                  {{ContentKit::FrondFrames(2.0f, 10.0f, 2, 10, 1.0f), plain}},
                                  ContentKit::ModelWriter::DefaultDrawFlags, 5.0f);
        WriteData("data/lighting/none.txt", SceneryTextWriter::BuildLighting({}));
    }

    // Lighting and effects as the level builds them before its environment.
    void BuildEffects()
    {
        // The effects point to the lighting, so it is made first here and released last in the
        // destructor. A test that calls this again resets the effects beforehand, or they would be
        // left pointing to a replaced lighting.
        lighting = std::make_unique<Lighting>(engine.get(), "none.txt");
        effects = std::make_unique<Effects>(engine.get(), lighting.get());
    }
    ~EnvironmentTest() override
    {
        effects.reset();
        lighting.reset();
    }

    // Leaves the rest at the record's defaults, which describe an opaque, depth-tested model that
    // is not late: a bare line is a wall.
    static EnvironmentModelLine Line(const std::string& name)
    {
        EnvironmentModelLine line;
        line.name = name;
        return line;
    }

    // A background model, an opaque floor drawn late, a caustic model, a
    // late blended model, a rock and an opaque model without depth test, as
    // a level file lists them.
    EnvironmentRecord Typical() const
    {
        EnvironmentRecord record;
        record.background = {255, 128, 0};
        EnvironmentModelLine backdrop = Line("Backdrop.mlf");
        backdrop.textured = true;
        backdrop.texture = "water.jpg";
        record.backgroundModels = {backdrop};
        EnvironmentModelLine floor = Line("floor.mlf");
        // This flag adds a caustic stage to the floor's own shader. It differs from the caustic
        // model below, which is a separate mesh and drops out altogether when the caustic is
        // switched off.
        floor.caustic = true;
        floor.causticScale = 4.0f;
        floor.speed = 3.0f;
        floor.late = true;
        EnvironmentModelLine glow = Line("caustic_glow.mlf");
        glow.textured = true;
        glow.texture = "glow.jpg";
        EnvironmentModelLine rays = Line("rays.mlf");
        rays.textured = true;
        rays.texture = "ray.jpg";
        // The word NONE stands for no opacity texture and must not be loaded as a file name.
        rays.opacity = "NONE";
        rays.late = true;
        rays.depthTest = false;
        rays.lighting = false;
        // Copied once the other fields are set, so that the two ray models differ in their opacity
        // alone and any difference in the result comes from blending.
        EnvironmentModelLine blended = rays;
        blended.opacity = "ray_alpha.jpg";
        EnvironmentModelLine rock = Line("rock.mlf");
        rock.depthTest = false;
        // The order matters: the tests find the models by index, and the index also enters the
        // sort keys. The floor is 0, the glow 1, the blended rays 2, the rock 3 and the plain rays
        // 4.
        record.sceneModels = {floor, glow, blended, rock, rays};
        return record;
    }

    void WriteEnvironment(const std::string& folder, const std::string& name, const std::string& text)
    {
        WriteData("data/environment/" + folder + "/" + name, text);
    }
    void WritePlants(const std::string& name, const std::vector<PlantPlacement>& plants)
    {
        WriteData("data/environment/plants/" + name, ContentKit::PlantsWriter::Build(plants));
    }

    std::unique_ptr<Lighting> lighting;
    std::unique_ptr<Effects> effects;
};

TEST_F(EnvironmentTest, WrittenFilesBuildTheBackgroundSceneAndPlants)
{
    EnvironmentRecord record = Typical();
    // An opaque model with depth test that is not late: a wall.
    record.sceneModels.push_back(Line("rock.mlf"));
    WriteEnvironment("high", "level.txt", SceneryTextWriter::BuildEnvironment(record));
    PlantPlacement plant;
    // A plant is named without folder or extension; the model read for it is plants/frond.mlf.
    plant.name = "frond";
    plant.world = Matrix4::Translation(Vector3(30, 40, 0));
    // The same plant twice must give two models of its own, each with its own key.
    WritePlants("level.ptf", {plant, plant});
    BuildEffects();
    Environment environment("level.txt", "level.ptf", engine.get(), effects.get());

    const Color& clear = engine->renderSystem->backgroundColor;
    // The file's 128 out of 255 becomes about 0.502. Green is the telling channel, since 255 and 0
    // would also come out right from a mere clamp.
    EXPECT_NEAR(clear.y, 128.0f / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(clear.w, 1.0f);

    ASSERT_EQ(environment.GetBackgroundModels().size(), 1u);
    const Model& backdrop = *environment.GetBackgroundModels()[0];
    EXPECT_EQ(backdrop.camera, environment.GetInterfaceCamera());
    EXPECT_TRUE(backdrop.flags & ModelFlags::KeepSortKey);
    EXPECT_TRUE(backdrop.flags & ModelFlags::Backdrop);
    EXPECT_FALSE(backdrop.flags & (ModelFlags::ZTest | ModelFlags::Lighting | ModelFlags::CullClockwise));
    // A fixed key far below those of the scene models. KeepSortKey is needed with it, or a depth
    // computed for the frame would take its place.
    EXPECT_FLOAT_EQ(backdrop.sortKey, -1000000.0f);
    EXPECT_EQ(backdrop.surfaces[0]->descriptor->stages[0].textureName, "water.jpg");

    const auto& scene = environment.GetSceneModels();
    // Five models of the typical level, the added wall and two plants, in that order.
    ASSERT_EQ(scene.size(), 8u);
    // The late floor is drawn after every other opaque model.
    const Model& floor = *scene[0];
    EXPECT_TRUE(floor.flags & ModelFlags::KeepSortKey);
    EXPECT_TRUE(floor.flags & ModelFlags::ZTest);
    EXPECT_GT(floor.sortKey, 10000.0f);
    EXPECT_FLOAT_EQ(floor.animation->speed, 3.0f);
    EXPECT_TRUE(floor.animation->loop && floor.animation->playing);
    // The floor has no texture of its own, so the caustic is its only stage. A device with fewer
    // than two units gets none, although the floor's shader is still empty.
    EXPECT_EQ(floor.surfaces[0]->descriptor->stageCount, engine->renderSystem->textureUnits >= 2 ? 1u : 0u);

    const ShaderDescriptor& glow = *scene[1]->surfaces[0]->descriptor;
    EXPECT_TRUE(glow.flags & ShaderDescriptor::AlphaBlending);
    EXPECT_EQ(glow.sourceBlend, 2u);
    EXPECT_EQ(glow.destinationBlend, 5u);
    EXPECT_TRUE(scene[1]->flags & ModelFlags::DrawClassB);
    // Models drawn by list order get -0.001 times their index, here 1. The steps are small but
    // keep neighbours from sharing a key.
    EXPECT_FLOAT_EQ(scene[1]->sortKey, -0.001f);

    const Model& blended = *scene[2];
    EXPECT_TRUE(blended.flags & ModelFlags::DrawClassB);
    EXPECT_FALSE(blended.flags & (ModelFlags::DrawClassA | ModelFlags::ZTest | ModelFlags::Lighting));
    // Being late takes a further 0.9 off a blended model's key, and its index 2 still adds -0.002.
    // It thus stays clear of the other keys made from an index, which would need 900 models to
    // reach that far.
    EXPECT_FLOAT_EQ(blended.sortKey, -0.9f - 0.002f);

    const Model& rock = *scene[3];
    EXPECT_TRUE(rock.flags & ModelFlags::KeepSortKey);
    EXPECT_FALSE(rock.flags & ModelFlags::ZTest);
    // Without a depth test, depth cannot order the rock, so it too gets a fixed key from its index
    // 3.
    EXPECT_FLOAT_EQ(rock.sortKey, -0.003f);

    // "NONE" is no opacity: not blended, so an opaque model without depth test.
    const Model& rays = *scene[4];
    EXPECT_FALSE(rays.surfaces[0]->descriptor->flags & ShaderDescriptor::AlphaBlending);
    EXPECT_EQ(rays.surfaces[0]->descriptor->stages[0].opacityName, "");
    // These rays are marked late as well, but being opaque and without depth test they get the
    // plain index key, without the 0.9.
    EXPECT_FLOAT_EQ(rays.sortKey, -0.004f);

    // The wall's key is its depth in front of the camera, computed each frame.
    EXPECT_FALSE(scene[5]->flags & ModelFlags::KeepSortKey);
    EXPECT_TRUE(scene[5]->flags & ModelFlags::ZTest);

    for (size_t k = 6; k < 8; ++k) {
        const Model& frond = *scene[k];
        EXPECT_TRUE(frond.flags & ModelFlags::DrawClassB);
        // Plants go on counting where the scene models stop, so the two get -0.006 and -0.007.
        EXPECT_FLOAT_EQ(frond.sortKey, -0.001f * k);
        EXPECT_TRUE(frond.animation->playing && frond.animation->loop);
        // The plants need not start at the same moment, so only the range of the time is checked.
        EXPECT_LT(frond.animation->time, 10.0f);
        EXPECT_NEAR(frond.octree->nodes[0].box.centre.x, 30.0f, 1e-3f);
        // Element 7 is the Y translation, 40 from the placement, as the matrix keeps its
        // translation in the fourth column.
        EXPECT_NEAR(frond.world.m[7], 40.0f, 1e-5f);
    }
}

TEST_F(EnvironmentTest, DeletingTheEnvironmentDeletesItsModels)
{
    WriteEnvironment("high", "level.txt", SceneryTextWriter::BuildEnvironment(Typical()));
    WritePlants("level.ptf", {});
    // Built before the first count, so that the models belonging to the effects are in all three
    // counts and cancel out.
    BuildEffects();
    int before = 0, during = 0, after = 0;
    engine->modelManager->models.ForEach([&](Model*) { ++before; });
    {
        Environment environment("level.txt", "level.ptf", engine.get(), effects.get());
        engine->modelManager->models.ForEach([&](Model*) { ++during; });
    }
    engine->modelManager->models.ForEach([&](Model*) { ++after; });
    // One background model and five scene models; the plants file is empty.
    EXPECT_EQ(during, before + 6);
    EXPECT_EQ(after, before);
}

// Which file is read and whether plants come depends on the detail level and
// the caustic switch.
TEST_F(EnvironmentTest, DetailAndCausticSwitchesChooseWhatIsBuilt)
{
    EnvironmentRecord high = Typical();
    EnvironmentRecord low;
    // The low file lists a single model, so the count alone tells which of the two files was read.
    low.sceneModels = {Line("floor.mlf")};
    WriteEnvironment("high", "level.txt", SceneryTextWriter::BuildEnvironment(high));
    WriteEnvironment("low", "level.txt", SceneryTextWriter::BuildEnvironment(low));
    PlantPlacement plant;
    plant.name = "frond";
    WritePlants("level.ptf", {plant});

    struct Case {
        const char* detail;
        const char* caustic;
        const char* plants;
        size_t sceneModels;
    };
    // The high file gives five models and the plant makes six. Without the caustic model there are
    // four and the plant, again five. A missing plants file fails the level if it is opened, so
    // the middle cases also prove that it is not even looked for.
    const Case cases[] = {
        {"1", "1", "level.ptf", 6},
        {"0", "1", "missing.ptf", 1},  // low sub-folder; no plants file is opened
        {"-1", "1", "missing.ptf", 5}, // high sub-folder, no plants
        {"2", "0", "level.ptf", 5},    // the caustic model is skipped
    };
    for (const Case& c : cases) {
        // Both variables are set before BuildEffects, as the new effects read them when they are
        // made and the environment asks the effects.
        Set("r_environment_detail", c.detail);
        Set("r_caustic", c.caustic);
        BuildEffects();
        Environment environment("level.txt", c.plants, engine.get(), effects.get());
        ASSERT_EQ(environment.GetSceneModels().size(), c.sceneModels) << c.detail << " " << c.caustic;
        if (std::string(c.caustic) == "0") {
            // The skipped model does not count for the sort keys that follow.
            EXPECT_FLOAT_EQ(environment.GetSceneModels()[1]->sortKey, -0.9f - 0.001f);
            // With the caustic off the floor itself stays, but gets no caustic stage.
            EXPECT_EQ(environment.GetSceneModels()[0]->surfaces[0]->descriptor->stageCount, 0u);
        }
        effects.reset();
    }
}

// A damaged environment or plants file fails the level with an empty Error,
// the reason logged, and no model of it left behind.
TEST_F(EnvironmentTest, DamagedFilesFailTheLevelWithTheReasonLogged)
{
    const std::string whole = SceneryTextWriter::BuildEnvironment(Typical());
    PlantPlacement plant;
    plant.name = "frond";
    const std::string plants = ContentKit::PlantsWriter::Build({plant, plant});
    std::string wrongMagic = plants;
    // Byte 5 lies within the format mark at the head of the file, so the rest of the file stays
    // valid and the mark alone causes the refusal.
    wrongMagic[5] = 'X';
    std::string hugeCount = plants;
    // The plant count takes bytes 13 to 16. Four times 0x7f makes 2139062143, the largest such
    // pattern that is still positive as a signed number, so a check for negative counts would not
    // catch it.
    hugeCount[13] = hugeCount[14] = hugeCount[15] = hugeCount[16] = '\x7f';
    // The header's size follows the cut, so only the body is short.
    std::string cutPlants = plants.substr(0, plants.size() - 10);
    // Only the lowest byte of the size is rewritten, which is enough as long as the cut does not
    // change the higher ones.
    cutPlants[0] = static_cast<char>(cutPlants.size());

    struct Case {
        const char* what;
        std::string environment; // empty: no file
        std::string plants;      // empty: no file
        std::string logged;
    };
    // Each file is named as it lies on disk.
    const std::string environmentFile = "\"" + temp.File("data/environment/high/level.txt") + "\" ";
    const std::string plantsFile = "\"" + temp.File("data/environment/plants/level.ptf") + "\" ";
    // A text starts with three colour values and the number of background models. "0 0 0 2" thus
    // promises two models and the text stops within the first, while "0 0 0 0 999999999" has no
    // background and a scene count far beyond what follows. Each count has to be refused by name
    // in the log.
    const Case cases[] = {
        {"missing environment", "", plants, "level.txt"},
        {"cut environment", whole.substr(0, whole.rfind(' ')), plants, environmentFile + "ends too early"},
        {"cut in the first list", "0 0 0 2 backdrop.mlf 1 water.jpg", plants, "ends too early"},
        {"negative count", "0 0 0 -1", plants, environmentFile + "has -1 background models"},
        {"huge count", "0 0 0 0 999999999 floor.mlf 0", plants, "has 999999999 scene models"},
        {"missing plants", whole, "", "level.ptf"},
        {"plants of another format", whole, wrongMagic, "Incorrect " + plantsFile + "file format"},
        {"plants count beyond the file", whole, hugeCount, plantsFile + "lists 2139062143 plants but holds fewer"},
        {"plants cut short", whole, cutPlants, "Failed to read"},
    };
    BuildEffects();
    // The effects' own models are already loaded here, so this is the count that each failed level
    // must return to.
    int before = 0;
    engine->modelManager->models.ForEach([&](Model*) { ++before; });
    for (const Case& c : cases) {
        // Both files go before each case, or one left by the case before would hide that a file is
        // missing. Removing a file that is not there is no error.
        std::filesystem::remove(temp.File("data/environment/high/level.txt"));
        std::filesystem::remove(temp.File("data/environment/plants/level.ptf"));
        if (!c.environment.empty())
            WriteEnvironment("high", "level.txt", c.environment);
        if (!c.plants.empty())
            WriteData("data/environment/plants/level.ptf", c.plants);
        // Drops the messages of the case before, so that the search below can find only what this
        // case has logged.
        engine->log->ClearFrameMessages();
        try {
            // The constructor must throw. Its destructor does not run in that case, so the models
            // loaded up to the damaged spot have to be released on the way out of the constructor.
            Environment environment("level.txt", "level.ptf", engine.get(), effects.get());
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const Error& error) {
            EXPECT_EQ(error.message, "") << c.what;
        }
        EXPECT_TRUE(Logged(c.logged)) << c.what;
        int after = 0;
        engine->modelManager->models.ForEach([&](Model*) { ++after; });
        // Matters most for the damaged plants files, which come with an intact environment file
        // whose models may be loaded by then.
        EXPECT_EQ(after, before) << c.what;
    }
}

TEST_F(EnvironmentTest, PlantsFileRoundTripsNamesAndMatrices)
{
    std::vector<PlantPlacement> plants(3);
    for (size_t i = 0; i < plants.size(); ++i) {
        plants[i].name = "frond";
        // Each plant gets its own position and angle, x 0, 10 and 20 with turns of 0, 0.5 and 1
        // radian, so that swapped or repeated matrices would be noticed.
        plants[i].world = Matrix4::Translation(Vector3(float(i) * 10, -5, 0)) * Matrix4::RotationZ(0.5f * i) *
                          Matrix4::Scaling(Vector3(1.5f, 1.5f, 1.5f));
    }
    WritePlants("three.ptf", plants);
    WriteEnvironment("high", "empty.txt", SceneryTextWriter::BuildEnvironment({}));
    BuildEffects();
    Environment environment("empty.txt", "three.ptf", engine.get(), effects.get());
    ASSERT_EQ(environment.GetSceneModels().size(), 3u);
    for (size_t i = 0; i < plants.size(); ++i) {
        // Compared exactly and not within a tolerance: the file has to carry each float of the
        // matrix unchanged, scaling and rotation included.
        EXPECT_TRUE(environment.GetSceneModels()[i]->world == plants[i].world) << i;
        EXPECT_EQ(environment.GetSceneModels()[i]->name.find("frond") != std::string::npos, true);
    }
    // A plant without a name is refused when the file is written, before any reader could meet it.
    EXPECT_THROW(ContentKit::PlantsWriter::Build({PlantPlacement{}}), std::invalid_argument);
}

// Names of models that do not exist are no file error: each becomes the
// model manager's unit box and the level goes on.
TEST_F(EnvironmentTest, UnknownModelNamesBecomeFallbackBoxes)
{
    EnvironmentRecord record;
    record.backgroundModels = {Line("no_backdrop.mlf")};
    record.sceneModels = {Line("no_such_rock.mlf")};
    WriteEnvironment("high", "unknown.txt", SceneryTextWriter::BuildEnvironment(record));
    PlantPlacement plant;
    plant.name = "no_such_plant";
    WritePlants("unknown.ptf", {plant});
    BuildEffects();
    Environment environment("unknown.txt", "unknown.ptf", engine.get(), effects.get());
    ASSERT_EQ(environment.GetSceneModels().size(), 2u);
    // The unit box has a half size of 0.5, which none of the fixture's boxes has, so this proves
    // that the fallback was used for the rock and the plant alike.
    for (const Model* model : environment.GetSceneModels())
        EXPECT_NEAR(model->octree->nodes[0].box.halfSize.x, 0.5f, 1e-4f);
    EXPECT_EQ(environment.GetBackgroundModels().size(), 1u);
}

// The writers only return strings, so no engine or fixture is needed.
TEST(SceneryTextWriterTest, RefusesWhatTheReadersRefuse)
{
    EnvironmentRecord spaced;
    spaced.sceneModels = {EnvironmentModelLine{}};
    // Fields are separated by blanks, so the reader would take the second word for the next field
    // and misread the rest of the line.
    spaced.sceneModels[0].name = "two words";
    EXPECT_THROW(SceneryTextWriter::BuildEnvironment(spaced), std::invalid_argument);
    // The highest number accepted for a fish is 28: 29 and -1 are refused and 28 itself passes
    // below.
    EXPECT_THROW(SceneryTextWriter::BuildFish({"fish.mlf", 29}), std::invalid_argument);
    EXPECT_THROW(SceneryTextWriter::BuildFish({"fish.mlf", -1}), std::invalid_argument);
    EXPECT_NO_THROW(SceneryTextWriter::BuildFish({"fish.mlf", 28}));
    ContentKit::LightingRecord many;
    // One light above the limit, the smallest count that must be refused.
    many.lights.resize(SceneryTextWriter::MaxLights + 1);
    EXPECT_THROW(SceneryTextWriter::BuildLighting(many), std::invalid_argument);
}

} // namespace
