#include "tools/contentkit/dataset/PickupsData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"
#include "tools/contentkit/writers/ModelWriter.h"
#include "tools/contentkit/writers/ParticleWriter.h"
#include "tools/contentkit/writers/ShaderLibraryWriter.h"

#include "engine/render/ParticleFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ContentKit {

using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

struct Out {
    fs::path data;

    std::string Path(const std::string& relative) const { return (data / relative).string(); }
    void Check(bool written, const std::string& relative) const
    {
        if (!written)
            throw std::runtime_error("could not write " + Path(relative));
    }
    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        Check(SaveJpeg(Path("textures/" + relative), picture, 90), relative);
    }
    void Model(const std::string& relative, const Mesh& mesh, const std::string& texture,
               const std::string& opacity = "") const
    {
        Check(ModelPackageWriter::Write(Path("models/" + relative),
                                        {{{mesh}, ModelPackageWriter::Textured(texture, opacity)}}),
              relative);
    }
};

uint8_t Clamp(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

Rgba Scaled(Rgba colour, float factor)
{
    return {Clamp(colour.r * factor), Clamp(colour.g * factor), Clamp(colour.b * factor), 255};
}

// A soft round spot: bright in the middle, dark at the rim; grey pictures
// serve as opacity textures.
Picture Spot(uint32_t size, uint32_t channels, Rgba centre, float sharpness)
{
    Picture picture(size, size, channels);
    const float half = size * 0.5f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - half) / half;
            const float dy = (y + 0.5f - half) / half;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float k = std::pow(1.0f - d, sharpness);
            picture.Set(x, y, Scaled(centre, k));
        }
    return picture;
}

// A pick-up's skin: its colour over soft noise, with pale bands round it
// like the glint of water on a capsule.
Picture Skin(Rgba colour, uint32_t seed)
{
    Picture picture = ValueNoise(64, 64, 3, 16, 3, seed, Scaled(colour, 0.7f), colour);
    for (uint32_t y = 0; y < 64; ++y) {
        const float band = 0.5f + 0.5f * std::cos((y / 64.0f) * 6.2831853f * 2.0f);
        for (uint32_t x = 0; x < 64; ++x) {
            const Rgba c = picture.Get(x, y);
            picture.Set(x, y,
                        {Clamp(c.r + 70 * band * band * band), Clamp(c.g + 80 * band * band * band),
                         Clamp(c.b + 90 * band * band * band), 255});
        }
    }
    return picture;
}

// A gem's facets: bright and dark triangles in the gem's tint.
Picture Facets(Rgba tint, uint32_t seed)
{
    Picture picture = ValueNoise(64, 64, 3, 8, 2, seed, Scaled(tint, 0.45f), tint);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            const bool light = ((x / 16) + (y / 16) + ((x % 16) > (y % 16) ? 1 : 0)) % 2 == 0;
            const Rgba c = picture.Get(x, y);
            picture.Set(
                x, y, light ? Rgba{Clamp(c.r * 1.25f + 30), Clamp(c.g * 1.25f + 30), Clamp(c.b * 1.25f + 30), 255} : c);
        }
    return picture;
}

// A pearl's sheen: a smooth pale gradient with a faint rainbow ripple.
Picture Nacre(Rgba tint, uint32_t seed)
{
    Picture picture = ValueNoise(64, 64, 3, 32, 2, seed, Scaled(tint, 0.8f), tint);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            const float ripple = std::sin((x + y) * 0.2f);
            const Rgba c = picture.Get(x, y);
            picture.Set(x, y,
                        {Clamp(c.r + 12 * ripple), Clamp(c.g + 8 * std::sin((x + y) * 0.2f + 2.0f)),
                         Clamp(c.b + 12 * std::sin((x + y) * 0.2f + 4.0f)), 255});
        }
    return picture;
}

