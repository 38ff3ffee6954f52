#include "tests/platform/graphics/GraphicsTestDevice.h"

#include <cmath>

using namespace platform;
using namespace GraphicsTest;

namespace {

class GraphicsLightingTest : public GraphicsDeviceFixture {
protected:
    // The camera the engine makes by default: near 1, far 1000, a 60-degree
    // vertical view at 4:3, at the origin looking down -z. The device gets the
    // view with its third column negated.
    void UseEngineCamera()
    {
        const float projection[16] = {1.29904f, 0, 0, 0, 0, 1.73205f, 0, 0, 0, 0, 1.001001f, 1, 0, 0, -1.001001f, 0};
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
        device->SetTransform(TransformKind::Projection, projection);
        device->SetTransform(TransformKind::View, view);
        device->SetDepthTest(true);
        device->SetDepthWrite(true);
    }

    // A unit cube (half size 1) centred at `z`, turned by `angle` about y.
    void DrawCube(float z, float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        const float world[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, z, 1};
        device->SetTransform(TransformKind::World, world);
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const auto& n : normals) {
            // Two axes across the face.
            const float a[3] = {n[1] != 0 ? 1.0f : 0.0f, n[1] == 0 ? 1.0f : 0.0f, 0};
            float b[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
            if (n[2] != 0) {
                b[0] = 1;
                b[1] = 0;
                b[2] = 0;
            }
            const uint16_t first = uint16_t(vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                const float sa = (corner & 1) ? 1.0f : -1.0f, sb = (corner & 2) ? 1.0f : -1.0f;
                Vertex vertex{n[0] + sa * a[0] + sb * b[0],
                              n[1] + sa * a[1] + sb * b[1],
                              n[2] + sa * a[2] + sb * b[2],
                              n[0],
                              n[1],
                              n[2]};
                vertices.push_back(vertex);
            }
            indices.insert(indices.end(), {first, uint16_t(first + 1), uint16_t(first + 3), first, uint16_t(first + 3),
                                           uint16_t(first + 2)});
        }
        const auto bytes = Pack(vertices, VertexLayout::PositionNormalUv);
        ASSERT_EQ(GraphicsResult::Ok,
                  device->DrawIndexed(PrimitiveType::TriangleList, VertexLayout::PositionNormalUv, bytes.data(),
                                      uint32_t(vertices.size()), indices.data(), 2, uint32_t(indices.size())));
    }

    void WhiteMaterialQuarterAmbient()
    {
        DeviceMaterial material;
        material.ambient = {1, 1, 1, 1};
        material.diffuse = {1, 1, 1, 1};
        material.emissive = {0, 0, 0, 1};
        device->SetMaterial(material);
        device->SetAmbient(0xFF404040);
        device->SetLighting(true);
    }

    static DeviceLight GreenLight(LightType type)
    {
        DeviceLight light;
        light.type = type;
        light.diffuse = {0, 1, 0, 1};
        light.ambient = {0, 0, 0, 0};
        return light;
    }
};

TEST_F(GraphicsLightingTest, ADirectionalLightLightsTheFacesTurnedToIt)
{
    UseEngineCamera();
    WhiteMaterialQuarterAmbient();
    // The light travels towards -x: the cube's faces turned to +x are lit.
    DeviceLight light = GreenLight(LightType::Directional);
    light.direction[0] = -1;
    light.direction[1] = 0;
    light.direction[2] = 0;
    ASSERT_EQ(GraphicsResult::Ok, device->SetLight(0, light));
    ASSERT_EQ(GraphicsResult::Ok, device->EnableLight(0, true));
    ClearTo(0xFF0000FF);
    DrawCube(-5, 0.7853982f);
    ReadBack();
    // Turned by 45 degrees, the front face looks right (lit: cos 45 of green),
    // the left face looks left (ambient only); the background stays blue.
    EXPECT_TRUE(Near(At(Width / 2 + 10, Height / 2), {64, 64 + 180, 64}, 4)) << At(Width / 2 + 10, Height / 2);
    EXPECT_TRUE(Near(At(Width / 2 - 10, Height / 2), {64, 64, 64}, 4)) << At(Width / 2 - 10, Height / 2);
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 255}));

    // Switched off, the light leaves the ambient colour on both faces.
    ASSERT_EQ(GraphicsResult::Ok, device->EnableLight(0, false));
    ClearTo(0xFF0000FF);
    DrawCube(-5, 0.7853982f);
    EXPECT_TRUE(Near(Pixel(Width / 2 + 10, Height / 2), {64, 64, 64}, 4));
}

TEST_F(GraphicsLightingTest, PointAndSpotLightsShineFromTheirWorldPositions)
{
    UseEngineCamera();
    WhiteMaterialQuarterAmbient();
    struct Case {
        LightType type;
        float x; // the light's position on x, two units before the front face
        float cone;
        bool leftLit, rightLit;
    } cases[] = {
        {LightType::Point, 0, 0, true, true},
        {LightType::Spot, 0, 0.2f, false, false}, // a narrow cone down the middle misses
        {LightType::Spot, 0, 2.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        DeviceLight light = GreenLight(c.type);
        light.position[0] = c.x;
        light.position[2] = -2;
        light.direction[0] = 0;
        light.direction[1] = 0.5f; // aimed above the middle of the face
        light.direction[2] = -1;
        light.innerCone = light.outerCone = c.cone;
        ASSERT_EQ(GraphicsResult::Ok, device->SetLight(1, light));
        ASSERT_EQ(GraphicsResult::Ok, device->EnableLight(1, true));
        ClearTo(0xFF000000);
        DrawCube(-5, 0);
        ReadBack();
        const Rgb middle = At(Width / 2, Height / 2 + 20);
        EXPECT_EQ(c.leftLit, middle.g > 100) << middle;
    }
}

TEST_F(GraphicsLightingTest, LightsAreRefusedBeyondTheDeviceOrWithoutAType)
{
    EXPECT_EQ(GraphicsResult::LightSetFailed, device->SetLight(device->MaxLights(), GreenLight(LightType::Point)));
    EXPECT_EQ(GraphicsResult::LightSetFailed, device->EnableLight(device->MaxLights(), true));
    EXPECT_EQ(GraphicsResult::InvalidParams, device->SetLight(0, GreenLight(LightType::Unset)));
    EXPECT_GE(device->MaxLights(), 8u);
}

} // namespace
