/*
 * Checks the cameras of a CameraManager on a running render engine: projection and view matrices,
 * axes, frustum, projection to the screen, slot handling and what Apply sends to the device. Tests
 * change a camera's fields and then call the manager's Update, which works out the matrices and
 * planes they read. Camera_D3D7 adds projections for the device beside the general one, and the
 * expected numbers for both are written out by hand.
 */
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Camera_D3D7.h"

#include "tests/engine/render/RenderTestEngine.h"

using namespace VantorEngine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderSystem = &engine.Start();
        manager = std::make_unique<CameraManager>(engine.log.get(), engine.memoryManager.get(), engine.window.get(),
                                                  renderSystem);
    }
    // The manager holds pointers into the engine, so it is released first, while the log, memory
    // manager and render system still exist.
    void TearDown() override { manager.reset(); }

    // Compares a sparse matrix: the listed elements within the tolerance, and all the others with
    // exactly zero, so a stray value in an unlisted place fails too.
    static void ExpectElements(const Matrix4& m, std::initializer_list<std::pair<int, float>> elements,
                               float tolerance = 0.00002f)
    {
        bool listed[16] = {};
        for (const auto& [index, value] : elements) {
            EXPECT_NEAR(value, m.m[index], tolerance) << "element " << index;
            listed[index] = true;
        }
        for (int i = 0; i < 16; ++i)
            if (!listed[i]) {
                EXPECT_EQ(0.0f, m.m[i]) << "element " << i;
            }
    }

    RenderTest::RenderEngine engine;
    RenderSystem_D3D7* renderSystem = nullptr;
    std::unique_ptr<CameraManager> manager;
};

TEST_F(CameraTest, DefaultPerspectiveMatrices)
{
    auto* camera = static_cast<Camera_D3D7*>(manager->defaultCamera);
    manager->Update();
    // The numbers fit a 60 degree vertical view and a 4:3 shape: 1 / tan(30) = 1.73205, and
    // divided by 4/3 that is 1.29904. Near 1 and far 1000 give 1000 / 999 = 1.001001, so device
    // depth runs from 0 to 1 along positive z.
    ExpectElements(camera->deviceProjection,
                   {{0, 1.29904f}, {5, 1.73205f}, {10, 1.001001f}, {11, 1}, {14, -1.001001f}});
    ExpectElements(camera->deviceZBiasedProjection,
                   {{0, 1.29904f}, {5, 1.73205f}, {10, 1.001f}, {11, 1}, {14, -1.001f}});
    EXPECT_TRUE(camera->zBiasedProjection == camera->deviceZBiasedProjection);
    // The general projection looks along negative z with depth from -1 to 1: -(1000 + 1) / 999 =
    // -1.002002 and -2 * 1000 / 999 = -2.002002.
    ExpectElements(camera->projection, {{0, 1.29904f}, {5, 1.73205f}, {10, -1.002002f}, {11, -1}, {14, -2.002002f}});
}

TEST_F(CameraTest, OrthographicMatrices)
{
    auto* camera = static_cast<Camera_D3D7*>(manager->CreateCamera(true));
    camera->width = 800;
    camera->height = 600;
    manager->Update();
    // Scales are 2 / 800 = 0.0025 and 2 / 600 = 0.0033333, and the offsets of -1 put the origin in
    // the lower left corner. With -1 / 999 in both depth elements, z = -1 maps to 0 and z = -1000
    // to 1.
    ExpectElements(camera->deviceProjection,
                   {{0, 0.0025f}, {5, 0.0033333f}, {10, -0.001001f}, {12, -1}, {13, -1}, {14, -0.001001f}, {15, 1}});
    ExpectElements(camera->deviceZBiasedProjection,
                   {{0, 0.0025f}, {5, 0.0033333f}, {10, -0.000999f}, {12, -1}, {13, -1}, {14, -0.000999f}, {15, 1}});
    ExpectElements(camera->projection,
                   {{0, 0.0025f}, {5, 0.0033333f}, {10, -0.002002f}, {12, -1}, {13, -1}, {14, -1.002002f}, {15, 1}});
}

TEST_F(CameraTest, TheWindowsShapeChangesNoProjection)
{
    Camera* camera = manager->defaultCamera;
    manager->Update();
    const Matrix4 before = camera->projection;
    // Goes from the startup window to a 16:9 one. Update must pick up the new viewport size while
    // the projection keeps its shape.
    engine.window->width = 1280;
    engine.window->height = 720;
    manager->Update();
    EXPECT_TRUE(before == camera->projection);
    EXPECT_EQ(1280u, manager->viewportWidth);
    EXPECT_EQ(720u, manager->viewportHeight);
}

