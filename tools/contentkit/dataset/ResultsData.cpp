#include "tools/contentkit/dataset/ResultsData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ContentKit {

using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

constexpr float Pi = 3.14159265f;
constexpr uint32_t TurnFrames = 48;
// Visible, lists, draw class A and clockwise culling; unlit (the interface
// has no lights), so the turning solids show only their outside.
constexpr uint32_t SolidFlags = ModelWriter::DefaultDrawFlags & ~0x40u;
// The shines are flat and seen from either side, writing no depth.
constexpr uint32_t GlowFlags = (ModelWriter::DefaultDrawFlags & ~(0x40u | 0x2000u)) | 0x80000u;

struct Out {
    fs::path data;

    void Check(bool written, const fs::path& path) const
    {
        if (!written)
            throw std::runtime_error("could not write " + path.string());
    }
    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        const fs::path path = data / "textures/interface" / relative;
        Check(SaveJpeg(path.string(), picture, 92), path);
    }
    void Model(const std::string& relative, const std::vector<ModelPackageSurface>& surfaces, uint32_t flags,
               float speed) const
    {
        const fs::path path = data / "models/interface" / relative;
        Check(ModelPackageWriter::Write(path.string(), surfaces, flags, speed), path);
    }
};

std::string TextureName(const std::string& relative)
{
    std::string name = "interface\\" + relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

uint8_t Byte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

struct Tone {
    float r, g, b;
};

// A shading strip: u runs from the shadowed side (0) to the lit side and a
// bright highlight (1); v picks one of the bands, one per material, from
// the first row of the file.
Picture ShadingStrip(const std::vector<Tone>& bands)
{
    const uint32_t width = 128, height = 64;
    Picture picture(width, height, 3);
    for (uint32_t y = 0; y < height; ++y) {
        const Tone& tone = bands[std::min<size_t>(y * bands.size() / height, bands.size() - 1)];
        for (uint32_t x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / (width - 1);
            const float light = 0.28f + 0.9f * u;
            const float highlight = std::pow(std::max(u - 0.78f, 0.0f) / 0.22f, 2.0f) * 150.0f;
            picture.Set(x, y,
                        Rgba{Byte(tone.r * light + highlight), Byte(tone.g * light + highlight),
                             Byte(tone.b * light + highlight), 255});
        }
    }
    return picture;
}

// Rays of light from the centre: colour picture and its opacity.
void RaysPicture(uint32_t size, int rays, Tone tone, Picture& colour, Picture& opacity, float strength = 1.0f)
{
    colour = Picture(size, size, 3);
    opacity = Picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx);
            const float ray = std::pow(0.5f + 0.5f * std::cos(angle * rays), 6.0f);
            const float fall = std::max(1.0f - r, 0.0f);
            const float glow = std::pow(fall, 2.2f) * 0.9f + ray * std::pow(fall, 1.3f) * 0.8f;
            const float a = std::clamp(glow * strength, 0.0f, 1.0f);
            colour.Set(x, y, Rgba{Byte(tone.r + 60 * a), Byte(tone.g + 60 * a), Byte(tone.b + 60 * a), 255});
            opacity.Set(x, y, Rgba{Byte(255 * a), Byte(255 * a), Byte(255 * a), 255});
        }
}

// Turns a solid about the vertical (y) axis and bakes the light into u:
// the light comes from the upper left, in front.
Mesh TurnAndShade(const Mesh& solid, float angle, float tilt)
{
    const float lx = -0.45f, ly = 0.55f, lz = 0.7f;
    const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
    Mesh mesh = solid;
    const float c = std::cos(angle), s = std::sin(angle), ct = std::cos(tilt), st = std::sin(tilt);
    auto turn = [&](const Vector3& p) {
        const Vector3 yawed(p.x * c + p.z * s, p.y, -p.x * s + p.z * c);
        // A slight tilt towards the viewer shows the top.
        return Vector3(yawed.x, yawed.y * ct - yawed.z * st, yawed.y * st + yawed.z * ct);
    };
    for (MeshVertex& vertex : mesh.vertices) {
        vertex.position = turn(vertex.position);
        vertex.normal = turn(vertex.normal);
        const float lit = (vertex.normal.x * lx + vertex.normal.y * ly + vertex.normal.z * lz) / length;
        vertex.u = std::clamp(0.04f + 0.92f * (0.5f + 0.5f * lit), 0.02f, 0.98f);
    }
    return mesh;
}

