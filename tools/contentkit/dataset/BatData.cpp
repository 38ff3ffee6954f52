#include "tools/contentkit/dataset/BatData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/pictures/SceneryPictures.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"
#include "tools/contentkit/writers/ParticleWriter.h"
#include "tools/contentkit/writers/ShaderLibraryWriter.h"

#include "engine/render/ParticleFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ContentKit {

using VantorEngine::ParticleFile;
using VantorEngine::ParticleParameters;
using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

struct Out {
    fs::path data;

    void Check(bool written, const fs::path& path) const
    {
        if (!written)
            throw std::runtime_error("could not write " + path.string());
    }
    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        Check(SaveJpeg((data / "textures" / relative).string(), picture, 90), data / relative);
    }
    void Model(const std::string& relative, const std::vector<Mesh>& frames, const ShaderEntryRecord& shader,
               float frameSpeed = 0.0f) const
    {
        const fs::path path = data / "models" / relative;
        Check(ModelPackageWriter::Write(path.string(), {{frames, shader}}, ModelWriter::DefaultDrawFlags, frameSpeed),
              path);
    }
};

// Turns a mesh a quarter turn about y, so that a shape made along z lies along x.
Mesh AlongX(Mesh mesh)
{
    for (MeshVertex& vertex : mesh.vertices) {
        vertex.position = Vector3(vertex.position.z, vertex.position.y, -vertex.position.x);
        vertex.normal = Vector3(vertex.normal.z, vertex.normal.y, -vertex.normal.x);
    }
    return mesh;
}

// Scales a mesh about the origin, per axis; normals stay as they are (the
// scales used are mild).
Mesh Scaled(Mesh mesh, const Vector3& scale)
{
    for (MeshVertex& vertex : mesh.vertices)
        vertex.position = vertex.position * scale;
    return mesh;
}

Mesh Moved(Mesh mesh, const Vector3& offset)
{
    mesh.Translate(offset);
    return mesh;
}

// Polished brass: warm gold with darker tarnish, a band of highlight.
Picture Brass(uint32_t size, uint32_t seed)
{
    Picture picture = ValueNoise(size, size, 3, size / 8, 3, seed, {120, 85, 30, 255}, {235, 190, 90, 255});
    for (uint32_t y = 0; y < size; ++y) {
        const float band = std::exp(-std::pow((float(y) / float(size) - 0.65f) * 6.0f, 2.0f));
        for (uint32_t x = 0; x < size; ++x) {
            Rgba c = picture.Get(x, y);
            const auto lift = [band](uint8_t v) { return uint8_t(std::min(255.0f, v + band * 70.0f)); };
            picture.Set(x, y, {lift(c.r), lift(c.g), lift(c.b), 255});
        }
    }
    return picture;
}

// Sea glass: pale green-blue, clouded, lighter towards the top.
Picture SeaGlass(uint32_t size, uint32_t seed, Rgba tint)
{
    Picture picture = ValueNoise(size, size, 3, size / 4, 3, seed, {40, 90, 100, 255}, tint);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            Rgba c = picture.Get(x, y);
            const float lift = 0.8f + 0.4f * float(y) / float(size);
            picture.Set(x, y,
                        {uint8_t(std::min(255.0f, c.r * lift)), uint8_t(std::min(255.0f, c.g * lift)),
                         uint8_t(std::min(255.0f, c.b * lift)), 255});
        }
    return picture;
}

// Opacity of the glass: mostly see-through, firmer at the edges.
Picture GlassOpacity(uint32_t size)
{
    Picture picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float ex = std::min(x, size - 1 - x) / float(size / 2);
            const float ey = std::min(y, size - 1 - y) / float(size / 2);
            const float edge = 1.0f - std::min(ex, ey);
            const uint8_t v = uint8_t(120 + 120 * std::pow(edge, 3.0f));
            picture.Set(x, y, {v, v, v, 255});
        }
    return picture;
}

// The bat in its own space: the head a brass capsule along x at the front
// (y 2 .. 6), the body a bevelled hull behind it on the base line (y 0 .. 3),
// the screws at both ends of the body. The body is narrow beside the head:
// its half width keeps the bat three times that from either wall, and the
// head must still reach a ball rolling along a wall.
Mesh HeadMesh()
{
    return Moved(AlongX(MakeCapsule(2.0f, 12.0f, 16, 8)), Vector3(0.0f, 4.0f, 2.0f));
}