Mesh Turned(const Mesh& mesh, bool zToY)
{
    // Turns a mesh built along z so that it lies along y.
    Mesh out = mesh;
    if (zToY)
        for (MeshVertex& v : out.vertices) {
            v.position = Vector3(v.position.x, v.position.z, -v.position.y);
            v.normal = Vector3(v.normal.x, v.normal.z, -v.normal.y);
        }
    return out;
}

Mesh Moved(Mesh mesh, Vector3 offset)
{
    mesh.Translate(offset);
    return mesh;
}

// ---- bonuses ----------------------------------------------------------------

struct PowerUp {
    const char* name;
    Rgba colour;
};

// Every bonus has a colour of its own, so that no two capsules look alike
// in the help or falling through the field, and a white mark on top that
// tells its power by its shape.
const PowerUp PowerUps[] = {
    {"life", {232, 56, 64, 255}},          // red, a life ring
    {"bat_increase", {64, 196, 72, 255}},  // green, a long bar with arrows out
    {"bat_decrease", {236, 128, 36, 255}}, // orange, a short bar with arrows in
    {"balls_speed_up", {248, 220, 48, 255}},
    {"balls_slow_down", {120, 196, 252, 255}},
    {"balls_split", {228, 80, 204, 255}},
    {"balls_super", {132, 80, 228, 255}},
    {"barrier", {40, 196, 184, 255}},
    {"torpedo", {44, 72, 150, 255}},
    {"rocket", {150, 150, 160, 255}},
};

// The capsules' size in the field's units: long and thick enough to read at
// a glance next to the bricks.
constexpr float CapsuleRadius = 2.2f, CapsuleLength = 6.6f;
// Marks stand on the capsule's top, a little into it.
constexpr float MarkZ = CapsuleRadius - 0.2f;

Mesh Box(float x0, float y0, float x1, float y1, float height = 0.8f)
{
    return MakeBox(Vector3(x0, y0, MarkZ), Vector3(x1, y1, MarkZ + height));
}

// An arrow head pointing along +x (direction 1) or -x (-1), its tip at x.
Mesh Arrow(float x, float direction)
{
    Mesh mesh;
    for (int k = 0; k < 4; ++k) {
        const float w = 1.6f - 0.4f * float(k);
        mesh.Append(
            Box(x - direction * (0.4f * float(k) + 0.4f) - 0.2f, -w, x - direction * 0.4f * float(k) + 0.2f, w));
    }
    return mesh;
}

Mesh Ball(float radius, float x, float y)
{
    return Moved(MakeSphere(radius, 10, 8), Vector3(x, y, MarkZ + radius * 0.6f));
}

