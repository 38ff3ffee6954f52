#include "engine/core/Frustum.h"

#include "engine/core/BoundingBox.h"
#include "tests/engine/core/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

using MathTestSupport::Identity;
using MathTestSupport::Pi;
using VantorEngine::BoundingBox;
using VantorEngine::Frustum;
using VantorEngine::MakeRotationY;
using VantorEngine::Matrix4;
using VantorEngine::Plane;
using VantorEngine::Vector3;

namespace {

const float NearDistance = 1;
const float FarDistance = 100;

// A camera's own perspective projection in its stored row-vector form: a
// 60 degree vertical view with a 4 : 3 shape, looking down -z.
Matrix4 Perspective()
{
    const float t = NearDistance * std::tan(Pi / 6);
    const float r = t * 4.0f / 3.0f;
    Matrix4 p;
    p.SetZero();
    p.m[0] = 2 * NearDistance / (2 * r);
    p.m[5] = 2 * NearDistance / (2 * t);
    p.m[10] = -(FarDistance + NearDistance) / (FarDistance - NearDistance);
    p.m[11] = -1;
    p.m[14] = -2 * FarDistance * NearDistance / (FarDistance - NearDistance);
    return p;
}

// The same camera's orthographic projection over a width x height screen.
Matrix4 Orthographic(float width, float height)
{
    Matrix4 p;
    p.SetZero();
    p.m[0] = 2 / width;
    p.m[5] = 2 / height;
    p.m[10] = -2 / (FarDistance - NearDistance);
    p.m[12] = -1;
    p.m[13] = -1;
    p.m[14] = -(FarDistance + NearDistance) / (FarDistance - NearDistance);
    p.m[15] = 1;
    return p;
}

// A view matrix in engine form, stored transposed as the camera keeps it.
Matrix4 Stored(Matrix4 engineView)
{
    engineView.Transpose();
    return engineView;
}

// The planes a point lies behind, as letters R L B T F N in plane order.
std::string Outside(const Plane* planes, const Vector3& p)
{
    const char names[] = "RLBTFN";
    std::string result;
    for (int i = 0; i < Frustum::PlaneCount; ++i)
        if (planes[i].Distance(p) <= 0)
            result += names[i];
    return result;
}

struct PointCase {
    Vector3 p;
    const char* outside;
};

template <std::size_t N>
void ExpectOutside(const Plane* planes, const PointCase (&cases)[N])
{
    for (const PointCase& c : cases)
        EXPECT_EQ(Outside(planes, c.p), c.outside) << "(" << c.p.x << ", " << c.p.y << ", " << c.p.z << ")";
}

// The culling a box owner does: the box's enclosing sphere against each plane.
bool MayBeVisible(const Plane* planes, const BoundingBox& box)
{
    for (int i = 0; i < Frustum::PlaneCount; ++i)
        if (planes[i].Distance(box.centre) < -box.radius)
            return false;
    return true;
}

TEST(FrustumTest, PerspectivePlanesBoundTheViewVolume)
{
    Plane planes[Frustum::PlaneCount];
    Frustum::Build(Perspective(), Identity(), planes);
    // At depth 10 the view reaches 5.77 up and down, 7.70 left and right.
    const PointCase cases[] = {
        {Vector3(0, 0, -10), ""},     {Vector3(7, 5.5f, -10), ""}, {Vector3(8, 0, -10), "R"},
        {Vector3(-8, 0, -10), "L"},   {Vector3(0, -6, -10), "B"},  {Vector3(0, 6, -10), "T"},
        {Vector3(0, 0, -150), "F"},   {Vector3(0, 0, -0.5f), "N"}, {Vector3(9, 7, -10), "RT"},
        {Vector3(0, 0, 10), "RLBTN"}, // behind the camera
    };
    ExpectOutside(planes, cases);
}

TEST(FrustumTest, PlanesAreNormalisedDistances)
{
    Plane planes[Frustum::PlaneCount];
    Frustum::Build(Perspective(), Identity(), planes);
    for (float depth : {1.5f, 10.0f, 60.0f}) {
        EXPECT_NEAR(planes[Frustum::Near].Distance(Vector3(0, 0, -depth)), depth - NearDistance, 1e-3f);
        EXPECT_NEAR(planes[Frustum::Far].Distance(Vector3(0, 0, -depth)), FarDistance - depth, 1e-2f);
    }
    for (const Plane& plane : planes) {
        const Vector3& n = plane.normal;
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-5f);
    }
}

