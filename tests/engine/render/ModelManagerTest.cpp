// The model manager's frame: draw order, statistics, hidden and empty
// models, deferred deletion, skipped surfaces, two-pass culling and the one
// scene per frame, with overlapping transparent models read back.
#include "engine/render/ModelManager.h"

#include "engine/render/Light.h"

#include "engine/render/ModelFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/engine/render/ModelFixture.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"

#include <algorithm>
#include <functional>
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
        colour.a = 128;
        return Square(name, colour, z, 4.0f, flags, true);
    }
    Model* Square(const std::string& name, ContentKit::Rgba colour, float z, float size, uint32_t flags, bool blended)
    {
        ContentKit::ModelWriter writer(ContentKit::ModelKind::Static, 1, 0.0f, flags);
        ContentKit::Mesh square = ContentKit::MakePlane(size, size, 1);
        square.Translate(Vector3(0.0f, 0.0f, z));
        writer.AddSurface(square, 0);
        Install("data\\models\\" + name + ".mlf", writer.Build());
        InstallLibrary(name, name, colour, blended);
        return manager->LoadModel(name + ".mlf", nullptr, 0);
    }
    // Every fourth pixel of the last frame, row by row.
    std::vector<Rgb> Picture() const
    {
        std::vector<Rgb> pixels;
        for (uint32_t y = 0; y < 480; y += 4)
            for (uint32_t x = 0; x < 640; x += 4)
                pixels.push_back(At(x, y));
        return pixels;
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
        {"backdrop", 0x200 | ModelFlags::Backdrop, -1000000.0f},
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
    const std::vector<std::string> expected = {"A5", "both",       "A9",        "backdrop", "B9",
                                               "B5", "GUI parent", "GUI child", "text",     "neither"};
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

// Like models marked for batching that follow one another in the draw order
// cost one draw call and draw the same picture as one call each: overlapping
// half-transparent panes (their blending order kept) and lit boxes turned and
// stretched (their normals lit as before). A model unlike its neighbours (in
// its flags, or in what its copy of the shared shader sets) ends the run.
// A backdrop comes after the other class-A models and fills only the pixels
// they left uncovered, whatever its own depth: the picture is the one drawn
// with the backdrop first, without depth test, and everything over it. Its
// blended overlay still lies over it.
TEST_F(ModelManagerTest, ABackdropFillsOnlyWhatTheOpaqueModelsLeftUncovered)
{
    Model* box = Box();
    box->Transform(VantorEngine::Matrix4::Translation(Vector3(0.0f, 0.0f, -1.0f)));
    // Nearer the camera than the box, as its own depth goes.
    Model* backdrop = Square("backdrop", {20, 60, 200, 255}, 2.0f, 12.0f,
                             ModelFlags::Visible | ModelFlags::TriangleList | ModelFlags::DrawClassA |
                                 ModelFlags::KeepSortKey | ModelFlags::NoZWrite,
                             false);
    backdrop->sortKey = -1000000.0f;
    Model* overlay = Pane("overlay", {240, 240, 240, 255}, 2.5f);
    overlay->Transform(VantorEngine::Matrix4::Translation(Vector3(2.0f, 0.0f, 0.0f)));
    Frame();
    const std::vector<Rgb> first = Picture();
    ASSERT_EQ(manager->drawList.front(), backdrop);

    backdrop->flags |= ModelFlags::Backdrop;
    Frame();
    EXPECT_EQ(manager->drawList[1], backdrop);
    EXPECT_EQ(manager->drawList[2], overlay);
    const std::vector<Rgb> last = Picture();
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differing += Near(first[i], last[i], 2) ? 0 : 1;
    EXPECT_EQ(differing, 0u);
    const Rgb centre = At(320, 240), corner = At(8, 8);
    EXPECT_FALSE(Near(centre, {20, 60, 200}, 20)) << centre;
    EXPECT_TRUE(Near(corner, {20, 60, 200}, 2)) << corner;
    // The frame after it draws at the whole depth range again.
    EXPECT_FALSE(renderSystem->farDepth);
}

TEST_F(ModelManagerTest, LikeModelsMarkedForBatchingDrawInOneCallWithTheSamePicture)
{
    VantorEngine::Light* light = lights->CreateLight();
    light->type = VantorEngine::Light::Directional;
    light->direction = Vector3(-0.3f, -0.5f, -1.0f);
    light->ambient = VantorEngine::Color(0.1f, 0.1f, 0.1f, 1.0f);
    using VantorEngine::Matrix4;
    struct Case {
        const char* what;
        std::function<std::vector<Model*>()> make;
        int batchedDraws;
    };
    const Case cases[] = {
        {"overlapping panes",
         [this] {
             Model* first = Pane("shade", {40, 200, 90, 255}, 0.0f);
             std::vector<Model*> panes{first, manager->CloneModel(first, 0), manager->CloneModel(first, 0)};
             for (size_t i = 0; i < panes.size(); ++i)
                 panes[i]->Transform(Matrix4::Translation(Vector3(-1.2f + 1.2f * float(i), 0.3f * float(i), 0.0f)));
             return panes;
         },
         1},
        {"turned and stretched boxes",
         [this] {
             std::vector<Model*> boxes;
             for (int i = 0; i < 3; ++i) {
                 boxes.push_back(Box());
                 boxes.back()->Transform(Matrix4::Translation(Vector3(-2.5f + 2.5f * float(i), 0.0f, -2.0f)) *
                                         Matrix4::RotationAxis(Vector3(1.0f, 1.0f, 0.2f), 0.6f + 0.5f * float(i)) *
                                         Matrix4::Scaling(Vector3(0.6f, 1.0f + 0.3f * float(i), 0.8f)));
             }
             return boxes;
         },
         1},
        {"a middle model unlike the others",
         [this] {
             std::vector<Model*> boxes;
             for (int i = 0; i < 3; ++i) {
                 boxes.push_back(Box(i == 1 ? ModelFlags::ZBias : 0));
                 boxes.back()->Transform(Matrix4::Translation(Vector3(-2.5f + 2.5f * float(i), 0.0f, -2.0f)));
             }
             return boxes;
         },
         3},
        {"a middle model whose shader copy blends",
         [this] {
             std::vector<Model*> boxes;
             for (int i = 0; i < 3; ++i) {
                 boxes.push_back(Box());
                 boxes.back()->Transform(Matrix4::Translation(Vector3(-2.5f + 2.5f * float(i), 0.0f, -2.0f)));
             }
             ShaderDescriptor* copy = boxes[1]->surfaces[0]->descriptor;
             EXPECT_EQ(copy->shaderIndex, boxes[0]->surfaces[0]->descriptor->shaderIndex);
             copy->flags |= ShaderDescriptor::AlphaBlending;
             copy->sourceBlend = 2; // one, one: added
             copy->destinationBlend = 2;
             return boxes;
         },
         3},
    };
    for (const Case& c : cases) {
        std::vector<Model*> models = c.make();
        int draws = renderSystem->draws;
        Frame();
        const std::vector<Rgb> alone = Picture();
        EXPECT_EQ(renderSystem->draws - draws, 3) << c.what;
        for (Model* model : models)
            model->flags |= ModelFlags::Batched;
        draws = renderSystem->draws;
        Frame();
        EXPECT_EQ(renderSystem->draws - draws, c.batchedDraws) << c.what;
        const std::vector<Rgb> batched = Picture();
        size_t differing = 0;
        for (size_t i = 0; i < alone.size(); ++i)
            differing += Near(alone[i], batched[i], 2) ? 0 : 1;
        EXPECT_EQ(differing, 0u) << c.what;
        EXPECT_NE(std::count_if(alone.begin(), alone.end(), [](const Rgb& p) { return p.r + p.g + p.b > 60; }), 0)
            << c.what << ": nothing was drawn";
        for (Model* model : models)
            manager->DeleteModel(model);
    }
}

} // namespace