Mesh BodyMesh()
{
    return Moved(MakeBevelledBrick(Vector3(6.0f, 3.0f, 3.0f), 0.7f), Vector3(0.0f, 1.5f, 1.5f));
}

Mesh Screw(float x)
{
    Mesh hub = AlongX(MakeCylinder(0.6f, 1.2f, 10));
    for (int blade = 0; blade < 3; ++blade) {
        const float a = blade * 2.0943951f;
        Mesh fin = Scaled(MakeBox(Vector3(-0.15f, -0.3f, 0.0f), Vector3(0.15f, 0.3f, 1.4f)), Vector3(1, 1, 1));
        for (MeshVertex& v : fin.vertices) {
            const Vector3 p = v.position, n = v.normal;
            v.position = Vector3(p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a));
            v.normal = Vector3(n.x, n.y * std::cos(a) - n.z * std::sin(a), n.y * std::sin(a) + n.z * std::cos(a));
        }
        hub.Append(fin);
    }
    return Moved(hub, Vector3(x, 1.5f, 1.5f));
}

Mesh ScrewsMesh()
{
    Mesh screws = Screw(-3.8f);
    screws.Append(Screw(3.8f));
    return screws;
}

// Pieces across a box: count chunks in a row along its longest side, each a
// small bevelled block, staggered a little in height.
std::vector<Mesh> Chunks(const Vector3& min, const Vector3& max, int count)
{
    std::vector<Mesh> pieces;
    const Vector3 size = max - min;
    const int columns = std::max(1, (count + 1) / 2);
    const int rows = count > 1 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        const Vector3 piece(size.x / float(columns), size.y, size.z / float(rows));
        const Vector3 centre(min.x + piece.x * (float(column) + 0.5f), min.y + size.y * 0.5f,
                             min.z + piece.z * (float(row) + 0.5f));
        const float bevel = 0.2f * std::min({piece.x, piece.y, piece.z});
        pieces.push_back(Moved(MakeBevelledBrick(piece * 0.9f, bevel), centre));
    }
    return pieces;
}

void WriteBat(const Out& out)
{
    out.Jpeg("bat/head.jpg", Brass(64, 11));
    out.Jpeg("bat/body.jpg", Brass(64, 12));
    out.Jpeg("bat/screws.jpg", Brass(32, 13));
    out.Jpeg("bat/head_shadow.jpg", ShadowPicture(64));
    out.Jpeg("bat/head_shadow_alpha.jpg", ShadowOpacity(64));
    out.Jpeg("bat/body_shadow.jpg", ShadowPicture(64));
    out.Jpeg("bat/body_shadow_alpha.jpg", ShadowOpacity(64));
    const struct {
        const char* name;
        Mesh mesh;
        int fragments;
    } parts[] = {{"head", HeadMesh(), 3}, {"body", BodyMesh(), 14}, {"screws", ScrewsMesh(), 2}};
    for (const auto& part : parts) {
        const std::string texture = std::string("bat\\") + part.name + ".jpg";
        out.Model(std::string("bat/") + part.name + ".mlf", {part.mesh}, ModelPackageWriter::Textured(texture));
        Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (const MeshVertex& v : part.mesh.vertices) {
            low = Vector3(std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z));
            high =
                Vector3(std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z));
        }
        const std::vector<Mesh> pieces = Chunks(low, high, part.fragments);
        for (size_t k = 0; k < pieces.size(); ++k)
            out.Model(std::string("bat/fragments/") + part.name + "_fragment_" + std::to_string(k) + ".mlf",
                      {pieces[k]}, ModelPackageWriter::Textured(texture));
    }
}

// The barrier: a wall of sea glass across the field, 160 wide, 3 deep and
// 3 high. Stage 0 rises out of the floor (frames 0 .. 10) and breaks by
// sinking apart (10 .. 12); stages 1 and 2 are thicker and shimmer.
Mesh Wall(float height, float depth)
{
    return Moved(MakeBevelledBrick(Vector3(160.0f, depth, height), 0.4f), Vector3(0.0f, depth * 0.5f, height * 0.5f));
}

