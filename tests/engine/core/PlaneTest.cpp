/*
 * Checks how a plane is built, measured and hit by rays, using numbers that can be worked out by
 * hand. A plane is a normal and an offset d, and its points p satisfy dot(normal, p) + d = 0, so d
 * is minus the distance along a unit normal from the origin. The distance and projection checks
 * build on that sign, and the ray checks feed the t from Intersect back through GetPoint.
 */
#include "engine/core/Plane.h"
#include "engine/core/Ray.h"

#include "tests/engine/core/MathTestSupport.h"

#include <gtest/gtest.h>

using MathTestSupport::Near;
using VantorEngine::Plane;
using VantorEngine::Ray;
using VantorEngine::Vector3;

namespace {

TEST(PlaneTest, ThroughThreePointsFacesTheCounterClockwiseSide)
{
    struct Case {
        const char* name;
        Vector3 a, b, c;
        Vector3 normal;
        float d;
    };
    // The expected normal is the direction of (b - a) x (c - a). For "raised" that is (3, 0, 0) x
    // (0, 3, 0) = (0, 0, 9), which shortens to (0, 0, 1), and d = -5 because the plane lies at z =
    // 5. Swapping b and c turns the normal round.
    const Case cases[] = {
        {"xy plane", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), 0},
        {"reversed", Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1), 0},
        {"raised", Vector3(0, 0, 5), Vector3(3, 0, 5), Vector3(0, 3, 5), Vector3(0, 0, 1), -5},
        {"x = 2", Vector3(2, 0, 0), Vector3(2, 4, 0), Vector3(2, 0, 4), Vector3(1, 0, 0), -2},
    };
    for (const Case& c : cases) {
        const Plane plane(c.a, c.b, c.c);
        EXPECT_TRUE(Near(plane.normal, c.normal)) << c.name;
        EXPECT_FLOAT_EQ(plane.d, c.d) << c.name;
    }
}

TEST(PlaneTest, NormalAndPointGiveANormalisedPlane)
{
    const Plane plane(Vector3(0, 0, 4), Vector3(7, -1, 2));
    EXPECT_TRUE(Near(plane.normal, Vector3(0, 0, 1)));
    EXPECT_FLOAT_EQ(plane.d, -2);
    EXPECT_FLOAT_EQ(plane.Distance(Vector3(3, 3, 5)), 3);
    EXPECT_FLOAT_EQ(plane.Distance(Vector3(0, 0, -1)), -3);
}

TEST(PlaneTest, NormalizeLeavesATinyNormal)
{
    // Zero tolerance: a normal this short must come back bit for bit, with d untouched, instead of
    // being divided by a length close to zero.
    Plane plane;
    plane.normal = Vector3(0.00005f, 0, 0);
    plane.d = 3;
    plane.Normalize();
    EXPECT_TRUE(Near(plane.normal, Vector3(0.00005f, 0, 0), 0));
    EXPECT_EQ(plane.d, 3);

    // Normal and d are divided by the same length, so 2y + 4 = 0 becomes y + 2 = 0 and still
    // describes the same plane.
    plane.normal = Vector3(0, 2, 0);
    plane.d = 4;
    plane.Normalize();
    EXPECT_TRUE(Near(plane.normal, Vector3(0, 1, 0)));
    EXPECT_FLOAT_EQ(plane.d, 2);
}

TEST(PlaneTest, ProjectDropsThePointOntoThePlane)
{
    const Plane plane(Vector3(0, 1, 0), Vector3(0, 2, 0));
    for (const Vector3& p : {Vector3(1, 5, 3), Vector3(-4, -1, 0), Vector3(2, 2, 2)}) {
        const Vector3 foot = plane.Project(p);
        EXPECT_TRUE(Near(foot, Vector3(p.x, 2, p.z)));
        EXPECT_NEAR(plane.Distance(foot), 0, 1e-6f);
    }
}

TEST(PlaneTest, IntersectReportsHitsAheadOnly)
{
    const Plane floor(Vector3(0, 0, 1), Vector3(0, 0, 0));
    const float untouched = 42;
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float t;
    };
    // With the floor at z = 0, t is -origin.z / direction.z, counted in lengths of the direction:
    // 4 / 2 = 2 for the first ray. A miss at or behind the origin still writes its t, as the 0 and
    // -2 show, whereas a parallel ray leaves the caller's value alone. Callers must therefore look
    // at the result before using t.
    const Case cases[] = {
        {"down onto it", Ray(Vector3(1, 1, 4), Vector3(0, 0, -2)), true, 2},
        {"slanted", Ray(Vector3(0, 0, -3), Vector3(1, 0, 1)), true, 3},
        {"starts on it", Ray(Vector3(5, 0, 0), Vector3(0, 0, 1)), false, 0},
        {"points away", Ray(Vector3(0, 0, 2), Vector3(0, 0, 1)), false, -2},
        {"parallel", Ray(Vector3(0, 0, 2), Vector3(1, 1, 0)), false, untouched},
        {"nearly parallel", Ray(Vector3(0, 0, 2), Vector3(1, 0, 0.00005f)), false, untouched},
    };
    for (const Case& c : cases) {
        float t = untouched;
        EXPECT_EQ(floor.Intersect(c.ray, t), c.hit) << c.name;
        EXPECT_FLOAT_EQ(t, c.t) << c.name;
        if (c.hit) {
            EXPECT_NEAR(floor.Distance(c.ray.GetPoint(t)), 0, 1e-5f) << c.name;
        }
    }
}

TEST(RayTest, GetPointUsesTheUnnormalisedDirection)
{
    const Ray ray(Vector3(1, 2, 3), Vector3(0, 2, 0));
    EXPECT_TRUE(Near(ray.GetPoint(0), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(ray.GetPoint(1.5f), Vector3(1, 5, 3)));
    EXPECT_TRUE(Near(ray.GetPoint(-1), Vector3(1, 0, 3)));
}

} // namespace