// The mark on top of each power-up, so that they tell apart from above.
Mesh PowerUpMark(int index)
{
    switch (index) {
    case 0: // life: a ring
        return Moved(MakeTorus(1.9f, 0.55f, 8, 16), Vector3(0, 0, MarkZ + 0.3f));
    case 1: { // bat grows: a long bar with arrows pointing out
        Mesh mesh = Box(-3.0f, -0.5f, 3.0f, 0.5f);
        mesh.Append(Arrow(5.0f, 1.0f));
        mesh.Append(Arrow(-5.0f, -1.0f));
        return mesh;
    }
    case 2: { // bat shrinks: a short bar between arrows pointing in
        Mesh mesh = Box(-1.2f, -0.5f, 1.2f, 0.5f);
        mesh.Append(Arrow(1.8f, -1.0f));
        mesh.Append(Arrow(-1.8f, 1.0f));
        return mesh;
    }
    case 3: { // faster: two chevrons ahead
        Mesh mesh = Arrow(1.0f, 1.0f);
        mesh.Append(Arrow(3.2f, 1.0f));
        return mesh;
    }
    case 4: // slower: a flat square, a stop
        return Box(-1.6f, -1.6f, 1.6f, 1.6f, 0.5f);
    case 5: { // split: three small balls
        Mesh mesh = Ball(0.9f, -2.6f, 0);
        mesh.Append(Ball(0.9f, 0, 0));
        mesh.Append(Ball(0.9f, 2.6f, 0));
        return mesh;
    }
    case 6: // super ball: one big ball
        return Ball(1.8f, 0, 0);
    case 7: // barrier: a wall of three stones
        return Box(-4.2f, -0.5f, 4.2f, 0.5f, 1.6f);
    case 8: // torpedo: a fat tube with a tail
    {
        Mesh mesh = Turned(MakeCapsule(0.9f, 4.0f, 10, 4), false);
        for (MeshVertex& v : mesh.vertices) {
            v.position = Vector3(v.position.z, v.position.y, v.position.x);
            v.normal = Vector3(v.normal.z, v.normal.y, v.normal.x);
        }
        mesh.Translate(Vector3(0, 0, MarkZ + 0.6f));
        mesh.Append(Box(-4.2f, -1.4f, -3.4f, 1.4f, 1.2f));
        return mesh;
    }
    default: // rocket: a slim tube with wide fins
    {
        Mesh mesh = Turned(MakeCapsule(0.55f, 4.2f, 10, 4), false);
        for (MeshVertex& v : mesh.vertices) {
            v.position = Vector3(v.position.z, v.position.y, v.position.x);
            v.normal = Vector3(v.normal.z, v.normal.y, v.normal.x);
        }
        mesh.Translate(Vector3(0, 0, MarkZ + 0.6f));
        mesh.Append(Box(-3.6f, -2.0f, -2.4f, 2.0f, 0.5f));
        return mesh;
    }
    }
}

void WriteBonuses(const Out& out)
{
    // The marks: pale foam, bright over every skin.
    out.Jpeg("bonuses/mark.jpg", ValueNoise(32, 32, 3, 8, 2, 399, {214, 236, 240, 255}, {255, 255, 255, 255}));
    for (int i = 0; i < 10; ++i) {
        const PowerUp& p = PowerUps[i];
        const std::string texture = std::string("bonuses\\") + p.name + ".jpg";
        out.Jpeg(std::string("bonuses/") + p.name + ".jpg", Skin(p.colour, 400 + i));
        // A capsule lying across the field, hovering over its flare.
        Mesh mesh = Turned(MakeCapsule(CapsuleRadius, CapsuleLength, 14, 8), false);
        for (MeshVertex& v : mesh.vertices) {
            v.position = Vector3(v.position.z, v.position.y, v.position.x);
            v.normal = Vector3(v.normal.z, v.normal.y, v.normal.x);
        }
        Mesh mark = PowerUpMark(i);
        mesh.Translate(Vector3(0, 0, 2.5f));
        mark.Translate(Vector3(0, 0, 2.5f));
        out.Check(ModelPackageWriter::Write(out.Path(std::string("models/bonuses/") + p.name + ".mlf"),
                                            {{{mesh}, ModelPackageWriter::Textured(texture)},
                                             {{mark}, ModelPackageWriter::Textured("bonuses\\mark.jpg")}}),
                  std::string("bonuses/") + p.name + ".mlf");
    }

    // The jewels: the game puts the texture of the jewel's type on the
    // shared model of its kind. Each kind has its shape, each jewel its own
    // clear colour: no two of the nine alike.
    const Rgba diamonds[3] = {{196, 232, 255, 255}, {250, 64, 88, 255}, {255, 196, 40, 255}};
    const Rgba pearls[3] = {{248, 244, 232, 255}, {255, 164, 200, 255}, {96, 104, 140, 255}};
    const Rgba emeralds[3] = {{48, 216, 104, 255}, {64, 112, 255, 255}, {184, 80, 255, 255}};
    for (int k = 0; k < 3; ++k) {
        out.Jpeg("bonuses/diamond_" + std::to_string(k) + ".jpg", Facets(diamonds[k], 500 + k));
        out.Jpeg("bonuses/pearl_" + std::to_string(k) + ".jpg", Nacre(pearls[k], 510 + k));
        out.Jpeg("bonuses/emerald_" + std::to_string(k) + ".jpg", Facets(emeralds[k], 520 + k));
    }
    out.Jpeg("bonuses/diamond_alpha.jpg",
             ValueNoise(64, 64, 1, 16, 2, 530, {200, 200, 200, 255}, {255, 255, 255, 255}));
    out.Jpeg("bonuses/emerald_alpha.jpg",
             ValueNoise(64, 64, 1, 16, 2, 531, {210, 210, 210, 255}, {255, 255, 255, 255}));

    // A diamond is a double pyramid standing on its point, a pearl a ball,
    // an emerald an eight-sided step-cut stone lying flat.
    Mesh diamond = MakeSphere(3.2f, 4, 2);
    for (MeshVertex& v : diamond.vertices)
        v.position = Vector3(v.position.x, v.position.y, v.position.z * 1.25f);
    diamond.Translate(Vector3(0, 0, 3.5f));
    out.Model("bonuses/diamond.mlf", diamond, "bonuses\\diamond_0.jpg", "bonuses\\diamond_alpha.jpg");
    Mesh pearl = MakeSphere(2.5f, 18, 12);
    pearl.Translate(Vector3(0, 0, 3.0f));
    out.Model("bonuses/pearl.mlf", pearl, "bonuses\\pearl_0.jpg");
    Mesh emerald = MakeCylinder(3.2f, 2.2f, 8);
    for (MeshVertex& v : emerald.vertices)
        v.position = Vector3(v.position.x * 1.3f, v.position.y, v.position.z);
    emerald.Translate(Vector3(0, 0, 3.0f));
    out.Model("bonuses/emerald.mlf", emerald, "bonuses\\emerald_0.jpg", "bonuses\\emerald_alpha.jpg");

    // The flare: a soft glow, white, tinted by each bonus's colour.
    out.Jpeg("bonuses/flare.jpg", Spot(64, 3, {255, 255, 255, 255}, 1.5f));
    out.Jpeg("bonuses/flare_alpha.jpg", Spot(64, 1, {255, 255, 255, 255}, 1.2f));
}