void WriteBarrier(const Out& out)
{
    out.Jpeg("barrier/glass_0.jpg", SeaGlass(64, 21, {150, 230, 220, 255}));
    out.Jpeg("barrier/glass_1.jpg", SeaGlass(64, 22, {130, 210, 240, 255}));
    out.Jpeg("barrier/glass_2.jpg", SeaGlass(64, 23, {170, 150, 240, 255}));
    out.Jpeg("barrier/glass_alpha.jpg", GlassOpacity(64));
    out.Jpeg("barrier/shadow.jpg", ShadowPicture(64));
    out.Jpeg("barrier/shadow_alpha.jpg", ShadowOpacity(64));
    std::vector<Mesh> first;
    // Every frame is the same wall, scaled: a morph model keeps its vertices.
    for (int frame = 0; frame <= 10; ++frame)
        first.push_back(Scaled(Wall(3.0f, 3.0f), Vector3(1.0f, 1.0f, std::max(0.02f, float(frame) / 10.0f))));
    first.push_back(Moved(Scaled(Wall(3.0f, 3.0f), Vector3(1.0f, 0.8f, 0.5f)), Vector3(0.0f, 0.3f, 0.0f)));
    first.push_back(Moved(Scaled(Wall(3.0f, 3.0f), Vector3(1.0f, 0.6f, 0.05f)), Vector3(0.0f, 0.6f, 0.0f)));
    out.Model("barrier/barrier_0.mlf", first,
              ModelPackageWriter::Textured("barrier\\glass_0.jpg", "barrier\\glass_alpha.jpg"), 8.0f);
    for (int stage = 1; stage <= 2; ++stage) {
        std::vector<Mesh> frames;
        for (int frame = 0; frame < 6; ++frame) {
            const float swell = 1.0f + 0.04f * std::sin(frame * 1.0471976f);
            frames.push_back(Scaled(Wall(3.0f + stage * 0.5f, 3.0f), Vector3(1.0f, swell, 1.0f)));
        }
        frames.push_back(frames.front());
        out.Model("barrier/barrier_" + std::to_string(stage) + ".mlf", frames,
                  ModelPackageWriter::Textured("barrier\\glass_" + std::to_string(stage) + ".jpg",
                                               "barrier\\glass_alpha.jpg"),
                  8.0f);
    }
}

// Fragments of every block model of the levels, beside the models:
// blocks\common\<folder>\fragments\<model>_fragment_<i>.mlf.
void WriteBlockFragments(const Out& out)
{
    const struct {
        const char* folder;
        const char* model;
        Vector3 min, max;
    } models[] = {
        {"bricks", "brick", {-5, -2.5f, -2}, {5, 2.5f, 2}},
        {"bricks", "brick_long", {-10, -2.5f, -2}, {10, 2.5f, 2}},
        {"bricks", "cube", {-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}},
        {"bricks", "stone", {-5, -2.5f, -2}, {5, 2.5f, 2}},
        {"ball_keepers", "keeper", {-4.7f, -4.7f, 0}, {4.7f, 4.7f, 2.4f}},
        {"teleports", "teleport", {-4, -4, 0}, {4, 4, 1.5f}},
        {"rocket_blocks", "rocketblock", {-4, -2.5f, -2}, {4, 2.5f, 2}},
        {"rail_blocks", "railblock", {-4, -2.5f, -2}, {4, 2.5f, 2}},
        {"mine_blocks", "mineblock", {-3.5f, -3.5f, -1.5f}, {3.5f, 3.5f, 1.5f}},
        {"chests", "chest", {-4.5f, -3, -2.5f}, {4.5f, 3, 2.5f}},
        {"chests", "chest_0", {-4.5f, -3, 0}, {4.5f, 3, 5}},
        {"chests", "chest_1", {-3.8f, -2.6f, 0}, {3.8f, 2.6f, 4.3f}},
        {"chests", "chest_2", {-3.2f, -2.1f, 0}, {3.2f, 2.1f, 3.5f}},
    };
    constexpr int FragmentsPerModel = 6;
    for (const auto& model : models) {
        const std::vector<Mesh> pieces = Chunks(model.min, model.max, FragmentsPerModel);
        for (size_t i = 0; i < pieces.size(); ++i)
            out.Model(std::string("blocks/common/") + model.folder + "/fragments/" + model.model + "_fragment_" +
                          std::to_string(i) + ".mlf",
                      {pieces[i]}, ModelPackageWriter::Textured("blocks\\bricks\\pack0\\blue.jpg"));
    }
}

