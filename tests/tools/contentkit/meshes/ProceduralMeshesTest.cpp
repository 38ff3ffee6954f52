// Every procedural mesh is a sound triangle list: indices within its
// vertices, unit normals, triangles wound counter-clockwise towards their
// normals, normals facing out, texture coordinates within the unit square.
#include "tools/contentkit/meshes/ProceduralMeshes.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ContentKit::Mesh;
using VantorEngine::Cross;
using VantorEngine::Vector3;

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Length(const Vector3& v)
{
    return std::sqrt(Dot(v, v));
}

TEST(ProceduralMeshesTest, EveryMeshIsASoundOutwardFacingList)
{
    const struct {
        const char* name;
        Mesh mesh;
        // The point the outside is seen from, for a vertex at p.
        std::function<Vector3(const Vector3&)> inside;
        // Furthest reach from the origin along each axis, so half the full size: the brick of 2 by
        // 1 by 0.5 has 1, 0.5, 0.25, and the torus reaches 1.5 + 0.5 = 2 in x and y.
        Vector3 extent;
    } cases[] = {
        {"box", ContentKit::MakeBox(Vector3(-1, -2, -3), Vector3(1, 2, 3)), [](const Vector3&) { return Vector3(); },
         Vector3(1, 2, 3)},
        {"bevelled brick", ContentKit::MakeBevelledBrick(Vector3(2, 1, 0.5f), 0.1f),
         [](const Vector3&) { return Vector3(); }, Vector3(1, 0.5f, 0.25f)},
        {"sphere", ContentKit::MakeSphere(2.0f, 16, 8), [](const Vector3&) { return Vector3(); }, Vector3(2, 2, 2)},
        {"capsule", ContentKit::MakeCapsule(0.5f, 2.0f, 12, 6),
         [](const Vector3& p) { return Vector3(0, 0, std::fmax(-1.0f, std::fmin(1.0f, p.z))); },
         Vector3(0.5f, 0.5f, 1.5f)},
        {"torus", ContentKit::MakeTorus(1.5f, 0.5f, 12, 24),
         [](const Vector3& p) { return Vector3(p.x, p.y, 0.0f).Normalized() * 1.5f; }, Vector3(2, 2, 0.5f)},
        {"cylinder", ContentKit::MakeCylinder(1.0f, 4.0f, 16),
         [](const Vector3& p) { return Vector3(0, 0, p.z * 0.5f); }, Vector3(1, 1, 2)},
        {"plane", ContentKit::MakePlane(4.0f, 2.0f, 3), [](const Vector3& p) { return Vector3(p.x, p.y, -1.0f); },
         Vector3(2, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& mesh = c.mesh;
        // An empty mesh would pass every loop below without a single check, so it is refused
        // first.
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // This must hold before the triangle loop, which uses the indices unchecked; ASSERT leaves
        // the test at the first bad one.
        for (uint32_t index : mesh.indices)
            ASSERT_LT(index, mesh.vertices.size());
        // Both corners start far beyond any mesh here, so the first vertex replaces them.
        Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (const auto& vertex : mesh.vertices) {
            ASSERT_NEAR(Length(vertex.normal), 1.0f, 1e-4f);
            // The normal must point away from the inner point chosen for this vertex. For the
            // cylinder, a rim vertex at (1, 0, 2) has its inner point at (0, 0, 1); the difference
            // (1, 0, 1) is positive along both the side normal and the cap normal. The plane has
            // no inside, so a point below each vertex stands for it and the normals must face +z.
            ASSERT_GT(Dot(vertex.normal, vertex.position - c.inside(vertex.position)), 0.0f);
            ASSERT_GE(vertex.u, -1e-5f);
            ASSERT_LE(vertex.u, 1.0f + 1e-5f);
            ASSERT_GE(vertex.v, -1e-5f);
            ASSERT_LE(vertex.v, 1.0f + 1e-5f);
            low = Vector3(std::fmin(low.x, vertex.position.x), std::fmin(low.y, vertex.position.y),
                          std::fmin(low.z, vertex.position.z));
            high = Vector3(std::fmax(high.x, vertex.position.x), std::fmax(high.y, vertex.position.y),
                           std::fmax(high.z, vertex.position.z));
        }
        // A round mesh reaches its full radius along an axis only where a vertex lies on that
        // axis, so another segment count in the table can miss these bounds although the radius is
        // right.
        EXPECT_NEAR(high.x, c.extent.x, 1e-3f);
        EXPECT_NEAR(high.y, c.extent.y, 1e-3f);
        EXPECT_NEAR(high.z, c.extent.z, 1e-3f);
        EXPECT_NEAR(low.x, -c.extent.x, 1e-3f);
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto& a = mesh.vertices[mesh.indices[t]];
            const auto& b = mesh.vertices[mesh.indices[t + 1]];
            const auto& d = mesh.vertices[mesh.indices[t + 2]];
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise, and its length is twice the area. A length of zero therefore
            // means a collapsed triangle, as can arise at the pole of a sphere.
            const Vector3 face = Cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(Length(face), 0.0f) << "triangle " << t / 3;
            // The three vertex normals are summed because on a curved surface no single one stands
            // for the whole triangle.
            ASSERT_GT(Dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(ProceduralMeshesTest, TheBrickIsBevelledOnEveryEdge)
{
    // The half size is 1, so a sharp corner would lie sqrt(3) = 1.73 from the centre. A corner
    // drawn back by the bevel on two axes, such as (1, 0.75, 0.75), lies at 1.46, well below the
    // limit of 1.63.
    const Mesh brick = ContentKit::MakeBevelledBrick(Vector3(2, 2, 2), 0.25f);
    // 6 faces and 12 bevels of 4 vertices, 8 corners of 3.
    EXPECT_EQ(brick.vertices.size(), 6u * 4u + 12u * 4u + 8u * 3u);
    // Faces and bevels are two triangles each and corners one: 12 + 24 + 8 = 44 triangles, 132
    // indices.
    EXPECT_EQ(brick.indices.size(), (6u * 2u + 12u * 2u + 8u) * 3u);
    // No vertex sits on a sharp corner of the box.
    for (const auto& vertex : brick.vertices)
        EXPECT_LT(Length(vertex.position), std::sqrt(3.0f) - 0.1f);
}

} // namespace