// ---- guns and bullets -------------------------------------------------------

// The guns sit on the bat's body: the parts left and right of its middle.
constexpr float PartX = 7.0f;
constexpr float GunZ = 2.5f;

Mesh Tube(float radius, float length, Vector3 at)
{
    Mesh mesh = Turned(MakeCylinder(radius, length, 12), true);
    mesh.Translate(at);
    return mesh;
}

Mesh Shot(float radius, float length, Vector3 at, bool finned)
{
    Mesh mesh = Turned(MakeCapsule(radius, length, 10, 4), true);
    if (finned) {
        mesh.Append(
            MakeBox(Vector3(-radius * 2.2f, -length * 0.6f, -0.08f), Vector3(radius * 2.2f, -length * 0.3f, 0.08f)));
        mesh.Append(
            MakeBox(Vector3(-0.08f, -length * 0.6f, -radius * 2.2f), Vector3(0.08f, -length * 0.3f, radius * 2.2f)));
    }
    mesh.Translate(at);
    return mesh;
}

// The frames of a gun part: each frame is the part risen out of the bat by
// rise(frame) (0 sunk in the bat, 1 in place) and, for the pieces that move
// on the part, slid along y by slide(frame).
template <typename Rise, typename Slide>
std::vector<Mesh> GunFrames(const Mesh& body, const Mesh& moving, int frames, Rise rise, Slide slide)
{
    std::vector<Mesh> out;
    for (int f = 0; f < frames; ++f) {
        Mesh frame = body;
        if (!moving.vertices.empty())
            frame.Append(Moved(moving, Vector3(0, slide(f), 0)));
        frame.Translate(Vector3(0, 0, -(1.0f - rise(f)) * (GunZ + 2.0f)));
        out.push_back(frame);
    }
    return out;
}