// The anchor that rises where the hidden brick of the easter-egg level
// stood: frames 0 .. 7 it rises out of the floor, 7 .. 13 it sways. The game
// shows the model where it is, so it stands at that brick's place in the
// level (stage 4, level 10: the middle stone of the hull, at x 0, y 48).
void WriteAnchor(const Out& out)
{
    constexpr float AnchorY = 48.0f;
    out.Jpeg("eastereggs/anchor.jpg", Brass(64, 31));
    Mesh anchor = MakeCylinder(0.6f, 12.0f, 10);
    anchor.Translate(Vector3(0.0f, 0.0f, 6.0f));
    Mesh ring = AlongX(MakeTorus(1.5f, 0.4f, 8, 12));
    ring.Translate(Vector3(0.0f, 0.0f, 13.0f));
    anchor.Append(ring);
    Mesh arms = Moved(AlongX(MakeCapsule(0.6f, 8.0f, 10, 6)), Vector3(0.0f, 0.0f, 1.0f));
    anchor.Append(arms);
    Mesh stock = Moved(AlongX(MakeCapsule(0.4f, 5.0f, 8, 4)), Vector3(0.0f, 0.0f, 10.5f));
    anchor.Append(stock);
    std::vector<Mesh> frames;
    for (int frame = 0; frame <= 13; ++frame) {
        Mesh posed = anchor;
        const float rise = frame <= 7 ? -14.0f + 14.0f * float(frame) / 7.0f : 0.0f;
        const float lean = frame <= 7 ? 0.0f : 0.12f * std::sin((frame - 7) * 1.0471976f);
        for (MeshVertex& v : posed.vertices) {
            const Vector3 p = v.position;
            v.position = Vector3(p.x + lean * p.z, p.y + AnchorY, p.z + rise);
        }
        frames.push_back(posed);
    }
    out.Model("eastereggs/anchor.mlf", frames, ModelPackageWriter::Textured("eastereggs\\anchor.jpg"), 8.0f);
}

// Chests of three sizes (model 0 the largest), each in the look of its
// treasure: a wooden box with brass bands whose lid swings open over
// frames 0 .. 10 and rests open from 10 to 20, the treasure rising into view.
// The picture's lower three quarters are wood, its top quarter the treasure.
struct TreasureLook {
    const char* name;
    Rgba low, high;         // the treasure
    Rgba woodLow, woodHigh; // the box: a colour of its own per treasure
    Rgba band;              // its metal bands
    uint32_t bandStep;      // the bands' spacing in pixels
};
// Silver in a pale grey-blue strongbox with steel bands, gold in a red-brown
// chest with broad gold bands, gems in a deep violet casket with many thin
// turquoise bands: the three read apart in the help and in the field.
const TreasureLook TreasureLooks[] = {
    {"silver",
     {120, 130, 145, 255},
     {235, 240, 250, 255},
     {96, 112, 132, 255},
     {168, 184, 204, 255},
     {230, 236, 244, 255},
     21},
    {"gold", {150, 100, 20, 255}, {255, 220, 90, 255}, {92, 36, 16, 255}, {156, 72, 34, 255}, {255, 204, 64, 255}, 32},
    {"gems", {30, 90, 60, 255}, {120, 255, 200, 255}, {52, 20, 84, 255}, {112, 52, 156, 255}, {80, 232, 214, 255}, 12},
};

Picture ChestPicture(const TreasureLook& look, uint32_t seed)
{
    constexpr uint32_t Size = 64;
    Picture wood = ValueNoise(Size, Size, 3, 4, 3, seed, look.woodLow, look.woodHigh);
    Picture treasure = ValueNoise(Size, Size, 3, 3, 2, seed + 1, look.low, look.high);
    Picture picture(Size, Size, 3);
    for (uint32_t y = 0; y < Size; ++y)
        for (uint32_t x = 0; x < Size; ++x) {
            Rgba c = y >= Size * 3 / 4 ? treasure.Get(x, y) : wood.Get(x, (y * 7) % Size);
            // Metal bands across the box.
            if (y < Size * 3 / 4 && (x % look.bandStep < 3))
                c = look.band;
            picture.Set(x, y, c);
        }
    return picture;
}

// Maps a mesh onto a band of the picture's height (v from low to high).
Mesh OnBand(Mesh mesh, float low, float high)
{
    for (MeshVertex& v : mesh.vertices)
        v.v = low + (high - low) * std::clamp(v.v, 0.0f, 1.0f);
    return mesh;
}