std::vector<Mesh> TurningFrames(const Mesh& source, float tilt)
{
    // The interface's camera looks down -z with y up, which mirrors the
    // winding the solids are built with: each triangle is turned round so
    // that culling keeps the outside.
    Mesh solid = source;
    for (size_t i = 0; i + 2 < solid.indices.size(); i += 3)
        std::swap(solid.indices[i + 1], solid.indices[i + 2]);
    std::vector<Mesh> frames;
    for (uint32_t f = 0; f < TurnFrames; ++f)
        frames.push_back(TurnAndShade(solid, 2.0f * Pi * f / TurnFrames, tilt));
    return frames;
}

// Every vertex of the mesh on band v of the shading strip.
Mesh OnBand(Mesh mesh, float v)
{
    for (MeshVertex& vertex : mesh.vertices)
        vertex.v = v;
    return mesh;
}

// Each triangle with vertices of its own and the face's normal: cut facets.
Mesh Faceted(const std::vector<Vector3>& points, const std::vector<uint32_t>& triangles)
{
    Mesh mesh;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 a = points[triangles[i]], b = points[triangles[i + 1]], d = points[triangles[i + 2]];
        const Vector3 e1 = b - a, e2 = d - a;
        Vector3 n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (length > 0.0f)
            n = n * (1.0f / length);
        for (const Vector3& p : {a, b, d}) {
            MeshVertex vertex;
            vertex.position = p;
            vertex.normal = n;
            mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back(vertex);
        }
    }
    return mesh;
}

// A cut gem standing on its point: table, crown, girdle and pavilion, y up.
Mesh Gem(float radius)
{
    const int sides = 8;
    std::vector<Vector3> points;
    std::vector<uint32_t> triangles;
    const float tableY = 0.45f * radius, girdleY = 0.1f * radius, pointY = -radius;
    points.push_back(Vector3(0.0f, tableY, 0.0f)); // 0: table centre
    points.push_back(Vector3(0.0f, pointY, 0.0f)); // 1: point
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * Pi * i / sides;
        points.push_back(Vector3(0.55f * radius * std::cos(a), tableY, 0.55f * radius * std::sin(a)));
    }
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * Pi * (i + 0.5f) / sides;
        points.push_back(Vector3(radius * std::cos(a), girdleY, radius * std::sin(a)));
    }
    auto table = [](int i) { return uint32_t(2 + (i + sides) % sides); };
    auto girdle = [](int i) { return uint32_t(2 + sides + (i + sides) % sides); };
    // Counter-clockwise seen from outside.
    for (int i = 0; i < sides; ++i) {
        triangles.insert(triangles.end(), {0, table(i + 1), table(i)});
        triangles.insert(triangles.end(), {table(i), table(i + 1), girdle(i)});
        triangles.insert(triangles.end(), {girdle(i - 1), table(i), girdle(i)});
        triangles.insert(triangles.end(), {1, girdle(i - 1), girdle(i)});
    }
    return Faceted(points, triangles);
}

// A coin: a thick disc facing +z, convex, so that culling alone draws it
// right (the interface draws its models without a depth test).
Mesh Coin(float radius, float thickness)
{
    return MakeCylinder(radius, thickness, 40);
}