void WriteGuns(const Out& out)
{
    const struct {
        const char* word;
        Rgba colour;
    } guns[] = {{"torpedo", {90, 150, 170, 255}}, {"rocket", {170, 90, 70, 255}}, {"rail", {80, 120, 200, 255}}};
    for (int i = 0; i < 3; ++i) {
        const std::string word = guns[i].word;
        out.Jpeg("guns/" + word + ".jpg", Skin(guns[i].colour, 600 + i));
        out.Jpeg("guns/" + word + "_shot.jpg", Skin(Scaled(guns[i].colour, 1.4f), 610 + i));
        out.Jpeg("guns/" + word + "_shadow.jpg", Spot(32, 3, {40, 40, 40, 255}, 0.6f));
        out.Jpeg("guns/" + word + "_shadow_alpha.jpg", Spot(32, 1, {200, 200, 200, 255}, 0.8f));
        out.Jpeg("guns/" + word + "_bullet_shadow.jpg", Spot(32, 3, {40, 40, 40, 255}, 0.6f));
        out.Jpeg("guns/" + word + "_bullet_shadow_alpha.jpg", Spot(32, 1, {180, 180, 180, 255}, 1.0f));
    }
    const auto animated = [&](const std::string& relative, const std::vector<Mesh>& frames,
                              const std::string& texture) {
        out.Check(ModelPackageWriter::Write(out.Path("models/" + relative),
                                            {{frames, ModelPackageWriter::Textured(texture)}},
                                            ModelWriter::DefaultDrawFlags, 20.0f),
                  relative);
    };
    const Mesh none;
    const auto still = [](int) { return 0.0f; };
    // Torpedo and rail: frames 0 .. last rise out of the bat; the shot and the
    // vanishing use single frames of that rise.
    const auto riseOver = [](int last) { return [last](int f) { return static_cast<float>(f) / last; }; };
    // Rocket: rise over 0 .. 12, recoil over 12 .. 20, the next rocket slides
    // in over 20 .. 24, sink over 24 .. 30.
    const auto rocketRise = [](int f) { return f <= 12 ? f / 12.0f : (f <= 24 ? 1.0f : 1.0f - (f - 24) / 6.0f); };
    const auto recoil = [](int f) { return f > 12 && f < 20 ? -0.8f * std::sin(3.1415927f * (f - 12) / 8.0f) : 0.0f; };
    const auto reloadSlide = [](int f) { return f >= 20 && f < 24 ? -3.0f * (1.0f - (f - 20) / 4.0f) : 0.0f; };

    const std::string torpedo = "guns\\torpedo.jpg", rocket = "guns\\rocket.jpg", rail = "guns\\rail.jpg";
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -PartX : PartX;
        const std::string name = side == 0 ? "left" : "right";
        // Torpedo launcher: a short fat tube on a base.
        Mesh launcher = Tube(1.2f, 5.0f, Vector3(x, 0, GunZ));
        launcher.Append(MakeBox(Vector3(x - 1.5f, -2.0f, 0.0f), Vector3(x + 1.5f, 1.0f, GunZ - 1.0f)));
        animated("guns/torpedo/" + name + "_part.mlf", GunFrames(launcher, none, 16, riseOver(15), still), torpedo);
        out.Model("guns/torpedo/" + name + "_bullet.mlf", Shot(0.8f, 3.0f, Vector3(x, 2.0f, GunZ), true),
                  "guns\\torpedo_shot.jpg");
        // Rocket pod: a rail with and without its rocket on it.
        const Mesh pod = MakeBox(Vector3(x - 0.8f, -2.5f, 0.0f), Vector3(x + 0.8f, 2.5f, GunZ - 0.6f));
        const Mesh loadedRocket = Shot(0.6f, 3.5f, Vector3(x, 0.5f, GunZ), true);
        const auto podMoves = [&](int f) { return recoil(f); };
        const auto rocketMoves = [&](int f) { return recoil(f) + reloadSlide(f); };
        std::vector<Mesh> withBullet, withoutBullet;
        for (int f = 0; f < 31; ++f) {
            Mesh frame = Moved(pod, Vector3(0, podMoves(f), 0));
            frame.Append(Moved(loadedRocket, Vector3(0, rocketMoves(f), 0)));
            frame.Translate(Vector3(0, 0, -(1.0f - rocketRise(f)) * (GunZ + 2.0f)));
            withBullet.push_back(frame);
            // The empty pod keeps the loaded one's vertex count: its rocket
            // is folded into a point inside the rail.
            Mesh empty = Moved(pod, Vector3(0, podMoves(f), 0));
            Mesh folded = loadedRocket;
            for (MeshVertex& v : folded.vertices)
                v.position = Vector3(x, podMoves(f), GunZ - 1.0f);
            empty.Append(folded);
            empty.Translate(Vector3(0, 0, -(1.0f - rocketRise(f)) * (GunZ + 2.0f)));
            withoutBullet.push_back(empty);
        }
        animated("guns/rocket/" + name + "_with_bullet.mlf", withBullet, rocket);
        animated("guns/rocket/" + name + "_without_bullet.mlf", withoutBullet, rocket);
        out.Model("guns/rocket/" + name + "_bullet.mlf", Shot(0.6f, 3.5f, Vector3(x, 2.5f, GunZ), true),
                  "guns\\rocket_shot.jpg");
    }
    // The rail gun: one long barrel in the middle of the bat.
    Mesh railGun = Tube(0.9f, 8.0f, Vector3(0, 1.0f, GunZ + 1.0f));
    railGun.Append(MakeBox(Vector3(-1.4f, -2.5f, 0.0f), Vector3(1.4f, 1.5f, GunZ + 0.4f)));
    animated("guns/rail/gun.mlf", GunFrames(railGun, none, 9, riseOver(8), still), rail);
    out.Model("guns/rail/bullet.mlf", Shot(0.4f, 6.0f, Vector3(0, 5.0f, GunZ + 1.0f), false), "guns\\rail_shot.jpg");
}