Mesh RotatedAboutHinge(Mesh mesh, float angle, float hingeY, float hingeZ)
{
    const float c = std::cos(angle), sn = std::sin(angle);
    for (MeshVertex& v : mesh.vertices) {
        const float y = v.position.y - hingeY, z = v.position.z - hingeZ;
        v.position = Vector3(v.position.x, hingeY + y * c - z * sn, hingeZ + y * sn + z * c);
        const Vector3 n = v.normal;
        v.normal = Vector3(n.x, n.y * c - n.z * sn, n.y * sn + n.z * c);
    }
    return mesh;
}

void WriteChests(const Out& out)
{
    for (int kind = 0; kind < 3; ++kind)
        for (const TreasureLook& look : TreasureLooks)
            out.Jpeg("blocks/chests/chest_" + std::to_string(kind) + "_" + look.name + ".jpg",
                     ChestPicture(look, 40 + kind));
    for (const TreasureLook& look : TreasureLooks) {
        Picture rays(64, 64, 3), opacity(64, 64, 1);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                rays.Set(x, y, look.high);
                // Bright along the middle of each ray, fading towards its tip.
                const float across = 1.0f - std::fabs(float(x) - 31.5f) / 32.0f;
                const float along = 1.0f - float(y) / 64.0f;
                const uint8_t a = uint8_t(255.0f * across * across * along);
                opacity.Set(x, y, {a, a, a, 255});
            }
        out.Jpeg(std::string("blocks/chests/rays_") + look.name + ".jpg", rays);
        out.Jpeg(std::string("blocks/chests/rays_") + look.name + "_alpha.jpg", opacity);
    }
    for (int kind = 0; kind < 3; ++kind) {
        const Vector3 size = ChestSize(kind);
        const float scale = size.x / 9.0f;
        const float lidHeight = 1.5f * scale;
        const Mesh body = OnBand(Moved(MakeBevelledBrick(size, 0.4f), Vector3(0, 0, size.z * 0.5f)), 0.0f, 0.7f);
        const Mesh lid = OnBand(Moved(MakeBevelledBrick(Vector3(size.x, size.y, lidHeight), 0.4f),
                                      Vector3(0, 0, size.z + lidHeight * 0.5f)),
                                0.0f, 0.7f);
        Mesh hoard = Moved(Scaled(MakeSphere(1.0f, 10, 6), Vector3(size.x * 0.4f, size.y * 0.35f, 0.8f)),
                           Vector3(0, 0, size.z - 0.4f));
        hoard = OnBand(hoard, 0.8f, 1.0f);
        std::vector<Mesh> frames;
        for (int frame = 0; frame <= 20; ++frame) {
            const float open = frame <= 10 ? float(frame) / 10.0f : 1.0f;
            const float settle = frame <= 10 ? 0.0f : 0.05f * std::sin(float(frame - 10) * 0.6283185f);
            Mesh posed = body;
            posed.Append(RotatedAboutHinge(lid, -1.8f * open + settle, size.y * 0.5f, size.z));
            posed.Append(Moved(hoard, Vector3(0, 0, 0.8f * open)));
            frames.push_back(posed);
        }
        const std::string name = "chest_" + std::to_string(kind);
        out.Model("blocks/common/chests/" + name + ".mlf", frames,
                  ModelPackageWriter::Textured("blocks\\chests\\" + name + "_" + TreasureLooks[kind].name + ".jpg"),
                  10.0f);
        // The glow: a fan of rays rising from the chest, turning slowly; its
        // frames loop 0 .. 10 for a chest without a lid, 10 .. 20 for an open one.
        std::vector<Mesh> glow;
        for (int frame = 0; frame <= 20; ++frame) {
            Mesh fan;
            for (int ray = 0; ray < 8; ++ray) {
                const float a = float(ray) * 0.785398f + float(frame % 10) * 0.0785398f;
                const Vector3 out1(std::cos(a), std::sin(a), 0.0f);
                const Vector3 side(-out1.y * 0.8f, out1.x * 0.8f, 0.0f);
                const Vector3 root(0.0f, 0.0f, size.z);
                const Vector3 tip = root + out1 * (6.0f * scale) + Vector3(0.0f, 0.0f, 9.0f * scale);
                Mesh quad;
                const Vector3 corners[4] = {root - side * 0.3f, root + side * 0.3f, tip + side, tip - side};
                const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f}, vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
                for (int k = 0; k < 4; ++k) {
                    MeshVertex v;
                    v.position = corners[k];
                    v.normal = Vector3(0.0f, 0.0f, 1.0f);
                    v.u = us[k];
                    v.v = vs[k];
                    quad.vertices.push_back(v);
                }
                quad.indices = {0, 1, 2, 0, 2, 3};
                fan.Append(quad);
            }
            glow.push_back(fan);
        }
        const std::string look = TreasureLooks[kind].name;
        out.Model("blocks/common/chests/" + name + "_glow.mlf", glow,
                  ModelPackageWriter::Textured("blocks\\chests\\rays_" + look + ".jpg",
                                               "blocks\\chests\\rays_" + look + "_alpha.jpg"),
                  10.0f);
    }
}