// A heart outline extruded to a rounded slab, facing +z, y up.
Mesh Heart(float scale, float thickness)
{
    const int steps = 48;
    std::vector<Vector3> outline;
    for (int i = 0; i < steps; ++i) {
        const float t = 2.0f * Pi * i / steps;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back(Vector3(x * scale, (y + 2.0f) * scale, 0.0f));
    }
    Mesh mesh;
    const float half = thickness * 0.5f;
    for (float side : {1.0f, -1.0f}) {
        const uint32_t centre = static_cast<uint32_t>(mesh.vertices.size());
        MeshVertex middle;
        middle.position = Vector3(0.0f, 0.0f, side * half * 1.6f);
        middle.normal = Vector3(0.0f, 0.0f, side);
        mesh.vertices.push_back(middle);
        for (const Vector3& p : outline) {
            MeshVertex vertex;
            vertex.position = Vector3(p.x, p.y, side * half);
            const float r = std::sqrt(p.x * p.x + p.y * p.y);
            vertex.normal = Vector3(0.75f * p.x / r, 0.75f * p.y / r, side * 0.66f);
            mesh.vertices.push_back(vertex);
        }
        for (int i = 0; i < steps; ++i) {
            const uint32_t a = centre + 1 + uint32_t(i), b = centre + 1 + uint32_t((i + 1) % steps);
            if (side > 0)
                mesh.indices.insert(mesh.indices.end(), {centre, b, a});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        }
    }
    // The side band.
    const uint32_t band = static_cast<uint32_t>(mesh.vertices.size());
    for (const Vector3& p : outline)
        for (float side : {1.0f, -1.0f}) {
            MeshVertex vertex;
            vertex.position = Vector3(p.x, p.y, side * half);
            const float r = std::sqrt(p.x * p.x + p.y * p.y);
            vertex.normal = Vector3(p.x / r, p.y / r, 0.0f);
            mesh.vertices.push_back(vertex);
        }
    for (int i = 0; i < steps; ++i) {
        const uint32_t a = band + 2 * uint32_t(i), b = band + 2 * uint32_t((i + 1) % steps);
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    return mesh;
}

// A flat square glow facing the viewer at depth z, wheeling about its centre.
std::vector<Mesh> WheelingGlow(float size, float z, const Vector3& centre, uint32_t frames, float turns)
{
    std::vector<Mesh> result;
    for (uint32_t f = 0; f < frames; ++f) {
        const float a = 2.0f * Pi * turns * f / frames;
        Mesh quad = MakePlane(size, size, 1);
        for (MeshVertex& vertex : quad.vertices) {
            const Vector3 p = vertex.position;
            vertex.position = Vector3(centre.x + p.x * std::cos(a) - p.y * std::sin(a),
                                      centre.y + p.x * std::sin(a) + p.y * std::cos(a), centre.z + z);
        }
        result.push_back(quad);
    }
    return result;
}

ShaderEntryRecord Additive(const std::string& texture, const std::string& opacity)
{
    ShaderEntryRecord entry = ModelPackageWriter::Textured(TextureName(texture), TextureName(opacity), false);
    entry.sourceBlend = 4;
    entry.destinationBlend = 1;
    return entry;
}

// The level's treasures and their shines.
void WriteLevelComplete(const Out& out)
{
    out.Jpeg("levelcomplete/treasures.jpg",
             ShadingStrip({{230, 170, 40}, {175, 185, 200}, {200, 40, 70}, {40, 190, 110}, {60, 110, 230}}));
    const ShaderEntryRecord metal = ModelPackageWriter::Textured(TextureName("levelcomplete/treasures.jpg"), "", false);
    // Bands of the strip: 0.1 gold, 0.3 silver, 0.5 ruby, 0.7 emerald, 0.9 sapphire.
    const float tilt = 0.35f;
    out.Model("levelcomplete/gold.mlf", {{TurningFrames(OnBand(Coin(22.0f, 5.0f), 0.1f), tilt), metal}}, SolidFlags,
              20.0f);
    out.Model("levelcomplete/silver.mlf", {{TurningFrames(OnBand(Coin(19.0f, 4.0f), 0.3f), tilt), metal}}, SolidFlags,
              20.0f);
    Mesh gems;
    const float bands[3] = {0.5f, 0.7f, 0.9f};
    const Vector3 places[3] = {{-15.0f, -4.0f, 4.0f}, {0.0f, 6.0f, -4.0f}, {15.0f, -4.0f, 4.0f}};
    for (int i = 0; i < 3; ++i) {
        Mesh gem = OnBand(Gem(i == 1 ? 13.0f : 10.0f), bands[i]);
        gem.Translate(places[i]);
        gems.Append(gem);
    }
    out.Model("levelcomplete/gems.mlf", {{TurningFrames(gems, 0.3f), metal}}, SolidFlags, 16.0f);

    struct Shine {
        const char* name;
        Tone tone;
    };
    const Shine shines[3] = {{"gold", {150, 110, 20}}, {"silver", {110, 125, 150}}, {"gems", {140, 50, 120}}};
    for (const Shine& shine : shines) {
        Picture colour, opacity;
        RaysPicture(128, 8, shine.tone, colour, opacity);
        const std::string base = std::string("levelcomplete/") + shine.name + "_shine";
        out.Jpeg(base + ".jpg", colour);
        out.Jpeg(base + "_alpha.jpg", opacity);
        out.Model(base + ".mlf",
                  {{WheelingGlow(96.0f, -30.0f, Vector3(0.0f, 0.0f, 0.0f), 32, 0.25f),
                    Additive(base + ".jpg", base + "_alpha.jpg")}},
                  GlowFlags, 8.0f);
    }
}

void WriteStageComplete(const Out& out)
{
    out.Jpeg("stagecomplete/life.jpg", ShadingStrip({{225, 45, 60}}));
    out.Model("stagecomplete/life.mlf",
              {{TurningFrames(OnBand(Heart(1.15f, 9.0f), 0.5f), 0.2f),
                ModelPackageWriter::Textured(TextureName("stagecomplete/life.jpg"), "", false)}},
              SolidFlags, 20.0f);
}

// The deep water under the congratulations: light from the surface, rays,
// sand and a few rocks, in the lower-left 800 x 600 of a 1024 square.
Picture GameCompleteBackground()
{
    const uint32_t size = 1024;
    Picture picture(size, size, 3);
    for (uint32_t row = 0; row < size; ++row) {
        // The interface draws the picture's first row at the bottom of its window.
        const float y = static_cast<float>(row);
        for (uint32_t x = 0; x < size; ++x) {
            const float up = std::clamp(y / 600.0f, 0.0f, 1.2f);
            float r = 8 + 30 * up, g = 40 + 90 * up, b = 70 + 120 * up;
            // Slanting rays of light from the surface.
            const float slant = static_cast<float>(x) + 0.35f * y;
            const float ray = std::pow(0.5f + 0.5f * std::sin(slant * 0.021f) * std::sin(slant * 0.0077f + 1.3f), 5.0f);
            r += 40 * ray * up;
            g += 60 * ray * up;
            b += 60 * ray * up;
            // The sand and the rocks at the bottom.
            const float dune = 70.0f + 18.0f * std::sin(x * 0.013f) + 9.0f * std::sin(x * 0.041f + 2.0f);
            if (y < dune) {
                const float grain = static_cast<float>((x * 7919u + row * 104729u) % 23u) - 11.0f;
                r = 150 + grain + 0.6f * y;
                g = 130 + grain + 0.5f * y;
                b = 90 + grain * 0.5f + 0.3f * y;
            }
            for (float rock : {120.0f, 610.0f, 720.0f}) {
                const float dx = (x - rock) / 70.0f, dy = (y - 60.0f) / 45.0f;
                if (dx * dx + dy * dy < 1.0f) {
                    const float shade = 0.6f + 0.4f * (1.0f - dx * dx - dy * dy);
                    r = 60 * shade;
                    g = 75 * shade;
                    b = 80 * shade;
                }
            }
            picture.Set(x, row, Rgba{Byte(r), Byte(g), Byte(b), 255});
        }
    }
    return picture;
}

void WriteGameComplete(const Out& out)
{
    out.Jpeg("gamecomplete/background.jpg", GameCompleteBackground());
    Picture colour, opacity;
    RaysPicture(256, 12, {50, 70, 80}, colour, opacity, 0.45f);
    out.Jpeg("gamecomplete/shine.jpg", colour);
    out.Jpeg("gamecomplete/shine_alpha.jpg", opacity);
    out.Model("gamecomplete/shine.mlf",
              {{WheelingGlow(820.0f, -20.0f, Vector3(400.0f, 330.0f, 0.0f), 64, 0.125f),
                Additive("gamecomplete/shine.jpg", "gamecomplete/shine_alpha.jpg")}},
              GlowFlags, 4.0f);
}

} // namespace

void WriteResultsData(const fs::path& installRoot)
{
    const Out out{installRoot / "data"};
    WriteLevelComplete(out);
    WriteStageComplete(out);
    WriteGameComplete(out);
}

} // namespace ContentKit