TEST(FrustumTest, ViewIsTakenInItsStoredTransposedForm)
{
    Plane planes[Frustum::PlaneCount];

    // Camera moved to z = 5: the origin lies 5 ahead.
    Frustum::Build(Perspective(), Stored(Matrix4::Translation(Vector3(0, 0, -5))), planes);
    EXPECT_EQ(Outside(planes, Vector3(0, 0, 0)), "");
    EXPECT_NEAR(planes[Frustum::Near].Distance(Vector3(0, 0, 0)), 5 - NearDistance, 1e-3f);
    EXPECT_EQ(Outside(planes, Vector3(0, 0, 6)), "RLBTN");

    // Camera turned to look down -x.
    Frustum::Build(Perspective(), Stored(MakeRotationY(-Pi / 2)), planes);
    EXPECT_EQ(Outside(planes, Vector3(-10, 0, 0)), "");
    EXPECT_NE(Outside(planes, Vector3(0, 0, -10)), "");

    // A playfield camera: tilted up a quarter turn about x to look along +y
    // with z up, standing at (0, -20, 5), built like the cameras build theirs.
    const Matrix4 view =
        Matrix4::RotationX(-Pi / 2) * Matrix4::RotationZ(0) * Matrix4::Translation(-Vector3(0, -20, 5));
    Frustum::Build(Perspective(), Stored(view), planes);
    EXPECT_EQ(Outside(planes, Vector3(0, 0, 5)), "");
    EXPECT_NEAR(planes[Frustum::Near].Distance(Vector3(0, 0, 5)), 20 - NearDistance, 1e-3f);
    EXPECT_EQ(Outside(planes, Vector3(0, 0, 20)), "T");
    EXPECT_EQ(Outside(planes, Vector3(0, 0, -10)), "B");
    EXPECT_EQ(Outside(planes, Vector3(0, -30, 5)), "RLBTN");
}

TEST(FrustumTest, OrthographicPlanesBoundTheScreen)
{
    Plane planes[Frustum::PlaneCount];
    Frustum::Build(Orthographic(800, 600), Identity(), planes);
    const PointCase cases[] = {
        {Vector3(400, 300, -50), ""},  {Vector3(1, 599, -2), ""},      {Vector3(-1, 300, -50), "L"},
        {Vector3(801, 300, -50), "R"}, {Vector3(400, -1, -50), "B"},   {Vector3(400, 601, -50), "T"},
        {Vector3(400, 300, 0), "N"},   {Vector3(400, 300, -101), "F"},
    };
    ExpectOutside(planes, cases);
}

TEST(FrustumTest, BoxesAreCulledOnlyWhenWhollyOutsideAPlane)
{
    Plane planes[Frustum::PlaneCount];
    Frustum::Build(Perspective(), Identity(), planes);
    struct Case {
        const char* name;
        Vector3 min, max;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", Vector3(-1, -1, -11), Vector3(1, 1, -9), true},
        {"across the near plane", Vector3(-1, -1, -2), Vector3(1, 1, 0), true},
        {"across the left edge", Vector3(-9, -1, -11), Vector3(-7, 1, -9), true},
        {"behind", Vector3(-1, -1, 5), Vector3(1, 1, 7), false},
        {"far left", Vector3(-30, -1, -11), Vector3(-28, 1, -9), false},
        {"above", Vector3(-1, 20, -11), Vector3(1, 22, -9), false},
        {"beyond far", Vector3(-1, -1, -130), Vector3(1, 1, -120), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayBeVisible(planes, BoundingBox(c.min, c.max)), c.visible) << c.name;

    // The world box counts: the owner's transform moves it behind, then ahead.
    BoundingBox moved(Vector3(-1, -1, -1), Vector3(1, 1, 1));
    moved.transform = Matrix4::Translation(Vector3(0, 0, 30));
    moved.Update(true);
    EXPECT_FALSE(MayBeVisible(planes, moved));
    moved.transform = Matrix4::Translation(Vector3(0, 0, -30));
    moved.Update(true);
    EXPECT_TRUE(MayBeVisible(planes, moved));
}

} // namespace