TEST_F(CameraTest, ViewAndAxesFromAnglesAndPosition)
{
    Camera* camera = manager->defaultCamera;
    camera->angles = Vector3(0.3f, 0, 0.5f);
    camera->position = Vector3(1, 2, 3);
    manager->Update();
    // Built from cos 0.5 = 0.8775826, sin 0.5 = 0.4794255, cos 0.3 = 0.9553365 and sin 0.3 =
    // 0.2955202. The last row is the position moved into view space and negated: -(1 * 0.8775826 -
    // 2 * 0.4794255) = 0.0812685.
    const float expected[16] = {0.8775826f, 0.4580127f, -0.1416799f, 0, -0.4794255f, 0.8383866f,  -0.2593434f, 0,
                                0,          0.2955202f, 0.9553365f,  0, 0.0812685f,  -3.0213466f, -2.2056428f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], camera->view.m[i], 0.00001f) << i;
    // The right axis is the first column of the view matrix, elements 0, 4 and 8.
    EXPECT_NEAR(0.8775826f, camera->rightAxis.x, 0.00001f);
    EXPECT_NEAR(-0.4794255f, camera->rightAxis.y, 0.00001f);
    EXPECT_NEAR(0.0f, camera->rightAxis.z, 0.00001f);
    const Vector3 look = camera->lookAxis;
    EXPECT_NEAR(1.0f, std::sqrt(look.x * look.x + look.y * look.y + look.z * look.z), 0.00001f);

    // The y angle is not used.
    const Matrix4 view = camera->view;
    camera->angles.y = 1.2f;
    manager->Update();
    EXPECT_TRUE(view == camera->view);
}

TEST_F(CameraTest, APointStraightAheadProjectsToTheViewportsCentre)
{
    Camera* camera = manager->defaultCamera;
    manager->Update();
    const Vector2 centre = manager->ProjectToScreen(camera, Vector3(0, 0, -10));
    EXPECT_NEAR(manager->viewportWidth / 2.0f, centre.x, 0.01f);
    EXPECT_NEAR(manager->viewportHeight / 2.0f, centre.y, 0.01f);
    // y grows upwards.
    EXPECT_GT(manager->ProjectToScreen(camera, Vector3(0, 1, -10)).y, centre.y);
}

TEST_F(CameraTest, TheFrustumFollowsTheCamera)
{
    Camera* camera = manager->defaultCamera;
    camera->position = Vector3(0, 0, 5);
    manager->Update();
    // A point is inside when no plane has it on its negative side; the planes face inwards.
    auto inside = [camera](const Vector3& p) {
        for (int i = 0; i < 6; ++i)
            if (camera->frustum[i].Distance(p) < 0)
                return false;
        return true;
    };
    // The camera stands at z = 5 and looks along negative z, so the origin is 5 ahead and z = 10
    // is 5 behind. At a distance of 5 the view reaches about 5 / 1.29904 = 3.8 to each side, far
    // short of 50.
    EXPECT_TRUE(inside(Vector3(0, 0, 0)));
    EXPECT_FALSE(inside(Vector3(0, 0, 10)));
    EXPECT_FALSE(inside(Vector3(50, 0, 0)));
}

TEST_F(CameraTest, SlotsAreReusedMostRecentlyFreedFirstAndUpdatesKeepCreationOrder)
{
    Camera* a = manager->CreateCamera(false);
    Camera* b = manager->CreateCamera(false);
    Camera* c = manager->CreateCamera(false);
    // Finds the position of a camera in the slot array; a camera that is not there gives the
    // array's size.
    auto slotOf = [this](Camera* camera) {
        const auto& slots = manager->cameras.slots;
        return uint32_t(std::find(slots.begin(), slots.end(), camera) - slots.begin());
    };
    EXPECT_EQ(0u, slotOf(manager->defaultCamera));
    EXPECT_EQ(1u, slotOf(a));
    EXPECT_EQ(3u, slotOf(c));
    // Frees slot 2 and then slot 1. The last one freed is handed out first, so d gets slot 1 and e
    // slot 2.
    manager->DestroyCamera(b);
    manager->DestroyCamera(a);
    Camera* d = manager->CreateCamera(false);
    Camera* e = manager->CreateCamera(false);
    EXPECT_EQ(1u, slotOf(d));
    EXPECT_EQ(2u, slotOf(e));
    std::vector<Camera*> order;
    manager->cameras.ForEach([&](Camera* camera) { order.push_back(camera); });
    // The walk follows creation, not slot numbers: the slots visited are 0, 3, 1 and 2.
    EXPECT_EQ((std::vector<Camera*>{manager->defaultCamera, c, d, e}), order);
    // Destroying null is allowed and changes nothing: four cameras remain.
    manager->DestroyCamera(nullptr);
    EXPECT_EQ(4u, manager->cameras.liveIndices.size());
}

TEST_F(CameraTest, ApplyingSendsTheViewThroughTheCache)
{
    Camera* camera = manager->defaultCamera;
    camera->position = Vector3(0, 0, 5);
    manager->Update();
    camera->Apply();
    EXPECT_TRUE(renderSystem->view == camera->view);
    // Applying again sends only the projection: the view is cached.
    auto& device = *renderSystem->device;
    const uint64_t before = device.StateCallCount();
    camera->Apply();
    const uint64_t applied = device.StateCallCount();
    // Sends one projection directly to the device to measure its cost in state calls. The second
    // Apply must have cost exactly as much, which leaves no room for the view.
    device.SetTransform(platform::TransformKind::Projection, static_cast<Camera_D3D7*>(camera)->deviceProjection.m);
    EXPECT_EQ(applied - before, device.StateCallCount() - applied);
    EXPECT_EQ(0, engine.CountLogged("Error"));
}

} // namespace
