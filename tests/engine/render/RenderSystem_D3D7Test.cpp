// The render device drawing through cameras, lights and the state cache,
// checked by reading pixels back.
#include "tests/engine/render/RenderTestEngine.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Light.h"
#include "engine/render/LightManager.h"

#include "platform/graphics/DeviceTexture.h"

using namespace VantorEngine;
using namespace RenderTest;

namespace {

// A cube of half-size 1 about the origin, every face counter-clockwise seen
// from outside, in the given colour.
Mesh Cube(RenderSystem& renderSystem, uint32_t argb)
{
    struct Face {
        Vector3 n, u, v;
    } faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (const Face& f : faces) {
        const uint32_t base = uint32_t(vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            const Vector3 p = f.n + f.u * c[0] + f.v * c[1];
            vertices.push_back({p.x, p.y, p.z, f.n.x, f.n.y, f.n.z, argb, 0, 0});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
    }
    return Mesh(renderSystem, vertices, indices);
}

class RenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderSystem = &engine.Start();
        cameras = std::make_unique<CameraManager>(engine.log.get(), engine.memoryManager.get(), engine.window.get(),
                                                  renderSystem);
        lights = std::make_unique<LightManager>(engine.log.get(), engine.memoryManager.get(), renderSystem);
        camera = cameras->defaultCamera;
        camera->position = Vector3(0, 0, 5);
        renderSystem->backgroundColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
    }
    void TearDown() override
    {
        lights.reset();
        cameras.reset();
    }

    // One frame: the managers' updates, a scene with the camera applied, the
    // drawing, and the present; then the frame is read back.
    template <typename Draw>
    void Frame(Draw draw)
    {
        renderSystem->Refresh();
        cameras->Update();
        lights->Update();
        renderSystem->BeginScene();
        camera->Apply();
        draw();
        renderSystem->EndScene();
        renderSystem->SwapBuffers();
        engine.ReadBack();
    }

    static Matrix4 Identity()
    {
        Matrix4 m;
        m.SetIdentity();
        return m;
    }

    RenderEngine engine{"640x480x32"};
    RenderSystem_D3D7* renderSystem = nullptr;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<LightManager> lights;
    Camera* camera = nullptr;
};

TEST_F(RenderDeviceTest, LitCubeShowsALitFaceAnUnlitFaceAndTheBackground)
{
    Mesh cube = Cube(*renderSystem, 0xFFFFFFFF);
    Light* light = lights->CreateLight();
    light->type = Light::Directional;
    light->direction = Vector3(-1, 0, 0); // travelling towards -x: lights faces turned to +x
    light->diffuse = Color(1, 0, 0, 1);
    light->ambient = Color(0, 0, 0, 1);
    lights->ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
    lights->SetLighting(true);
    renderSystem->SetDepthTest(true);
    // Faces turned away from the camera run clockwise on the screen.
    renderSystem->SetCullMode(1);
    // Turned 45 degrees about y: the front face looks to the right and to
    // the light, the left face away from it.
    renderSystem->SetWorldMatrix(MakeRotationY(0.785398f));

    Frame([&] { cube.Draw(*renderSystem); });

    // Ambient: material 0.6 x scene 0.2 = 0.12 (31); the lit face adds
    // cos 45 of the red light (180).
    EXPECT_TRUE(Near(engine.At(420, 240), {211, 31, 31}, 6)) << engine.At(420, 240);
    EXPECT_TRUE(Near(engine.At(230, 240), {31, 31, 31}, 6)) << engine.At(230, 240);
    EXPECT_TRUE(Near(engine.At(20, 20), {51, 51, 51})) << engine.At(20, 20);
    EXPECT_EQ(0, engine.CountLogged("Error"));
}

