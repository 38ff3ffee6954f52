// The model manager's frame: draw order, statistics, hidden and empty
// models, deferred deletion, skipped surfaces, two-pass culling and the one
// scene per frame, with overlapping transparent models read back.
#include "engine/render/ModelManager.h"

#include "engine/render/ModelFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/engine/render/ModelFixture.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using RenderTest::Near;
using RenderTest::Rgb;
using VantorEngine::Model;
using VantorEngine::ModelFlags;
using VantorEngine::ModelManager;
using VantorEngine::ShaderDescriptor;
using VantorEngine::Vector3;

class ModelManagerTest : public RenderTest::ModelFixture {
protected:
    Model* Box(uint32_t extraFlags = 0)
    {
        ShaderDescriptor descriptor;
        descriptor.SetDefault(log(), memory(), files.get(), &time, 0);
        Model* model = manager->CreateBox(descriptor, Vector3(-1.0f, -1.0f, -1.0f), Vector3(1.0f, 1.0f, 1.0f));
        model->flags |= extraFlags;
        return model;
    }
    // A 4 x 4 square at height z drawn half transparent in one colour.
    Model* Pane(const std::string& name, ContentKit::Rgba colour, float z)
    {
        const uint32_t flags = ModelFlags::Visible | ModelFlags::TriangleList | ModelFlags::ZTest |
                               ModelFlags::DrawClassB | ModelFlags::NoZWrite;
        ContentKit::ModelWriter writer(ContentKit::ModelKind::Static, 1, 0.0f, flags);
        ContentKit::Mesh pane = ContentKit::MakePlane(4.0f, 4.0f, 1);
        pane.Translate(Vector3(0.0f, 0.0f, z));
        writer.AddSurface(pane, 0);
        Install("data\\models\\" + name + ".mlf", writer.Build());
        colour.a = 128;
        InstallLibrary(name, name, colour, true);
        return manager->LoadModel(name + ".mlf", nullptr, 0);
    }
};

TEST(ModelManagerOrderTest, ClassAFirstNearestFirstThenClassBFarthestFirstThenTheRest)
{
    struct Entry {
        const char* name;
        uint32_t flags;
        float key;
    };
    const Entry entries[] = {
        {"neither", 0, -50.0f},        {"B5", 0x400, 5.0f},         {"A9", 0x200, 9.0f},
        {"B9", 0x400, 9.0f},           {"A5", 0x200, 5.0f},         {"both", 0x600, 7.0f},
        {"GUI child", 0xC00, -0.005f}, {"GUI parent", 0xC00, 0.0f}, {"text", 0xC00, -10.0f},
    };
    std::vector<std::unique_ptr<Model>> owned;
    std::vector<Model*> list;
    for (const Entry& entry : entries) {
        owned.push_back(std::make_unique<Model>());
        owned.back()->flags = entry.flags;
        owned.back()->sortKey = entry.key;
        owned.back()->name = entry.name;
        list.push_back(owned.back().get());
    }
    ModelManager::SortDrawList(list);
    std::vector<std::string> order;
    for (const Model* model : list)
        order.push_back(model->name);
    const std::vector<std::string> expected = {"A5",         "both",      "A9",   "B9",     "B5",
                                               "GUI parent", "GUI child", "text", "neither"};
    EXPECT_EQ(order, expected);
}

TEST_F(ModelManagerTest, OverlappingTransparentModelsBlendFarthestFirst)
{
    // Created nearest first, so that only the sort puts the far pane first.
    Pane("blue", {0, 0, 255, 255}, 1.0f);
    Pane("red", {255, 0, 0, 255}, 0.0f);
    Frame();
    // Red over black, then blue over that: blue dominates, a quarter red.
    const Rgb centre = At(320, 240);
    EXPECT_TRUE(Near(centre, {64, 0, 128}, 10)) << centre;
    EXPECT_EQ(manager->drawList.size(), 2u);
    EXPECT_EQ(manager->drawList[0]->name, "data\\models\\red.mlf");
}

TEST_F(ModelManagerTest, OneSceneAFrameAndNothingWhileTheDeviceIsNotReady)
{
    Box();
    Box();
    Frame();
    EXPECT_EQ(renderSystem->scenes, 1);
    EXPECT_EQ(renderSystem->draws, 2);
    EXPECT_EQ(manager->visibleModelCount, 2u);
    EXPECT_EQ(manager->drawnModelCount, 2u);
    EXPECT_EQ(manager->triangleCount, 24u);

    renderSystem->ready = false;
    manager->Update();
    renderSystem->ready = true;
    EXPECT_EQ(renderSystem->scenes, 1);
    EXPECT_EQ(renderSystem->draws, 2);
}