// ---- the blocks' shots and the mine -------------------------------------------

void WriteBlockShotsAndMine(const Out& out)
{
    out.Jpeg("blocks/advanced/rocket_shot.jpg", Skin({220, 90, 60, 255}, 700));
    out.Jpeg("blocks/advanced/rail_shot.jpg", Skin({110, 170, 250, 255}, 701));
    for (const char* name : {"rocket", "rail", "mine"}) {
        out.Jpeg(std::string("blocks/advanced/") + name + "_shadow.jpg", Spot(32, 3, {40, 40, 40, 255}, 0.6f));
        out.Jpeg(std::string("blocks/advanced/") + name + "_shadow_alpha.jpg", Spot(32, 1, {190, 190, 190, 255}, 0.9f));
    }
    // Shots fly along their +y axis, at the height of the blocks' middles.
    out.Model("blocks/common/advanced/rocket.mlf", Shot(0.7f, 3.5f, Vector3(0, 0, 2.0f), true),
              "blocks\\advanced\\rocket_shot.jpg");
    out.Model("blocks/common/advanced/rail.mlf", Shot(0.45f, 6.0f, Vector3(0, 0, 2.0f), false),
              "blocks\\advanced\\rail_shot.jpg");

    // The mine's 19 fragments: shell plates and spikes, spread over the
    // mine's sphere (radius 2.5 around (0, 0, 5), as its block shows it).
    out.Jpeg("blocks/advanced/mine_fragment.jpg",
             ValueNoise(32, 32, 3, 8, 2, 710, {50, 55, 50, 255}, {100, 105, 90, 255}));
    for (int i = 0; i < 19; ++i) {
        const float a = i * 2.3999632f; // the golden angle spreads them evenly
        const float z = 1.0f - 2.0f * (i + 0.5f) / 19.0f;
        const float r = std::sqrt(1.0f - z * z);
        const Vector3 at(2.2f * r * std::cos(a), 2.2f * r * std::sin(a), 5.0f + 2.2f * z);
        const float size = 0.5f + 0.15f * static_cast<float>(i % 4);
        Mesh piece = i % 3 == 0
                         ? MakeSphere(size * 0.8f, 5, 4)
                         : MakeBox(Vector3(-size, -size * 0.7f, -size * 0.3f), Vector3(size, size * 0.7f, size * 0.3f));
        piece.Translate(at);
        out.Model("blocks/common/advanced/fragments/mine_fragment_" + std::to_string(i) + ".mlf", piece,
                  "blocks\\advanced\\mine_fragment.jpg");
    }
}