TEST_F(RenderDeviceTest, ViewAndWorldFollowTheEngineConventions)
{
    // The camera looks along -z with x to the right and y up: a quad moved by
    // the world matrix to the upper right appears in the upper right.
    Mesh quad = Quad(*renderSystem, -0.5f, -0.5f, 0.5f, 0.5f, 0, 0xFFFF0000);
    renderSystem->SetWorldMatrix(Matrix4::Translation(Vector3(2, 1.5f, 0)));
    Frame([&] { quad.Draw(*renderSystem); });
    const Vector2 centre = cameras->ProjectToScreen(camera, Vector3(2, 1.5f, 0));
    const uint32_t x = uint32_t(centre.x), y = uint32_t(480 - centre.y);
    EXPECT_GT(x, 320u);
    EXPECT_LT(y, 240u);
    EXPECT_TRUE(Near(engine.At(x, y), {255, 0, 0})) << engine.At(x, y);
    EXPECT_TRUE(Near(engine.At(320, 240), {51, 51, 51})) << engine.At(320, 240);

    // Turning the camera about its view axis moves the quad up or down the
    // screen as the engine's own projection says, not the other way.
    camera->angles = Vector3(0, 0, 0.5f);
    Frame([&] { quad.Draw(*renderSystem); });
    const Vector2 turned = cameras->ProjectToScreen(camera, Vector3(2, 1.5f, 0));
    const uint32_t tx = uint32_t(turned.x), ty = uint32_t(480 - turned.y);
    EXPECT_GT(std::abs(int(ty) - 240), 60);
    EXPECT_TRUE(Near(engine.At(tx, ty), {255, 0, 0})) << tx << ", " << ty;
    EXPECT_TRUE(Near(engine.At(tx, 480 - ty), {51, 51, 51})) << engine.At(tx, 480 - ty);
}

TEST_F(RenderDeviceTest, NearerSurfaceStaysInFrontWhateverTheDrawOrder)
{
    Mesh nearQuad = Quad(*renderSystem, -1, -1, 1, 1, 1, 0xFF00FF00);
    Mesh farQuad = Quad(*renderSystem, -3, -3, 3, 3, -1, 0xFF0000FF);
    renderSystem->SetDepthTest(true);
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst);
        Frame([&] {
            (nearFirst ? nearQuad : farQuad).Draw(*renderSystem);
            (nearFirst ? farQuad : nearQuad).Draw(*renderSystem);
        });
        EXPECT_TRUE(Near(engine.At(320, 240), {0, 255, 0})) << engine.At(320, 240);
        EXPECT_TRUE(Near(engine.At(320, 80), {0, 0, 255})) << engine.At(320, 80);
    }
}

TEST_F(RenderDeviceTest, CullingRemovesTrianglesByTheirWindingOnTheScreen)
{
    // Counter-clockwise seen from the camera in the engine's space, and so
    // counter-clockwise on the screen too.
    Mesh quad = Quad(*renderSystem, -1, -1, 1, 1, 0, 0xFFFFFFFF);
    struct Case {
        int32_t mode;
        bool drawn;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        renderSystem->SetCullMode(c.mode);
        Frame([&] { quad.Draw(*renderSystem); });
        EXPECT_EQ(c.drawn, Near(engine.At(320, 240), {255, 255, 255})) << engine.At(320, 240);
    }
}

TEST_F(RenderDeviceTest, BlendFactorsMixWithTheBackground)
{
    renderSystem->backgroundColor = Color(0, 0, 1, 1);
    // Red at half alpha, packed ARGB.
    Mesh quad = Quad(*renderSystem, -1, -1, 1, 1, 0, 0x80FF0000);
    struct Case {
        uint32_t source, destination;
        Rgb expected;
    } cases[] = {
        {4, 5, {128, 0, 127}}, // ordinary transparency
        {1, 1, {255, 0, 255}}, // additive glow
        {0, 0, {255, 0, 255}}, // 0 is "one", not "zero"
        {11, 11, {0, 0, 0}},   // beyond the table: zero
    };
    renderSystem->SetAlphaBlending(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << ", " << c.destination);
        renderSystem->SetBlend(c.source, c.destination);
        Frame([&] { quad.Draw(*renderSystem); });
        EXPECT_TRUE(Near(engine.At(320, 240), c.expected)) << engine.At(320, 240);
    }
    renderSystem->SetAlphaBlending(false);
    Frame([&] { quad.Draw(*renderSystem); });
    EXPECT_TRUE(Near(engine.At(320, 240), {255, 0, 0})) << engine.At(320, 240);
}

// The device may refuse a factor (the saturated source alpha as destination
// is one OpenGL lacks): the refusal is logged and the cache keeps the
// factors the device really blends with; a factor it takes is cached.
TEST_F(RenderDeviceTest, TheCacheKeepsOnlyBlendFactorsTheDeviceTook)
{
    renderSystem->SetBlend(4, 5);
    engine.log->ClearFrameMessages();
    renderSystem->SetBlend(4, 8);
    if (engine.Logged("RenderSystem_D3D7::UpdateBlend")) {
        EXPECT_EQ(4u, renderSystem->sourceBlend);
        EXPECT_EQ(5u, renderSystem->destinationBlend);
    } else {
        EXPECT_EQ(8u, renderSystem->destinationBlend);
    }
    renderSystem->SetBlend(8, 1);
    EXPECT_EQ(8u, renderSystem->sourceBlend) << "as a source factor it exists everywhere";
    EXPECT_EQ(1u, renderSystem->destinationBlend);
}