TEST_F(ModelManagerTest, HiddenAndEmptyModels)
{
    Model* hidden = Box();
    hidden->flags = (hidden->flags & ~ModelFlags::Static) | ModelFlags::Morph;
    hidden->flags &= ~ModelFlags::Visible;
    hidden->animation->playing = 1;
    hidden->animation->speed = 8.0f;
    Model* empty =
        manager->CreateModel(ModelFlags::Static | ModelFlags::Visible | ModelFlags::TriangleList, 4, nullptr);
    empty->SetSurface(0, 0, shaders->RegisterFromFile("none.srf", 0));
    Frame();
    EXPECT_EQ(hidden->animation->time, 0.0f);
    EXPECT_EQ(manager->visibleModelCount, 1u);
    EXPECT_EQ(manager->drawnModelCount, 0u);
    EXPECT_TRUE(manager->drawList.empty());
    EXPECT_EQ(renderSystem->draws, 0);
}

TEST_F(ModelManagerTest, SurfacesNeedingMoreStagesThanTheDeviceHasAreSkipped)
{
    ShaderDescriptor threeStages;
    threeStages.SetDefault(log(), memory(), files.get(), &time, 0);
    for (int i = 0; i < 3; ++i)
        threeStages.AddStage(0, 4, 1, 1, 1, 0.0f, "", "", 1);
    Model* model = Box();
    model->SetShader(threeStages);
    Box();
    renderSystem->textureUnits = 2;
    Frame();
    EXPECT_EQ(renderSystem->draws, 1);
}

TEST_F(ModelManagerTest, TwoPassModelsDrawEverySurfaceTwice)
{
    Box(ModelFlags::TwoPasses);
    Frame();
    EXPECT_EQ(renderSystem->cullModes, (std::vector<int32_t>{2, 1}));
    renderSystem->cullModes.clear();
    manager->models.slots[0]->flags &= ~ModelFlags::TwoPasses;
    Frame();
    EXPECT_EQ(renderSystem->cullModes, (std::vector<int32_t>{1}));
}

TEST_F(ModelManagerTest, DeferredDeletionHidesAtOnceAndDeletesLater)
{
    Model* a = Box();
    Model* b = Box();
    manager->SetDeferredDeletion(true);
    manager->DeleteModel(a);
    manager->DeleteModel(a);
    EXPECT_FALSE(a->flags & ModelFlags::Visible);
    EXPECT_EQ(manager->models.liveIndices.size(), 2u);
    manager->SetDeferredDeletion(false);
    EXPECT_EQ(manager->models.liveIndices.size(), 1u);
    EXPECT_EQ(manager->models.slots[manager->models.liveIndices[0]], b);

    // Deleting what the manager does not hold leaves the table intact.
    Model stranger;
    manager->DeleteModel(&stranger);
    manager->DeleteModel(nullptr);
    EXPECT_EQ(manager->models.liveIndices.size(), 1u);
    // The freed slot is reused.
    Model* c = Box();
    EXPECT_EQ(manager->models.slots[0], c);
}

// The camera at (0, 0, 5) looks down -z: a box beside it, one behind it and
// one beyond the far plane cost no draw; a box straddling
// the edge of the view is drawn.
TEST_F(ModelManagerTest, ModelsOutsideTheCamerasViewAreNotDrawn)
{
    struct Case {
        const char* what;
        Vector3 at;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0.0f, 0.0f, -3.0f}, true},
        {"far to the right", {60.0f, 0.0f, -3.0f}, false},
        {"behind the camera", {0.0f, 0.0f, 12.0f}, false},
        {"beyond the far plane", {0.0f, 0.0f, -2000.0f}, false},
        {"across the left edge", {-3.4f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        Model* model = Box();
        model->Transform(VantorEngine::Matrix4::Translation(c.at));
        const int draws = renderSystem->draws;
        Frame();
        EXPECT_EQ(renderSystem->draws - draws, c.drawn ? 1 : 0) << c.what;
        EXPECT_EQ(manager->drawnModelCount, c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(manager->culledModelCount, c.drawn ? 0u : 1u) << c.what;
        manager->DeleteModel(model);
    }
}

TEST_F(ModelManagerTest, TheSortKeyIsTheDepthInFrontOfTheCamera)
{
    Model* model = Box();
    model->Transform(VantorEngine::Matrix4::Translation(Vector3(0.0f, 0.0f, -3.0f)));
    Model* kept = Box(ModelFlags::KeepSortKey);
    kept->sortKey = 42.0f;
    Frame();
    EXPECT_NEAR(model->sortKey, 8.0f, 1e-4f);
    EXPECT_EQ(kept->sortKey, 42.0f);
}

} // namespace
