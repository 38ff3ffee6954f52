// The collision world: a sphere swept against boxes and meshes stops where
// it first touches a front face, edge or corner, is pushed out when it
// starts embedded, and ignores back faces, excluded objects and what lies
// beyond its move.
#include "game/playfield/Physics.h"

#include "engine/core/FatalError.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/game/scenery/SceneryFixture.h"

#include <cmath>
#include <vector>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class PhysicsTest : public SceneryTest::SceneryFixture {
protected:
    PhysicsTest() : physics(engine.get()) {}

    // A 10 x 10 box around the origin, standing on the floor.
    static BoundingBox Box(float x0 = -5, float y0 = -5, float x1 = 5, float y1 = 5)
    {
        BoundingBox box;
        box.Set(Vector3(x0, y0, 0), Vector3(x1, y1, 4));
        return box;
    }

    bool Sweep(Vector2 from, Vector2 move, float radius = 1.0f, std::vector<int32_t> excluded = {})
    {
        plane = Plane();
        id = -1;
        return physics.MoveSphere(move, Vector3(from.x, from.y, radius), radius, excluded, end, plane, id);
    }

    Physics physics;
    Vector2 end{0, 0};
    Plane plane;
    int32_t id = -1;
};

TEST_F(PhysicsTest, SphereStopsTouchingEachFaceOfABox)
{
    physics.AddBox(Box(), 7);
    struct Case {
        Vector2 from, move, stop;
        Vector3 normal;
    };
    const Case cases[] = {
        {{-20, 0}, {20, 0}, {-7, 0}, {-1, 0, 0}},
        {{20, 1}, {-20, 0}, {7, 1}, {1, 0, 0}},
        {{2, -20}, {0, 20}, {2, -7}, {0, -1, 0}},
        {{-3, 20}, {0, -20}, {-3, 7}, {0, 1, 0}},
        // Larger spheres stop farther out.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y);
        ASSERT_TRUE(Sweep(c.from, c.move, 2.0f));
        EXPECT_NEAR(c.stop.x, end.x, 1e-3f);
        EXPECT_NEAR(c.stop.y, end.y, 1e-3f);
        EXPECT_EQ(7, id);
        EXPECT_NEAR(c.normal.x, plane.normal.x, 1e-4f);
        EXPECT_NEAR(c.normal.y, plane.normal.y, 1e-4f);
        EXPECT_NEAR(0.0f, plane.normal.z, 1e-4f);
        // The plane is the face itself, in world units.
        EXPECT_NEAR(-5.0f, plane.d, 1e-3f);
    }
}

TEST_F(PhysicsTest, BackFacesExcludedObjectsAndFarContactsLetTheSphereMove)
{
    physics.AddBox(Box(), 3);
    // From inside the box every face is seen from behind.
    EXPECT_FALSE(Sweep({0, 0}, {30, 0}));
    EXPECT_NEAR(30.0f, end.x, 1e-4f);
    EXPECT_FALSE(Sweep({-20, 0}, {20, 0}, 1.0f, {3})) << "excluded";
    EXPECT_NEAR(0.0f, end.x, 1e-4f);
    EXPECT_FALSE(Sweep({-20, 0}, {13.9f, 0})) << "the face lies beyond the move";
    EXPECT_NEAR(-6.1f, end.x, 1e-4f);
    EXPECT_TRUE(Sweep({-20, 0}, {14.0f, 0})) << "a touch exactly at the end of the move counts";
    EXPECT_FALSE(Sweep({-20, 0}, {0, 10})) << "moving along a face";
    EXPECT_FALSE(Sweep({-6, 0}, {-10, 0})) << "moving away from a face it touches";
}

TEST_F(PhysicsTest, SphereMeetsTheCornerOfABoxOnItsEdge)
{
    physics.AddBox(Box(), 1);
    // Moving along -x half a radius above the top face's plane, the sphere
    // meets the box's vertical edge at (5, 5), beside the +x face.
    ASSERT_TRUE(Sweep({20, 5.5f}, {-20, 0}, 1.0f));
    EXPECT_NEAR(5.0f + std::sqrt(0.75f), end.x, 1e-3f);
    EXPECT_NEAR(5.5f, end.y, 1e-4f);
    // The plane touched there faces the centre at the touch.
    EXPECT_NEAR(std::sqrt(0.75f), plane.normal.x, 1e-3f);
    EXPECT_NEAR(0.5f, plane.normal.y, 1e-3f);
    EXPECT_EQ(ContactEdge, physics.GetContact(0).kind);
    // A path that clears the edge by more than the radius passes.
    EXPECT_FALSE(Sweep({20, 6.01f}, {-20, 0}, 1.0f));
    // Moving down past the corner, already beside both faces' planes.
    ASSERT_TRUE(Sweep({5.6f, 9}, {-0.5f, -5}, 1.0f));
    const float dx = end.x - 5.0f;
    const float dy = end.y - 5.0f;
    EXPECT_NEAR(1.0f, std::sqrt(dx * dx + dy * dy), 1e-3f) << "stopped one radius from the corner's edge";
    EXPECT_GT(dy, 0.0f);
}