TEST_F(RenderDeviceTest, ColoursArePackedAlphaRedGreenBlue)
{
    renderSystem->backgroundColor = Color(0, 0.25f, 1, 1);
    Mesh quad = Quad(*renderSystem, -1, -1, 1, 1, 0, 0);
    quad.vertexBuffer->SetColor(Color(1, 0.5f, 0, 1));
    Frame([&] { quad.Draw(*renderSystem); });
    EXPECT_TRUE(Near(engine.At(320, 240), {255, 128, 0})) << engine.At(320, 240);
    EXPECT_TRUE(Near(engine.At(10, 10), {0, 64, 255})) << engine.At(10, 10);
}

TEST_F(RenderDeviceTest, TextureOffsetsShiftTheTextureCoordinates)
{
    // A 2 x 1 texture: red on the left, green on the right, point sampled.
    platform::DeviceTexture texture(2, 1, 1, false);
    const uint8_t texels[] = {255, 0, 0, 0, 255, 0};
    ASSERT_TRUE(texture.SetLevel(0, texels, 3));
    ASSERT_EQ(platform::GraphicsResult::Ok, renderSystem->device->SetTexture(0, &texture));
    renderSystem->SetTextureFilter(0, 0);
    Mesh quad = Quad(*renderSystem, -3, -2, 3, 2, 0, 0xFFFFFFFF);
    struct Case {
        float offsetU;
        Rgb left, right;
    } cases[] = {{0.0f, {255, 0, 0}, {0, 255, 0}}, {0.5f, {0, 255, 0}, {255, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetU);
        renderSystem->SetTextureMatrix(0, 1, 1, c.offsetU, 0);
        Frame([&] { quad.Draw(*renderSystem); });
        EXPECT_TRUE(Near(engine.At(200, 240), c.left)) << engine.At(200, 240);
        EXPECT_TRUE(Near(engine.At(440, 240), c.right)) << engine.At(440, 240);
    }
    renderSystem->device->SetTexture(0, nullptr);
}

TEST_F(RenderDeviceTest, IndicesBeyond65535AreDrawnWith32BitIndices)
{
    // 70,000 vertices, of which the last four make the quad.
    const uint32_t count = 70000;
    std::unique_ptr<VertexBuffer> vertices(renderSystem->CreateVertexBuffer(1, int32_t(count), false));
    std::memset(vertices->Lock(0, int32_t(count)), 0, size_t(count) * 36);
    vertices->Unlock();
    auto* quad = static_cast<Vertex*>(vertices->Lock(int32_t(count - 4), 4));
    const Vertex corners[4] = {{-1, -1, 0, 0, 0, 1, 0xFF00FF00, 0, 0},
                               {1, -1, 0, 0, 0, 1, 0xFF00FF00, 0, 0},
                               {1, 1, 0, 0, 0, 1, 0xFF00FF00, 0, 0},
                               {-1, 1, 0, 0, 0, 1, 0xFF00FF00, 0, 0}};
    std::memcpy(quad, corners, sizeof(corners));
    vertices->Unlock();
    std::unique_ptr<IndexBuffer> indices(renderSystem->CreateIndexBuffer(6, false));
    const uint32_t values[6] = {count - 4, count - 3, count - 2, count - 4, count - 2, count - 1};
    indices->SetIndices(6, values);
    EXPECT_EQ(4, indices->indexSize);

    Frame([&] { renderSystem->DrawIndexedPrimitive(false, indices.get(), vertices.get(), 2); });
    EXPECT_TRUE(Near(engine.At(320, 240), {0, 255, 0})) << engine.At(320, 240);
    EXPECT_EQ(0, engine.CountLogged("Error"));
}

TEST_F(RenderDeviceTest, ADrawAskingForMoreIndicesThanTheBufferHoldsIsRefusedAndLogged)
{
    Mesh quad = Quad(*renderSystem, -1, -1, 1, 1, 0, 0xFFFFFFFF);
    Frame([&] { renderSystem->DrawIndexedPrimitive(false, quad.indexBuffer.get(), quad.vertexBuffer.get(), 3); });
    EXPECT_TRUE(Near(engine.At(320, 240), {51, 51, 51}));
    EXPECT_TRUE(engine.Logged("Direct3D Subsystem (RenderSystem_D3D7::DrawIndexedPrimitive): One or more "
                              "of the parameters passed to the method are incorrect."));
}

} // namespace
