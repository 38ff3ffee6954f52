/*
 * Builds vertex and index lists for simple shapes by two main routes. Flat-sided solids hand each
 * face's corners to AddFlatPolygon, which gives the face its own vertices and settles the winding
 * from the normal. Round solids describe an outline as ProfilePoints, which Revolve turns about
 * the z axis; there the winding follows from the order of the points. Cylinder caps and the plane
 * write their indices directly.
 */
#include "tools/contentkit/meshes/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>

namespace ContentKit {

using VantorEngine::Cross;
using VantorEngine::Vector3;

namespace {

constexpr float Pi = 3.14159265358979f;

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A convex polygon with one flat normal, fanned into triangles that wind
// counter-clockwise seen from the normal's side. Texture coordinates project
// the positions onto the two axes across the normal's main axis, scaled by the
// mesh's size.
void AddFlatPolygon(Mesh& mesh, std::vector<Vector3> points, const Vector3& normal, const Vector3& size)
{
    // Only the first three points are tested, so they must exist and not lie on one line. The
    // reversal lets MakeBox list the same loop for both signs of an axis, though for one of them
    // it winds against the normal.
    if (Dot(Cross(points[1] - points[0], points[2] - points[0]), normal) < 0.0f)
        std::reverse(points.begin(), points.end());
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (const Vector3& p : points) {
        MeshVertex vertex;
        vertex.position = p;
        vertex.normal = normal;
        // Ties go to z, then y, so a bevel with normal (0.71, 0, 0.71) is projected onto x and y.
        // The 0.5 assumes points centred on the origin: with size.x 4, x from -2 to 2 gives u from
        // 0 to 1.
        if (az >= ax && az >= ay) {
            vertex.u = p.x / size.x + 0.5f;
            vertex.v = p.y / size.y + 0.5f;
        } else if (ay >= ax) {
            vertex.u = p.x / size.x + 0.5f;
            vertex.v = p.z / size.z + 0.5f;
        } else {
            vertex.u = p.y / size.y + 0.5f;
            vertex.v = p.z / size.z + 0.5f;
        }
        mesh.vertices.push_back(vertex);
    }
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + i);
        mesh.indices.push_back(base + i + 1);
    }
}

// One point of a profile turned about the z axis: distance from the axis,
// height, the normal in that plane and the texture row.
struct ProfilePoint {
    float radius;
    float z;
    float normalRadius;
    float normalZ;
    float v;
};

// Turns a profile (listed so that it runs upwards on the outside) about the z
// axis in the given number of slices. The seam repeats its column for the
// texture; triangles that collapse at a pole are left out.
Mesh Revolve(const std::vector<ProfilePoint>& profile, int slices)
{
    Mesh mesh;
    const int columns = slices + 1;
    for (const ProfilePoint& point : profile) {
        for (int i = 0; i < columns; ++i) {
            // The last column has s = 1 and lies where column 0 does. Sharing column 0 instead
            // would make the last slice run its texture backwards, from u = 0.75 to 0 with 4
            // slices.
            const float s = static_cast<float>(i) / static_cast<float>(slices);
            const float angle = s * 2.0f * Pi;
            const float c = std::cos(angle), sn = std::sin(angle);
            MeshVertex vertex;
            vertex.position = Vector3(point.radius * c, point.radius * sn, point.z);
            vertex.normal = Vector3(point.normalRadius * c, point.normalRadius * sn, point.normalZ).Normalized();
            vertex.u = s;
            vertex.v = point.v;
            mesh.vertices.push_back(vertex);
        }
    }
    auto addTriangle = [&mesh](uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 area = Cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                   mesh.vertices[c].position - mesh.vertices[a].position);
        // The limit is absolute: legs of about 0.001 at a right angle already reach it. In a
        // sphere of radius 1 the bottom row's points all but coincide, so a, b, c is dropped there
        // and a, c, d kept; at the top it is the other way round.
        if (Dot(area, area) < 1e-12f)
            return;
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    for (size_t row = 0; row + 1 < profile.size(); ++row) {
        for (int i = 0; i < slices; ++i) {
            // Vertices lie row by row. With 4 slices there are 5 columns, so row 1, i = 2 gives a
            // = 7, b = 8, d = 12, c = 13. The triangles face outwards because b lies
            // counter-clockwise from a and d further along the profile.
            const uint32_t a = static_cast<uint32_t>(row * columns + i);
            const uint32_t b = a + 1;
            const uint32_t d = a + static_cast<uint32_t>(columns);
            const uint32_t c = d + 1;
            addTriangle(a, b, c);
            addTriangle(a, c, d);
        }
    }
    return mesh;
}

