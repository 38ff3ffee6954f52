/*
 * Checks that lights created through the manager get the right hardware indices and defaults, and
 * that their fields take effect in rendered pixels. The picture tests set a light's public fields
 * and call LitCentre, which updates the cameras and lights, draws one quad and returns the centre
 * pixel. The other tests read the fields directly, or call Update and look at the log and the
 * device's state call count. The fixture builds a fresh engine, camera manager and light manager
 * for each test.
 */
#include "engine/render/Light.h"
#include "engine/render/LightManager.h"

#include "tests/engine/render/RenderTestEngine.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"

using namespace VantorEngine;
using namespace RenderTest;

namespace {

class LightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderSystem = &engine.Start();
        cameras = std::make_unique<CameraManager>(engine.log.get(), engine.memoryManager.get(), engine.window.get(),
                                                  renderSystem);
        lights = std::make_unique<LightManager>(engine.log.get(), engine.memoryManager.get(), renderSystem);
        cameras->defaultCamera->position = Vector3(0, 0, 5);
    }
    void TearDown() override
    {
        // Both managers were given raw pointers into the engine, so they go while it still exists,
        // in the reverse of the order they were built.
        lights.reset();
        cameras.reset();
    }

    // A white lit quad facing the camera; the centre pixel of the frame.
    Rgb LitCentre()
    {
        // The corners at x and y = -1 and 1 in the plane z = 0 matter: the expected brightness of
        // the point and spot cases is worked out from them.
        Mesh quad = Quad(*renderSystem, -1, -1, 1, 1, 0, 0xFFFFFFFF);
        renderSystem->Refresh();
        cameras->Update();
        // A field changed by a test takes effect here, so this has to run before the quad is
        // drawn.
        lights->Update();
        lights->SetLighting(true);
        renderSystem->BeginScene();
        cameras->defaultCamera->Apply();
        quad.Draw(*renderSystem);
        renderSystem->EndScene();
        renderSystem->SwapBuffers();
        return engine.Pixel(320, 240);
    }

    RenderEngine engine;
    RenderSystem_D3D7* renderSystem = nullptr;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<LightManager> lights;
};

TEST_F(LightTest, HardwareIndicesAreTheLowestFree)
{
    Light* a = lights->CreateLight();
    Light* b = lights->CreateLight();
    Light* c = lights->CreateLight();
    EXPECT_EQ(0u, a->hardwareIndex);
    EXPECT_EQ(1u, b->hardwareIndex);
    EXPECT_EQ(2u, c->hardwareIndex);
    lights->DestroyLight(b);
    // Index 1 came free with b, while 0 and 2 are still held. The light after this one therefore
    // gets 3.
    EXPECT_EQ(1u, lights->CreateLight()->hardwareIndex);
    EXPECT_EQ(3u, lights->CreateLight()->hardwareIndex);
}

TEST_F(LightTest, ANewLightIsAWhitePointLightAtTheOrigin)
{
    Light* light = lights->CreateLight();
    EXPECT_TRUE(light->enabled);
    EXPECT_EQ(Light::Point, light->type);
    EXPECT_FALSE(light->position != Vector3(0, 0, 0));
    EXPECT_FALSE(light->diffuse != Color(1, 1, 1, 1));
    // Factors of 1, 0 and 0 give 1 / (1 + 0d + 0d²) = 1 at any distance d, so a new light does not
    // fade.
    EXPECT_EQ(1.0f, light->attenuation0);
    EXPECT_EQ(0.0f, light->attenuation1);
    EXPECT_EQ(0.0f, light->attenuation2);
}

TEST_F(LightTest, EnabledFollowsTheFlagFrameByFrame)
{
    Light* light = lights->CreateLight();
    light->type = Light::Directional;
    light->direction = Vector3(0, 0, -1);
    light->diffuse = Color(0, 0, 1, 1);
    // With no ambient part of its own, the light adds nothing but its diffuse blue, and the pixel
    // is black once the light is off.
    light->ambient = Color(0, 0, 0, 1);
    EXPECT_TRUE(Near(LitCentre(), {0, 0, 255})) << engine.At(320, 240);
    light->enabled = false;
    EXPECT_TRUE(Near(LitCentre(), {0, 0, 0})) << engine.At(320, 240);
    light->enabled = true;
    EXPECT_TRUE(Near(LitCentre(), {0, 0, 255})) << engine.At(320, 240);
    lights->DestroyLight(light);
    EXPECT_TRUE(Near(LitCentre(), {0, 0, 0})) << engine.At(320, 240);
}

TEST_F(LightTest, PointAndSpotLightsReachTheDevice)
{
    struct Case {
        int32_t type;
        float cone;
        Rgb expected;
    } cases[] = {
        // Lit per vertex: the corners see the light at cos = 3 / sqrt(11).
        {Light::Point, 0.0f, {231, 231, 231}},
        // The corners lie 0.44 radians off the axis: inside a cone of 1.2
        // (0.6 either side), outside one of 0.5.
        {Light::Spot, 1.2f, {231, 231, 231}},
        {Light::Spot, 0.5f, {0, 0, 0}},
    };
    Light* light = lights->CreateLight();
    light->ambient = Color(0, 0, 0, 1);
    light->position = Vector3(0, 0, 3);
    light->direction = Vector3(0, 0, -1);
    // One light is reused for all cases. It does not fade with distance, so the angle alone dims
    // it: 255 x 3 / sqrt(11) is about 231.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.cone);
        light->type = c.type;
        light->coneAngle = c.cone;
        EXPECT_TRUE(Near(LitCentre(), c.expected, 8)) << engine.At(320, 240);
    }
    EXPECT_EQ(0, engine.CountLogged("Error"));
}

TEST_F(LightTest, AnUnknownTypeOrAnIndexBeyondTheDeviceIsLoggedEveryFrame)
{
    Light* light = lights->CreateLight();
    light->type = 7;
    lights->Update();
    lights->Update();
    // One message for each of the two updates: a refused light is tried again, not dropped after
    // its first failure.
    EXPECT_EQ(2, engine.CountLogged("Direct3D Subsystem (Light_D3D7::Refresh): One or more of the parameters"));
    light->type = Light::Point;
    // Counting from 1 up to and including the maximum makes one light too many together with the
    // first. With a maximum of 8, the indices run from 0 to 8 and the last one has no place on the
    // device.
    for (uint32_t i = 1; i <= renderSystem->device->MaxLights(); ++i)
        lights->CreateLight();
    lights->Update();
    EXPECT_TRUE(engine.Logged("Direct3D Subsystem (Light_D3D7::Refresh): Unknown error (Code: "));
}

TEST_F(LightTest, AnAmbientColourOnlyReachesTheDeviceWhenItChanges)
{
    lights->ambientColor = Color(0.5f, 0.5f, 0.5f, 1);
    lights->Update();
    EXPECT_FALSE(renderSystem->ambientColor != Color(0.5f, 0.5f, 0.5f, 1));
    const uint64_t calls = renderSystem->device->StateCallCount();
    // The channels move by 0.00005 at most, which has to count as no change, so the update makes
    // no further state call.
    lights->ambientColor = Color(0.50005f, 0.5f, 0.49995f, 1);
    lights->Update();
    EXPECT_EQ(calls, renderSystem->device->StateCallCount());
    // Lit by the ambient alone: material 0.6 x 0.5.
    EXPECT_TRUE(Near(LitCentre(), {77, 77, 77})) << engine.At(320, 240);
}

} // namespace