void WriteEffect(const Out& out, const std::string& file, bool burst, float rate, float lifetime, float speed,
                 float size, VantorEngine::Color colour)
{
    ParticleFile content;
    content.particleCount = static_cast<uint32_t>(burst ? rate * 1.2f : rate * lifetime * 1.6f + 4);
    ParticleParameters& p = content.parameters;
    p.duration = burst ? 0.4f : 1.0f;
    p.smoothEmission = burst ? 0 : 1;
    for (int k = 0; k < ParticleParameters::KeyCount; ++k) {
        const float t = k / 5.0f;
        p.emissionKeys[k] = burst ? (k == 0 ? rate : 0.0f) : rate;
        p.lifetimeKeys[k] = lifetime;
        p.lifetimeSpreadKeys[k] = lifetime * 0.3f;
        p.directionKeys[k] = Vector3(0.0f, 0.0f, 1.0f);
        p.jitterKeys[k] = Vector3(1.0f, 1.0f, 0.5f);
        const float fade = 1.0f - 0.8f * t * t;
        p.colourKeys[k] = VantorEngine::Color(colour.x * fade, colour.y * fade, colour.z * fade, 1.0f);
        p.sizeKeys[k] = size * (0.6f + 0.6f * t);
        p.speedKeys[k] = speed * (1.0f - 0.5f * t);
        p.speedSpreadKeys[k] = speed * 0.3f;
    }
    content.emitterShape = 1;
    content.spawnMin = Vector3(-6.0f, -1.5f, -1.0f);
    content.spawnMax = Vector3(6.0f, 1.5f, 1.0f);
    const fs::path path = out.data / "particle systems" / file;
    out.Check(WriteParticleFile(path.string(), content), path);
    ShaderEntryRecord entry = ModelPackageWriter::Textured("bubbles\\simple.jpg", "", false);
    entry.flags = 1;
    entry.sourceBlend = 1;
    entry.destinationBlend = 1;
    ShaderLibraryWriter library;
    library.Add(entry);
    fs::path shader = path;
    shader.replace_extension("srf");
    out.Check(library.Write(shader.string()), shader);
}

} // namespace

Vector3 ChestSize(int kind)
{
    const float scale = 1.0f - 0.15f * float(kind);
    return Vector3(9.0f * scale, 6.0f * scale, 3.5f * scale);
}

namespace {

float HalfExtentAlongX(const Mesh& mesh)
{
    float low = 1e9f, high = -1e9f;
    for (const MeshVertex& v : mesh.vertices) {
        low = std::min(low, v.position.x);
        high = std::max(high, v.position.x);
    }
    return 0.5f * (high - low);
}

} // namespace

float BatBodyHalfWidth()
{
    return HalfExtentAlongX(BodyMesh());
}

float BatHeadHalfLength()
{
    return HalfExtentAlongX(HeadMesh());
}

void WriteBatData(const fs::path& installRoot)
{
    const Out out{installRoot / "data"};
    WriteBat(out);
    WriteBarrier(out);
    WriteBlockFragments(out);
    WriteAnchor(out);
    WriteChests(out);
    // The bat bursts in a cloud of bubbles; its rainbow sheds coloured ones.
    WriteEffect(out, "bat_destruction.psf", true, 90.0f, 1.4f, 10.0f, 0.9f, {0.9f, 0.95f, 1.0f, 1.0f});
    WriteEffect(out, "bat_easter.psf", false, 40.0f, 1.2f, 4.0f, 0.6f, {1.0f, 0.8f, 1.0f, 1.0f});
}

} // namespace ContentKit