// A disc at height z facing up or down.
Mesh Disc(float radius, float z, bool up, int slices)
{
    Mesh mesh;
    const Vector3 normal(0.0f, 0.0f, up ? 1.0f : -1.0f);
    MeshVertex centre;
    centre.position = Vector3(0.0f, 0.0f, z);
    centre.normal = normal;
    centre.u = centre.v = 0.5f;
    mesh.vertices.push_back(centre);
    // The rim takes vertices 1 to slices + 1, the last at the place of the first, so i + 1 below
    // never needs to wrap to 1.
    for (int i = 0; i <= slices; ++i) {
        const float angle = static_cast<float>(i) / static_cast<float>(slices) * 2.0f * Pi;
        MeshVertex vertex;
        vertex.position = Vector3(radius * std::cos(angle), radius * std::sin(angle), z);
        vertex.normal = normal;
        vertex.u = 0.5f + 0.5f * std::cos(angle);
        vertex.v = 0.5f + 0.5f * std::sin(angle);
        mesh.vertices.push_back(vertex);
    }
    for (uint32_t i = 1; i <= static_cast<uint32_t>(slices); ++i) {
        if (up)
            mesh.indices.insert(mesh.indices.end(), {0u, i, i + 1});
        else
            mesh.indices.insert(mesh.indices.end(), {0u, i + 1, i});
    }
    return mesh;
}

// The quarter circle of a hemisphere from its equator (angle 0) towards a
// pole (angle +-pi/2), as profile points about a centre height.
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centreZ, float fromAngle, float toAngle, int steps,
            float fromV, float toV, bool skipFirst)
{
    // skipFirst leaves out the point at fromAngle, for a profile that already ends there. steps is
    // a divisor and must be above zero.
    for (int k = skipFirst ? 1 : 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float angle = fromAngle + (toAngle - fromAngle) * t;
        const float c = std::cos(angle), s = std::sin(angle);
        profile.push_back({radius * c, centreZ + radius * s, c, s, fromV + (toV - fromV) * t});
    }
}

} // namespace

// The box is built about the origin and moved last, because AddFlatPolygon's texture coordinates
// count on centred points. That method also divides by the size, so min and max must differ on
// every axis.
Mesh MakeBox(const Vector3& min, const Vector3& max)
{
    Mesh mesh;
    const Vector3 size = max - min;
    const Vector3 centre = (min + max) * 0.5f;
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 normal;
            std::vector<Vector3> corners;
            for (float a : {-1.0f, 1.0f, 1.0f, -1.0f}) {
                // The count of stored corners picks b, so the (a, b) pairs run (-1, -1), (1, -1),
                // (1, 1), (-1, 1): round the face, not across it.
                const float b = corners.size() < 2 ? -1.0f : 1.0f;
                Vector3 p;
                if (axis == 0)
                    p = Vector3(sign * h.x, a * h.y, b * h.z);
                else if (axis == 1)
                    p = Vector3(a * h.x, sign * h.y, b * h.z);
                else
                    p = Vector3(a * h.x, b * h.y, sign * h.z);
                corners.push_back(p);
            }
            normal = Vector3(axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f);
            AddFlatPolygon(mesh, corners, normal, size);
        }
    }
    mesh.Translate(centre);
    return mesh;
}

Mesh MakeBevelledBrick(const Vector3& size, float bevel)
{
    const Vector3 h = size * 0.5f;
    // Past half the smallest side the pulled-in coordinates would change sign. Size (4, 2, 1) with
    // bevel 0.8 gives b = 0.5.
    const float b = std::max(0.0f, std::min(bevel, std::min(h.x, std::min(h.y, h.z))));
    // A point with each coordinate either on a face (full half size) or
    // pulled in by the bevel.
    auto point = [&](float sx, float sy, float sz, int full) {
        // full is a bit mask: 1, 2 and 4 put x, y and z on the face. With h = (2, 1, 0.5), b = 0.1
        // and positive signs, full 1 gives (2, 0.9, 0.4). Faces, bevels and corners all take their
        // points from here, so their edges meet exactly.
        return Vector3(sx * (full & 1 ? h.x : h.x - b), sy * (full & 2 ? h.y : h.y - b),
                       sz * (full & 4 ? h.z : h.z - b));
    };
    Mesh mesh;
    const float signs[2] = {-1.0f, 1.0f};
    // The six faces.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : signs) {
            const int full = 1 << axis;
            std::vector<Vector3> corners;
            for (int k = 0; k < 4; ++k) {
                const float a = (k == 1 || k == 2) ? 1.0f : -1.0f;
                const float c = k < 2 ? -1.0f : 1.0f;
                float s[3];
                s[axis] = sign;
                s[(axis + 1) % 3] = a;
                s[(axis + 2) % 3] = c;
                corners.push_back(point(s[0], s[1], s[2], full));
            }
            Vector3 normal(axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f);
            AddFlatPolygon(mesh, corners, normal, size);
        }
    }
    if (b <= 0.0f)
        return mesh;
    // The twelve bevels: between the faces of axes i and j, along axis k.
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        for (float si : signs) {
            for (float sj : signs) {
                std::vector<Vector3> corners;
                // Each entry picks the face (0 for i, 1 for j) and the end along k, in an order
                // that goes round the strip.
                const float order[4][2] = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
                for (const auto& o : order) {
                    float s[3];
                    s[i] = si;
                    s[j] = sj;
                    s[k] = o[1];
                    corners.push_back(point(s[0], s[1], s[2], o[0] == 0 ? 1 << i : 1 << j));
                }
                // Both faces are pulled in by the same b, so the strip slopes at 45 degrees and
                // the two signs alone give its direction.
                float n[3] = {0, 0, 0};
                n[i] = si;
                n[j] = sj;
                AddFlatPolygon(mesh, corners, Vector3(n[0], n[1], n[2]).Normalized(), size);
            }
        }
    }
    // The eight corners.
    for (float sx : signs)
        for (float sy : signs)
            for (float sz : signs)
                AddFlatPolygon(mesh, {point(sx, sy, sz, 1), point(sx, sy, sz, 2), point(sx, sy, sz, 4)},
                               Vector3(sx, sy, sz).Normalized(), size);
    return mesh;
}