// ---- particle systems ---------------------------------------------------------

struct Burst {
    const char* file;
    bool bubbles;
    float count;
    float lifetime;
    float speed;
    float size;
    VantorEngine::Color colour;
};

void WriteBurst(const Out& out, const Burst& burst)
{
    VantorEngine::ParticleFile file;
    file.particleCount = static_cast<uint32_t>(std::ceil(burst.count * 1.2f));
    VantorEngine::ParticleParameters& p = file.parameters;
    p.duration = 0.3f;
    p.smoothEmission = 0;
    for (int k = 0; k < VantorEngine::ParticleParameters::KeyCount; ++k) {
        const float t = k / 5.0f;
        p.emissionKeys[k] = k == 0 ? burst.count : 0.0f;
        p.lifetimeKeys[k] = burst.lifetime;
        p.lifetimeSpreadKeys[k] = burst.lifetime * 0.3f;
        // Bubbles rise from the pick-up; sparks fly out round it.
        p.directionKeys[k] = burst.bubbles ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 0.0f, 0.4f);
        p.jitterKeys[k] = Vector3(1.0f, 1.0f, burst.bubbles ? 0.3f : 1.0f);
        const float fade = burst.bubbles ? 1.0f - 0.7f * t * t : 1.0f - t;
        p.colourKeys[k] =
            VantorEngine::Color(burst.colour.x * fade, burst.colour.y * fade, burst.colour.z * fade, 1.0f);
        p.sizeKeys[k] = burst.size * (burst.bubbles ? 0.6f + 0.6f * t : 1.0f - 0.5f * t);
        p.speedKeys[k] = burst.speed * (1.0f - 0.6f * t);
        p.speedSpreadKeys[k] = burst.speed * 0.3f;
    }
    const std::string name = std::string("particle systems/") + burst.file;
    out.Check(WriteParticleFile(out.Path(name), file), name);
    ShaderEntryRecord entry =
        ModelPackageWriter::Textured(burst.bubbles ? "bubbles\\simple.jpg" : "effects\\spark.jpg", "", false);
    entry.flags = 1;
    entry.sourceBlend = 1;
    entry.destinationBlend = 1;
    ShaderLibraryWriter library;
    library.Add(entry);
    const std::string shader = name.substr(0, name.size() - 3) + "srf";
    out.Check(library.Write(out.Path(shader)), shader);
}

void WriteEffects(const Out& out)
{
    const Burst bursts[] = {
        {"bonus_catch.psf", true, 40, 0.9f, 9.0f, 0.7f, {0.85f, 1.0f, 0.9f, 1}},
        {"end_level_rocket_creation_0.psf", false, 80, 1.2f, 16.0f, 1.2f, {1.0f, 0.9f, 0.5f, 1}},
        {"end_level_rocket_creation_1.psf", true, 60, 1.6f, 8.0f, 1.0f, {0.8f, 0.9f, 1.0f, 1}},
    };
    for (const Burst& burst : bursts)
        WriteBurst(out, burst);
}

} // namespace

void WritePickupsData(const fs::path& installRoot)
{
    const Out out{installRoot / "data"};
    WriteBonuses(out);
    WriteGuns(out);
    WriteBlockShotsAndMine(out);
    WriteEffects(out);
}

} // namespace ContentKit
