/*
 * Shapes scenery models by taking grids and solids, moving their vertices and joining parts with
 * Append. The animated ones copy a still mesh for each frame and change positions only, so indices
 * and normals are the same in all frames. Rocks and light rays vary through Step, whose state
 * starts from the seed, so a seed repeats its mesh only while the order of the Step calls is kept.
 */
#include "tools/contentkit/meshes/SceneryMeshes.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"

#include <cmath>

namespace ContentKit {

using VantorEngine::Vector3;

namespace {

constexpr float Pi = 3.14159265f;

// A grid in the x-z plane facing -y: columns along x from x0 to x1, rows along
// z from z0 to z1, u along x and v along z.
Mesh UprightGrid(float x0, float x1, float z0, float z1, int columns, int rows)
{
    Mesh mesh;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const float s = static_cast<float>(i) / columns, t = static_cast<float>(j) / rows;
            MeshVertex vertex;
            vertex.position = Vector3(x0 + (x1 - x0) * s, 0.0f, z0 + (z1 - z0) * t);
            vertex.normal = Vector3(0.0f, -1.0f, 0.0f);
            vertex.u = s;
            vertex.v = t;
            mesh.vertices.push_back(vertex);
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const uint32_t a = static_cast<uint32_t>(j * (columns + 1) + i);
            const uint32_t b = a + 1, d = a + static_cast<uint32_t>(columns + 1), c = d + 1;
            // Counter-clockwise seen from -y.
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    return mesh;
}

// Cyclic swap of axes that keeps triangles' winding: z becomes x.
Mesh AlongX(Mesh mesh)
{
    for (MeshVertex& vertex : mesh.vertices) {
        const Vector3 p = vertex.position, n = vertex.normal;
        vertex.position = Vector3(p.z, p.x, p.y);
        vertex.normal = Vector3(n.z, n.x, n.y);
    }
    return mesh;
}

// A linear congruential step that wraps at 32 bits. It returns 0 to 32767 from the upper bits, as
// the low bits of such a generator repeat quickly.
uint32_t Step(uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFFu;
}

} // namespace

std::vector<Mesh> FishBodyFrames(float length, float height, uint32_t frameCount)
{
    std::vector<Mesh> frames;
    const Mesh still = UprightGrid(-length / 2, length / 2, -height / 2, height / 2, 12, 2);
    for (uint32_t f = 0; f < frameCount; ++f) {
        Mesh frame = still;
        // Four frames give 0, 1, 0, -1; a fifth would equal frame 0, which closes the loop.
        const float swing = std::sin(2.0f * Pi * f / frameCount);
        for (MeshVertex& vertex : frame.vertices) {
            // t runs from -1 at the head to 1 at the tail. The bend is 0.25 at t = 0.4 and 1 at
            // the tail, which moves 1.8 for length 10. Below -0.2 the square would rise again,
            // hence the cut to 0.
            const float t = vertex.position.x / (length / 2);
            // The head stays still, the tail swings most.
            const float bend = t > -0.2f ? std::pow((t + 0.2f) / 1.2f, 2.0f) : 0.0f;
            vertex.position.y = swing * bend * length * 0.18f;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

Mesh SubmarineMesh(float length, float radius)
{
    // MakeCapsule's length leaves out the round ends, so two radii come off to keep the whole hull
    // at the given length.
    Mesh hull = AlongX(MakeCapsule(radius, length - 2 * radius, 16, 8));
    Mesh tower = MakeCylinder(radius * 0.45f, radius * 1.2f, 12);
    // The tower reaches from 0.5 to 1.7 radii above the axis, so its foot is hidden inside the
    // hull.
    tower.Translate(Vector3(-length * 0.1f, 0.0f, radius * 1.1f));
    hull.Append(tower);
    Mesh fin = MakeBox(Vector3(length * 0.42f, -radius * 0.08f, -radius * 0.9f),
                       Vector3(length * 0.52f, radius * 0.08f, radius * 0.9f));
    hull.Append(fin);
    Mesh propeller = MakeBox(Vector3(length * 0.53f, -radius * 0.7f, -radius * 0.12f),
                             Vector3(length * 0.56f, radius * 0.7f, radius * 0.12f));
    hull.Append(propeller);
    return hull;
}

std::vector<Mesh> FrondFrames(float width, float height, uint32_t segments, uint32_t frameCount, float sway)
{
    const int rows = static_cast<int>(segments);
    Mesh first = UprightGrid(-width / 2, width / 2, 0.0f, height, 1, rows);
    Mesh second = first;
    // The second ribbon crosses the first at right angles.
    for (MeshVertex& vertex : second.vertices) {
        vertex.position = Vector3(0.0f, vertex.position.x, vertex.position.z);
        vertex.normal = Vector3(1.0f, 0.0f, 0.0f);
    }
    Mesh still = first;
    still.Append(second);
    std::vector<Mesh> frames;
    for (uint32_t f = 0; f < frameCount; ++f) {
        Mesh frame = still;
        const float phase = 2.0f * Pi * f / frameCount;
        for (MeshVertex& vertex : frame.vertices) {
            // t is 0 at the root, which therefore stays put, and 1 at the tip; halfway up, the
            // sway is a quarter. Adding t to the phase makes the motion travel along the stem.
            const float t = vertex.position.z / height;
            vertex.position.x += sway * t * t * std::sin(phase + t * 2.0f);
            vertex.position.y += sway * 0.5f * t * t * std::cos(phase + t * 1.5f);
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

Mesh RockMesh(float radius, float squash, uint32_t seed)
{
    Mesh rock = MakeSphere(radius, 10, 7);
    uint32_t state = seed * 2654435761u + 7u;
    // a is 1 to 3, b 2 to 4 and phase 0 to 6.27, about one full turn.
    const float a = 1.0f + Step(state) % 3, b = 2.0f + Step(state) % 3, phase = (Step(state) % 628) / 100.0f;
    for (MeshVertex& vertex : rock.vertices) {
        const Vector3 n = vertex.normal;
        // The factor stays within 0.82 and 1.18 and depends on the normal alone, so the seam's
        // doubled vertices move together and no crack opens.
        const float bump = 1.0f + 0.12f * std::sin(a * n.x * 3.0f + phase) * std::cos(b * n.y * 3.0f) +
                           0.06f * std::sin(5.0f * n.z + phase);
        vertex.position =
            Vector3(vertex.position.x * bump, vertex.position.y * bump, vertex.position.z * bump * squash);
        vertex.u *= 2.0f;
    }
    // Half sunk into the sand.
    rock.Translate(Vector3(0.0f, 0.0f, radius * squash * 0.35f));
    return rock;
}

Mesh BackdropMesh(float width, float height, float z)
{
    // MakePlane centres its quad; half the size moves its corner to (0, 0).
    Mesh mesh = MakePlane(width, height, 1);
    mesh.Translate(Vector3(width / 2, height / 2, z));
    return mesh;
}

Mesh LightRayMesh(uint32_t count, float spread, float height, uint32_t seed)
{
    Mesh rays;
    uint32_t state = seed * 2654435761u + 3u;
    for (uint32_t i = 0; i < count; ++i) {
        const float x = -spread / 2 + spread * (i + 0.5f) / count + (Step(state) % 100 - 50) * spread / 1000.0f;
        // Whole numbers from -40 to 159 for y and 14 to 29 for width, not scaled by spread or
        // height.
        const float y = (Step(state) % 200) - 40.0f;
        const float width = 14.0f + Step(state) % 16;
        // The lean shifts the top by a quarter of the height, 50 for height 200, within the quad's
        // plane, so its normal still holds.
        Mesh ray = UprightGrid(-width / 2, width / 2, 0.0f, height, 1, 1);
        // Leaning with the light that comes from above and behind.
        for (MeshVertex& vertex : ray.vertices)
            vertex.position.x += vertex.position.z * 0.25f;
        ray.Translate(Vector3(x, y, 0.0f));
        rays.Append(ray);
    }
    return rays;
}

} // namespace ContentKit