TEST_F(PhysicsTest, EmbeddedSphereIsPushedOutUntilItJustTouches)
{
    physics.AddBox(Box(), 2);
    // Overlapping the -x face by 0.4 and not moving.
    ASSERT_TRUE(Sweep({-5.6f, 1}, {0, 0}));
    EXPECT_NEAR(-6.0f, end.x, 1e-4f);
    EXPECT_NEAR(1.0f, end.y, 1e-4f);
    EXPECT_NEAR(-1.0f, plane.normal.x, 1e-4f);
    EXPECT_EQ(ContactEmbedded, physics.GetContact(0).kind);
    // Within the snap distance the sphere stops where it is; touching
    // exactly, the face test needs the ray to meet the plane ahead.
    ASSERT_TRUE(Sweep({-6.0001f, 1}, {3, 0}));
    EXPECT_NEAR(-6.0001f, end.x, 1e-4f);
    EXPECT_FALSE(Sweep({-6.0f, 1}, {0, 0}));
}

TEST_F(PhysicsTest, NearestOfSeveralObjectsWinsAndMeshesCollideByTheirTriangles)
{
    ShaderDescriptor descriptor;
    Model* mesh = engine->modelManager->CreateBox(descriptor, Vector3(-1, -1, 0), Vector3(1, 1, 2));
    physics.AddBox(Box(20, -5, 30, 5), 1);
    // The mesh under a matrix: moved to x = 10.
    physics.AddMesh(mesh, Matrix4::Translation(Vector3(10, 0, 0)), 2);
    EXPECT_EQ(2, physics.GetObjectCount());
    ASSERT_TRUE(Sweep({0, 0}, {40, 0}, 0.5f));
    EXPECT_EQ(2, id);
    EXPECT_NEAR(8.5f, end.x, 1e-3f);
    EXPECT_EQ(Physics::CountTriangles(mesh), physics.GetTriangleCount() - 8);
    ASSERT_TRUE(Sweep({0, 0}, {40, 0}, 0.5f, {2}));
    EXPECT_EQ(1, id);
    EXPECT_NEAR(19.5f, end.x, 1e-3f);
    // A turned box: its faces turn with it.
    physics.ClearObjects();
    physics.AddOrientedBox(Box(-2, -2, 2, 2), Matrix4::RotationZ(0.78539816f), 4);
    ASSERT_TRUE(Sweep({-10, -10}, {10, 10}, 1.0f));
    EXPECT_NEAR(-0.70710678f, plane.normal.x, 1e-3f);
    EXPECT_NEAR(-0.70710678f, plane.normal.y, 1e-3f);
    // Its faces lie 2 from its centre along the diagonals.
    EXPECT_NEAR(3.0f, -(end.x + end.y) / std::sqrt(2.0f), 1e-3f);
    engine->modelManager->DeleteModel(mesh);
}

TEST_F(PhysicsTest, RoomBeyondTheFixedLimitsIsAFatalError)
{
    for (int32_t i = 0; i < Physics::MaxObjects; ++i)
        physics.AddBox(Box(), i);
    EXPECT_THROW(physics.AddBox(Box(), 600), FatalError);
    physics.ClearObjects();
    // Meshes of 12 triangles that all overlap the sweep: 341 fit, 342 do not.
    ShaderDescriptor descriptor;
    Model* mesh = engine->modelManager->CreateBox(descriptor, Vector3(-1, -1, 0), Vector3(1, 1, 2));
    const Matrix4 place = Matrix4::Translation(Vector3(0, 0, 0));
    for (int32_t i = 0; i < Physics::MaxTriangles / 12; ++i)
        physics.AddMesh(mesh, place, i);
    EXPECT_NO_THROW(Sweep({-3, 0}, {1, 0}));
    EXPECT_EQ(4092, physics.GetTriangleCount());
    physics.AddMesh(mesh, place, 999);
    EXPECT_THROW(Sweep({-3, 0}, {1, 0}), FatalError);
    engine->modelManager->DeleteModel(mesh);
}

} // namespace