Mesh MakeSphere(float radius, int slices, int stacks)
{
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 3);
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, 0.0f, -Pi / 2.0f, Pi / 2.0f, stacks, 0.0f, 1.0f, false);
    return Revolve(profile, slices);
}

Mesh MakeCapsule(float radius, float length, int slices, int stacks)
{
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 3);
    const float half = length * 0.5f;
    // Length of the outline from pole to pole, so that v advances evenly along it. Radius 1 and
    // length 3.14 give total 6.28 and capV 0.25, leaving v 0.25 to 0.75 to the straight wall.
    const float total = length + Pi * radius;
    const float capV = (Pi * radius * 0.5f) / total;
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, -half, -Pi / 2.0f, 0.0f, stacks, 0.0f, capV, false);
    // The wall is the band Revolve makes between the first arc's last row and this arc's first, so
    // both equator rows are kept. With length 0 they coincide and the band's triangles are
    // dropped.
    AddArc(profile, radius, half, 0.0f, Pi / 2.0f, stacks, 1.0f - capV, 1.0f, false);
    return Revolve(profile, slices);
}

Mesh MakeTorus(float majorRadius, float minorRadius, int sides, int rings)
{
    sides = std::max(sides, 3);
    rings = std::max(rings, 3);
    // The tube's circle, run counter-clockwise from its outer point, goes up
    // on the outside.
    std::vector<ProfilePoint> profile;
    // The point at k = sides closes the tube on the place of the first, with v = 1 instead of 0. A
    // minorRadius above majorRadius would carry the inner points across the axis.
    for (int k = 0; k <= sides; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(sides);
        const float angle = t * 2.0f * Pi;
        const float c = std::cos(angle), s = std::sin(angle);
        profile.push_back({majorRadius + minorRadius * c, minorRadius * s, c, s, t});
    }
    return Revolve(profile, rings);
}

Mesh MakeCylinder(float radius, float height, int slices)
{
    slices = std::max(slices, 3);
    const float half = height * 0.5f;
    // The wall's normals are horizontal and the caps' vertical, so the rims need vertices of their
    // own; equal slices make them line up.
    Mesh mesh = Revolve({{radius, -half, 1.0f, 0.0f, 0.0f}, {radius, half, 1.0f, 0.0f, 1.0f}}, slices);
    mesh.Append(Disc(radius, half, true, slices));
    mesh.Append(Disc(radius, -half, false, slices));
    return mesh;
}

Mesh MakePlane(float width, float depth, int divisions)
{
    divisions = std::max(divisions, 1);
    Mesh mesh;
    const int columns = divisions + 1;
    for (int j = 0; j <= divisions; ++j) {
        for (int i = 0; i <= divisions; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(divisions);
            const float t = static_cast<float>(j) / static_cast<float>(divisions);
            MeshVertex vertex;
            vertex.position = Vector3((s - 0.5f) * width, (t - 0.5f) * depth, 0.0f);
            vertex.normal = Vector3(0.0f, 0.0f, 1.0f);
            vertex.u = s;
            vertex.v = t;
            mesh.vertices.push_back(vertex);
        }
    }
    for (int j = 0; j < divisions; ++j) {
        for (int i = 0; i < divisions; ++i) {
            // With 2 divisions a row has 3 vertices, so j = 1, i = 0 gives a = 3, b = 4, d = 6, c
            // = 7.
            const uint32_t a = static_cast<uint32_t>(j * columns + i);
            const uint32_t b = a + 1, d = a + static_cast<uint32_t>(columns), c = d + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    return mesh;
}

} // namespace ContentKit
