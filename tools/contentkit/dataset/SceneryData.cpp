/*
 * Generates the underwater scenery below installRoot/data: pictures, models, fish, plants, lights,
 * stage descriptions and particle effects, computed from constants and fixed seeds. Two tables
 * drive most of it, one row for a stage and one for an effect. WriteSceneryData starts the Write
 * functions side by side; they share only the tables and one constant Writer, which turns a failed
 * write into an exception. What they produce is tied together by file names alone: a picture saved
 * under "textures/" is named again, with backslashes, by the models and the stage files, so a
 * renamed file has to be changed in each place.
 */
#include "tools/contentkit/dataset/SceneryData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/meshes/SceneryMeshes.h"
#include "tools/contentkit/pictures/Gradient.h"
#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/pictures/SceneryPictures.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"
#include "tools/contentkit/writers/ParticleWriter.h"
#include "tools/contentkit/writers/PlantsWriter.h"
#include "tools/contentkit/writers/SceneryTextWriter.h"

#include "engine/render/ParticleFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <stdexcept>

namespace ContentKit {

using VantorEngine::Matrix4;
using VantorEngine::ParticleFile;
using VantorEngine::ParticleParameters;
using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

constexpr float Pi = 3.14159265f;
// Must stay within the 8 x 4 = 32 cells of the atlas. It sets how many fish are painted, the frame
// count of the atlas entry and the number of fish_NN.ini files.
constexpr uint32_t FishCount = 29;
// Visible, lists, Z test, class A: unlit and seen from both sides.
constexpr uint32_t UnlitTwoSided = ModelWriter::DefaultDrawFlags & ~(0x40u | 0x2000u);
// Added to the draw flags of the fish bodies, the backdrops and the light rays.
constexpr uint32_t NoZWrite = 0x80000;
// Where the playfield's camera stands during play.
const Vector3 PlayfieldEye(0.0f, -145.0f, 119.8f);

// Holds the data folder and joins it to the relative names. It has no state that changes, so the
// concurrent jobs can share one instance by reference.
struct Writer {
    fs::path data;

    std::string Path(const std::string& relative) const { return (data / relative).string(); }

    // A failure leaves the running job as an exception, which its future keeps until
    // WriteSceneryData collects it. The rest of that job is skipped; the other jobs go on.
    void Check(bool written, const std::string& relative) const
    {
        if (!written)
            throw std::runtime_error("could not write " + Path(relative));
    }
    // Takes the name below "textures", with forward slashes. Shader entries name the same picture
    // with backslashes and without that prefix: "fish/fish.jpg" here is "fish\\fish.jpg" there.
    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        Check(SaveJpeg(Path("textures/" + relative), picture, 88), relative);
    }
    // The speed stays 0 for models made of a single mesh; the fish, kelp and seagrass, which have
    // several frames, pass their own.
    void Model(const std::string& relative, const std::vector<ModelPackageSurface>& surfaces,
               uint32_t flags = ModelWriter::DefaultDrawFlags, float speed = 0.0f) const
    {
        Check(ModelPackageWriter::Write(Path("models/" + relative), surfaces, flags, speed), relative);
    }
    void Text(const std::string& relative, const std::string& text) const
    {
        Check(SceneryTextWriter::Write(Path(relative), text), relative);
    }
};

// Sets the scale on the first stage only, so it relies on Textured returning an entry that has a
// stage.
ShaderEntryRecord Tiled(const std::string& texture, float scale)
{
    ShaderEntryRecord entry = ModelPackageWriter::Textured(texture);
    entry.stages[0].scaleU = entry.stages[0].scaleV = scale;
    return entry;
}

// ---- the stages' scenery --------------------------------------------------

// How a stage's walls are built: ridges of stones, or the straight side of a
// hull with its ribs.
enum class WallShape { Stones, Hull };

// How a wall's surface looks.
enum class WallSkin { Rock, Coral, Planks, Plates, Basalt };

// One stage's under-water world, from the sunlit lagoon down to the abyss:
// each deeper and darker than the one before, and each in colours of its own.
struct Level {
    // Serves as the folder of the stage's pictures and models, as the prefix of its plant models
    // and as the name of its text, plant and lighting files.
    const char* name;
    Rgb255 background;  // the clear colour, the water far away
    Rgba surface, deep; // the backdrop's water at its top and at the floor
    Rgb255 ambient;
    Rgb255 sun;
    Rgb255 fill;
    Rgba sandDark, sandLight;
    Rgba rockDark, rockLight, rockTint; // the tint: moss, polyps or veins
    // Chooses the pattern of wall.jpg, which the stage's loose rocks wear too. It is independent
    // of the shape: a hull could carry any skin.
    WallSkin skin;
    WallShape shape;
    // Walls, rocks and plants are all placed from this value, so a wider field pushes its
    // surroundings outwards with it.
    float halfWidth; // where the field's side walls stand
    Rgba kelpDark, kelpLight, grassDark, grassLight;
    // At 0 the stage gets no ray.jpg and no rays line in its high-detail file.
    // WriteEnvironmentPictures and WriteLevel test this separately and have to agree, or a stage
    // would name a picture that was not written.
    float rays; // brightness of the light from the surface, 0 none
    // Seeds the noise of the sand and the walls as well as the plants, so changing it to move the
    // plants repaints the stage's surfaces too.
    int plantSeed;
};

// The order counts: SceneryLevelNames hands it out as it stands, and a row's position sets the
// seed and the number of its rocks. A stage inserted in the middle changes the rocks of those
// after it.
const Level Levels[] = {
    {"lagoon",
     {40, 140, 160},
     {92, 200, 206, 255},
     {22, 96, 132, 255},
     {78, 102, 122},
     {255, 240, 200},
     {70, 120, 150},
     {176, 158, 112, 255},
     {240, 224, 178, 255},
     {150, 128, 92, 255},
     {222, 200, 156, 255},
     {70, 130, 60, 255},
     WallSkin::Rock,
     WallShape::Stones,
     80.0f,
     {20, 80, 30, 255},
     {130, 190, 70, 255},
     {60, 110, 40, 255},
     {180, 210, 100, 255},
     1.0f,
     3},
    {"reef",
     {24, 104, 150},
     {56, 150, 204, 255},
     {14, 70, 128, 255},
     {72, 90, 124},
     {255, 228, 186},
     {70, 100, 160},
     {182, 150, 122, 255},
     {242, 212, 178, 255},
     {176, 74, 70, 255},
     {246, 150, 120, 255},
     {255, 226, 150, 255},
     WallSkin::Coral,
     WallShape::Stones,
     80.0f,
     {120, 40, 60, 255},
     {240, 120, 110, 255},
     {150, 90, 30, 255},
     {250, 190, 80, 255},
     0.85f,
     5},
    {"trench",
     {12, 60, 104},
     {34, 108, 162, 255},
     {8, 44, 94, 255},
     {58, 72, 112},
     {235, 216, 182},
     {60, 90, 150},
     {120, 116, 102, 255},
     {178, 170, 148, 255},
     {62, 70, 84, 255},
     {132, 140, 152, 255},
     {80, 100, 90, 255},
     WallSkin::Rock,
     WallShape::Stones,
     80.0f,
     {20, 60, 40, 255},
     {90, 140, 80, 255},
     {40, 80, 60, 255},
     {120, 160, 110, 255},
     0.7f,
     8},
    {"channel",
     {10, 66, 76},
     {30, 116, 126, 255},
     {6, 50, 66, 255},
     {56, 80, 94},
     {222, 226, 192},
     {50, 110, 120},
     {108, 120, 96, 255},
     {166, 174, 142, 255},
     {40, 60, 48, 255},
     {100, 124, 96, 255},
     {60, 140, 70, 255},
     WallSkin::Rock,
     WallShape::Stones,
     80.0f,
     {10, 70, 50, 255},
     {70, 170, 110, 255},
     {30, 90, 60, 255},
     {110, 180, 120, 255},
     0.55f,
     11},
    {"wreck",
     {14, 50, 56},
     {38, 90, 96, 255},
     {10, 40, 54, 255},
     {58, 72, 72},
     {214, 206, 166},
     {50, 90, 90},
     {96, 88, 70, 255},
     {152, 138, 108, 255},
     {70, 46, 30, 255},
     {138, 98, 64, 255},
     {60, 80, 50, 255},
     WallSkin::Planks,
     WallShape::Hull,
     80.0f,
     {40, 60, 20, 255},
     {120, 140, 60, 255},
     {60, 70, 30, 255},
     {150, 150, 80, 255},
     0.45f,
     13},
    {"drift",
     {12, 24, 74},
     {32, 64, 122, 255},
     {10, 24, 78, 255},
     {54, 58, 98},
     {204, 204, 214},
     {70, 80, 140},
     {114, 114, 120, 255},
     {170, 170, 174, 255},
     {110, 116, 130, 255},
     {186, 192, 204, 255},
     {120, 150, 200, 255},
     WallSkin::Rock,
     WallShape::Stones,
     80.0f,
     {30, 50, 90, 255},
     {100, 140, 190, 255},
     {40, 70, 90, 255},
     {120, 170, 180, 255},
     0.35f,
     17},
    {"hull",
     {8, 24, 44},
     {28, 58, 92, 255},
     {8, 22, 50, 255},
     {54, 58, 78},
     {200, 192, 180},
     {70, 80, 110},
     {86, 80, 74, 255},
     {136, 126, 112, 255},
     {80, 38, 24, 255},
     {150, 84, 52, 255},
     {60, 60, 64, 255},
     WallSkin::Plates,
     WallShape::Hull,
     80.0f,
     {50, 40, 30, 255},
     {140, 110, 70, 255},
     {50, 60, 50, 255},
     {130, 140, 110, 255},
     0.25f,
     19},
    {"vault",
     {14, 12, 46},
     {36, 40, 96, 255},
     {12, 12, 50, 255},
     {58, 48, 88},
     {192, 176, 204},
     {100, 70, 150},
     {80, 72, 86, 255},
     {128, 118, 132, 255},
     {60, 40, 80, 255},
     {140, 100, 160, 255},
     {220, 150, 240, 255},
     WallSkin::Coral,
     WallShape::Stones,
     80.0f,
     {60, 30, 80, 255},
     {170, 100, 200, 255},
     {40, 40, 90, 255},
     {140, 120, 210, 255},
     0.15f,
     23},
    {"abyss",
     {3, 8, 24},
     {18, 34, 68, 255},
     {3, 8, 26, 255},
     {48, 58, 88},
     {172, 186, 216},
     {40, 110, 150},
     {36, 38, 48, 255},
     {74, 78, 92, 255},
     {22, 24, 30, 255},
     {66, 70, 82, 255},
     {60, 220, 230, 255},
     WallSkin::Basalt,
     WallShape::Stones,
     80.0f,
     {10, 40, 60, 255},
     {60, 200, 220, 255},
     {20, 30, 60, 255},
     {110, 140, 230, 255},
     0.0f,
     29},
};

Rgba Blend(Rgba a, Rgba b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // The difference is taken as int, so falling channels work too: from 200 to 100 at t = 0.25
    // gives 175.
    const auto channel = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

// The water behind the field: the deep colour at the floor's horizon
// lightening towards the surface, with a faint shimmer.
Picture StageWater(const Level& level)
{
    Picture picture(64, 256, 3);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            // Row 0 is the floor's end. The square keeps the water deep for longer: halfway up, at
            // v = 0.5, the colour is only about a quarter of the way to the surface's.
            const float v = (y + 0.5f) / 256.0f;
            // Three whole waves fit across the width, so the left and right edges meet without a
            // step. Multiplying by v below fades the shimmer out towards the floor.
            const float shimmer = 0.04f * std::sin(2.0f * Pi * (x * 3.0f / 64.0f + v * 2.0f));
            picture.Set(x, y, Blend(level.deep, level.surface, v * v + shimmer * v));
        }
    return picture;
}

// The floor: rippled sand, or silt, in the stage's colours.
Picture StageSand(const Level& level, uint32_t seed)
{
    Picture noise = ValueNoise(128, 128, 3, 16, 4, seed, level.sandDark, level.sandLight);
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            // Whole waves in both directions, three up the picture and one across, let the ripples
            // run on when the floor repeats the picture. The factor stays between 0.84 in the
            // troughs and 1.0 on the crests.
            const float ripple =
                0.92f + 0.08f * std::sin(2.0f * Pi * (3.0f * y / 128.0f + 0.15f * std::sin(2.0f * Pi * x / 128.0f)));
            const Rgba c = noise.Get(x, y);
            noise.Set(x, y, Blend({0, 0, 0, 255}, c, ripple));
        }
    return noise;
}

// Stone, coral, planks, iron plates or basalt: the walls' and the rocks'
// surface in the stage's colours.
Picture StageWall(const Level& level, uint32_t seed)
{
    // Both the 8-pixel cells of the coral and the 32- and 64-pixel rows of planks and plates
    // divide this evenly, so no row or cell is cut off at the top edge.
    constexpr uint32_t Size = 128;
    Picture base = ValueNoise(Size, Size, 3, 32, 5, seed, level.rockDark, level.rockLight);
    // A second noise, read through its red channel as n from 0 to 1, decides where moss, polyps,
    // rust and veins appear. Its own seed keeps the patches from following the light and dark of
    // the stone.
    const Picture spots = ValueNoise(Size, Size, 1, 16, 3, seed + 17, {0, 0, 0, 255}, {255, 0, 0, 255});
    for (uint32_t y = 0; y < Size; ++y)
        for (uint32_t x = 0; x < Size; ++x) {
            Rgba c = base.Get(x, y);
            const float n = spots.Get(x, y).r / 255.0f;
            switch (level.skin) {
            // Below n = 0.58 the stone stays bare. Above it the moss thickens quickly: n = 0.7
            // gives 0.36, and from about 0.81 it is held at 0.7 so that some stone still shows
            // through.
            case WallSkin::Rock: // patches of moss
                c = Blend(c, level.rockTint, std::clamp((n - 0.58f) * 3.0f, 0.0f, 0.7f));
                break;
            case WallSkin::Coral: { // polyps in rows of small round dots
                // The centre of each 8 x 8 cell lies between pixels, at 3.5. A dot fades to
                // nothing 3 pixels out; its middle pixels, about 0.71 away, reach 0.76 before the
                // noise scales them by 0.3 to 0.9.
                const float dx = static_cast<float>(x % 8) - 3.5f, dy = static_cast<float>(y % 8) - 3.5f;
                const float dot = 1.0f - std::sqrt(dx * dx + dy * dy) / 3.0f;
                c = Blend(c, level.rockTint, std::clamp(dot, 0.0f, 1.0f) * (0.3f + 0.6f * n));
                break;
            }
            case WallSkin::Planks: { // planks along the wall, dark seams and nails
                // Each plank is 32 rows high, and each row of planks is shifted by 40 columns so
                // that the end joints do not line up: the first row has them at x = 0 and 96, the
                // second at x = 56.
                const bool seam = y % 32 < 2 || (x + (y / 32) * 40) % 96 < 2;
                // One nail to a joint, six columns after the joint begins and four pixels tall at
                // the middle of the plank. It uses the same shift as the seam and has to change
                // with it.
                const bool nail = (x + (y / 32) * 40) % 96 == 6 && y % 32 >= 14 && y % 32 <= 17;
                // Darkens whole rows by a factor of 0.7 to 1.0. The noise shifts the wave a little
                // from pixel to pixel, so the grain wavers instead of running dead straight.
                const float grain = 0.85f + 0.15f * std::sin(static_cast<float>(y) * 1.7f + n * 6.0f);
                c = Blend({0, 0, 0, 255}, c, grain);
                if (seam)
                    c = Blend(c, {20, 12, 8, 255}, 0.8f);
                if (nail)
                    c = Blend(c, level.rockTint, 0.9f);
                break;
            }
            case WallSkin::Plates: { // iron plates with rivets, streaked with rust
                // Plates are 64 pixels square, so the picture shows two by two of them.
                const bool seam = y % 64 < 2 || x % 64 < 2;
                const uint32_t rx = x % 64, ry = y % 64;
                // Rivets sit near the lower and upper edge of a plate, at columns 4, 12 and so on
                // up to 60, eight to a row. None falls on a seam, which takes columns and rows 0
                // and 1.
                const bool rivet = (ry == 6 || ry == 57) && rx % 8 == 4;
                // Rust gathers where the noise is low: n = 0.2 gives 0.3, and from 0.5 up there is
                // none. It is laid on first so that seams and rivets stay visible over it.
                c = Blend(c, level.rockTint, std::clamp(0.5f - n, 0.0f, 0.5f));
                if (seam)
                    c = Blend(c, {10, 8, 8, 255}, 0.7f);
                if (rivet)
                    c = Blend(c, {200, 190, 180, 255}, 0.6f);
                break;
            }
            case WallSkin::Basalt: { // black stone with faintly glowing veins
                // A vein runs where the sine crosses zero, about every 35 columns where the noise
                // is even; the noise term bends it. Only values below 0.06 glow, up to 0.72 at the
                // very middle.
                const float vein = std::fabs(std::sin(static_cast<float>(x) * 0.09f + n * 9.0f));
                c = Blend(c, level.rockTint, std::clamp((0.06f - vein) * 12.0f, 0.0f, 0.8f));
                break;
            }
            }
            base.Set(x, y, c);
        }
    return base;
}

// A stone of a wall's ridge: a low, lumpy stone stretched along the wall.
Mesh RidgeStone(float radius, float stretch, bool alongX, uint32_t seed)
{
    Mesh stone = MakeSphere(radius, 7, 5);
    // The multiplication spreads neighbouring seeds far apart, so stones standing side by side get
    // different lumps. The phase comes from the upper bits and lies between 0 and 6.27, just under
    // a full turn.
    uint32_t state = seed * 2654435761u + 5u;
    state = state * 1103515245u + 12345u;
    const float phase = static_cast<float>((state >> 16) % 628) / 100.0f;
    for (MeshVertex& vertex : stone.vertices) {
        const Vector3 n = vertex.normal;
        // The two waves change the radius by at most 22 percent either way. They depend on the
        // normal alone, so vertices that share a place and a normal move together and the surface
        // does not tear open.
        const float bump = 1.0f + 0.14f * std::sin(3.0f * n.x + phase) * std::cos(4.0f * n.y + phase) +
                           0.08f * std::sin(6.0f * n.z + 2.0f * phase);
        Vector3 p = vertex.position * bump;
        // Flattening and stretching come after the bump, so the lumps are squashed and drawn out
        // along with the stone.
        p.z *= 0.75f;
        if (alongX)
            p.x *= stretch;
        else
            p.y *= stretch;
        vertex.position = p;
        vertex.u *= 2.0f;
    }
    return stone;
}

// The walls the balls turn at, drawn where the field file puts them: the
// left and right walls from the bat's end to the far wall and the far wall
// across. Stones stand on a low ridge whose inner face lies on the wall's
// face; a hull stands straight with ribs. Every field's side walls run
// past the bat's line, beside the bat's whole reach.
Mesh StageWalls(const Level& level)
{
    const float w = level.halfWidth;
    const float bottom = -95.0f;
    struct Run {
        float x0, y0, x1, y1; // the wall's box in the floor plane
    };
    // With halfWidth 80 the sides cover x -88 to -80 and 80 to 88, and the far wall covers y 100
    // to 108. It spans the full -88 to 88, which closes both corners behind the ends of the side
    // walls.
    const std::vector<Run> runs = {
        {-w - 8.0f, bottom, -w, 100.0f}, {w, bottom, w + 8.0f, 100.0f}, {-w - 8.0f, 100.0f, w + 8.0f, 108.0f}};
    // What sits on the ridges (stones, ribs) is drawn first and nearest the
    // playfield's camera first, the ridges after: a pixel hidden by a nearer
    // stone fails the depth test before it is shaded.
    struct Part {
        float distanceSquared;
        Mesh mesh;
    };
    std::vector<Part> tops;
    Mesh ridges;
    // Moves a piece to its place and notes how far that place is from the camera. The squared
    // distance sorts just as well as the distance, so no root is taken.
    auto top = [&tops](Mesh mesh, const Vector3& at) {
        mesh.Translate(at);
        const Vector3 away = at - PlayfieldEye;
        tops.push_back({away.x * away.x + away.y * away.y + away.z * away.z, std::move(mesh)});
    };
    uint32_t seed = 1;
    for (const Run& run : runs) {
        const float sx = run.x1 - run.x0, sy = run.y1 - run.y0;
        // The longer side tells the direction: the side walls are 8 x 195 units and run along y,
        // the far wall is 176 x 8 and runs along x.
        const bool alongX = sx > sy;
        const float length = alongX ? sx : sy;
        const float height = level.shape == WallShape::Hull ? 11.0f : 6.0f;
        Mesh ridge = MakeBevelledBrick(Vector3(sx, sy, height), 1.5f);
        ridge.Translate(Vector3((run.x0 + run.x1) * 0.5f, (run.y0 + run.y1) * 0.5f, height * 0.5f));
        ridges.Append(ridge);
        // A rib is 2 units wider than the ridge, so it stands out 1 unit on either side. Centred 1
        // unit above the ridge and 3 units high, it sinks half a unit in and leaves no gap below.
        if (level.shape == WallShape::Hull) {
            // Ribs across the hull's top every 14 units.
            for (float t = 7.0f; t < length; t += 14.0f)
                top(MakeBevelledBrick(alongX ? Vector3(2.5f, sy + 2.0f, 3.0f) : Vector3(sx + 2.0f, 2.5f, 3.0f), 0.8f),
                    alongX ? Vector3(run.x0 + t, (run.y0 + run.y1) * 0.5f, height + 1.0f)
                           : Vector3((run.x0 + run.x1) * 0.5f, run.y0 + t, height + 1.0f));
            // A hull carries ribs only; without this it would be covered in stones as well.
            continue;
        }
        // Stones along the ridge, never reaching past its inner face.
        for (float t = 5.0f; t < length; t += 10.0f) {
            // The seed also varies the size, in five steps from 4.2 to 5.6. It counts on from wall
            // to wall, so no two stones of a stage share one, while each stone-walled stage starts
            // again at 1.
            const float radius = 4.2f + static_cast<float>((seed * 7u) % 5u) * 0.35f;
            // Stones sit 1 unit outwards from the middle of the ridge, away from the field. The
            // sign of x0 tells left from right: at halfWidth 80 the left wall's stones stand at x
            // = -85, the right wall's at 85.
            top(RidgeStone(radius, 1.35f, alongX, seed++),
                alongX ? Vector3(run.x0 + t, (run.y0 + run.y1) * 0.5f + 1.0f, height)
                       : Vector3((run.x0 + run.x1) * 0.5f + (run.x0 < 0.0f ? -1.0f : 1.0f), run.y0 + t, height));
        }
    }
    // The camera stands at x = 0, so matching pieces of the left and right walls are equally far
    // away. The stable sort keeps them in the order they were added, so the written mesh does not
    // depend on how the library breaks ties.
    std::stable_sort(tops.begin(), tops.end(),
                     [](const Part& a, const Part& b) { return a.distanceSquared < b.distanceSquared; });
    Mesh walls;
    for (const Part& part : tops)
        walls.Append(part.mesh);
    walls.Append(ridges);
    return walls;
}

// ---- pictures -------------------------------------------------------------

void WriteCaustics(const Writer& out)
{
    // Frame 0, saved as noise_000.jpg, is also used by name as the still light of caustic_sand.mlf
    // and of the low-detail stage files.
    const std::vector<Picture> frames = CausticLightFrames(128, 32, 5);
    for (uint32_t i = 0; i < frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "caustic/noise_%03u.jpg", i);
        out.Jpeg(name, frames[i]);
    }
}

// The bubble, spark, shadow and submarine pictures are named again by WriteEffect,
// WriteEffectModels and WriteFishModels.
void WriteSmallPictures(const Writer& out)
{
    out.Jpeg("bubbles/simple.jpg", BubblePicture(64));
    out.Jpeg("effects/spark.jpg", SparkPicture(64));
    out.Jpeg("plankton/plankton.jpg", SpeckPicture(16));
    out.Jpeg("plankton/plankton_alpha.jpg", SpeckOpacity(16));
    out.Jpeg("effects/shadow.jpg", ShadowPicture(64));
    out.Jpeg("effects/shadow_alpha.jpg", ShadowOpacity(64));
    out.Jpeg("eastereggs/rainbow.jpg", RainbowPicture(64));
    out.Jpeg("fish/submarine.jpg", SubmarinePicture(128));
}

void WriteFishAtlas(const Writer& out)
{
    // The 8 columns and 4 rows have to match those in the atlas entry of WriteFishModels, or the
    // fish would be cut from the wrong places.
    const FishAtlas atlas = MakeFishAtlas(64, 8, 4, FishCount);
    out.Jpeg("fish/fish.jpg", atlas.colour);
    out.Jpeg("fish/fish_alpha.jpg", atlas.opacity);
}

void WriteEnvironmentPictures(const Writer& out)
{
    out.Jpeg("environment/sand.jpg", SandPicture(128));
    out.Jpeg("environment/rock.jpg", RockPicture(128));
    out.Jpeg("environment/water.jpg", WaterBackdropPicture(64, 256));
    out.Jpeg("environment/ray.jpg", LightRayPicture(64));
    out.Jpeg("environment/ray_alpha.jpg", LightRayOpacity(64));
    out.Jpeg("environment/kelp.jpg", FrondPicture(64, {20, 70, 30, 255}, {120, 170, 60, 255}));
    out.Jpeg("environment/seagrass.jpg", FrondPicture(64, {50, 90, 40, 255}, {160, 190, 90, 255}));
    // One opacity serves the kelp and the seagrass of every stage, as they differ only in colour.
    out.Jpeg("environment/frond_alpha.jpg", FrondOpacity(64));
    for (const Level& level : Levels) {
        const std::string name = level.name;
        const uint32_t seed = static_cast<uint32_t>(level.plantSeed);
        out.Jpeg("environment/" + name + "/water.jpg", StageWater(level));
        // The offsets give sand and wall different noise from one seed. The lagoon, with seed 3,
        // uses 10 for the sand and 14 for the wall, whose patches then use 31.
        out.Jpeg("environment/" + name + "/sand.jpg", StageSand(level, 7 + seed));
        out.Jpeg("environment/" + name + "/wall.jpg", StageWall(level, 11 + seed));
        out.Jpeg("environment/" + name + "/kelp.jpg", FrondPicture(64, level.kelpDark, level.kelpLight));
        out.Jpeg("environment/" + name + "/seagrass.jpg", FrondPicture(64, level.grassDark, level.grassLight));
        if (level.rays > 0.0f) {
            // The stage's brightness is painted into the picture by darkening it towards black:
            // 0.25 leaves the hull a quarter of the light the lagoon has. The opacity picture
            // stays shared.
            Picture ray = LightRayPicture(64);
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                    ray.Set(x, y, Blend({0, 0, 0, 255}, ray.Get(x, y), level.rays));
            out.Jpeg("environment/" + name + "/ray.jpg", ray);
        }
    }
}

// ---- models ---------------------------------------------------------------

void WriteFishModels(const Writer& out)
{
    // All three bodies share this one entry. It describes the whole grid of cells, and the number
    // in a fish's ini file tells the fish apart.
    ShaderEntryRecord atlas;
    atlas.flags = 1;
    atlas.sourceBlend = 4;
    atlas.destinationBlend = 5;
    ShaderStageRecord cell;
    cell.flags = 1;
    cell.type = 1;
    cell.columns = 8;
    cell.rows = 4;
    cell.frameCount = FishCount;
    cell.texture = "fish\\fish.jpg";
    cell.opacity = "fish\\fish_alpha.jpg";
    cell.addressU = cell.addressV = 0;
    atlas.stages.push_back(cell);
    // Lengths and heights of the three body shapes.
    const struct {
        const char* name;
        float length, height;
    } bodies[] = {{"long.mlf", 12.0f, 6.0f}, {"round.mlf", 10.0f, 8.0f}, {"slim.mlf", 13.0f, 5.0f}};
    for (const auto& body : bodies)
        out.Model("fish/" + std::string(body.name), {{FishBodyFrames(body.length, body.height, 8), atlas}},
                  UnlitTwoSided | NoZWrite, 8.0f);
    out.Model("fish/submarine.mlf",
              {{{SubmarineMesh(14.0f, 2.2f)}, ModelPackageWriter::Textured("fish\\submarine.jpg")}}, UnlitTwoSided);
    // Bodies are dealt out in turn: fish 0 is long, 1 round, 2 slim, 3 long again. With 29 fish
    // that makes ten long, ten round and nine slim ones.
    for (uint32_t fish = 0; fish < FishCount; ++fish) {
        char name[32];
        std::snprintf(name, sizeof name, "fish/fish_%02u.ini", fish);
        out.Text(name, SceneryTextWriter::BuildFish({bodies[fish % 3].name, static_cast<int>(fish)}));
    }
}

void WriteEffectModels(const Writer& out)
{
    out.Model("effects/shadow.mlf",
              {{{MakePlane(1.0f, 1.0f, 1)},
                ModelPackageWriter::Textured("effects\\shadow.jpg", "effects\\shadow_alpha.jpg", false)}},
              UnlitTwoSided);
}

// Writes a general set first and then one set for each stage. The stage files use two models of
// the general set, lightrays.mlf and caustic_sand.mlf; their other models come from the stage's
// own folder.
void WriteEnvironmentModels(const Writer& out)
{
    const uint32_t lit = ModelWriter::DefaultDrawFlags;
    out.Model(
        "environment/backdrop.mlf",
        {{{BackdropMesh(800.0f, 600.0f, -900.0f)}, ModelPackageWriter::Textured("environment\\water.jpg", "", false)}},
        UnlitTwoSided | NoZWrite);
    out.Model("environment/sandfloor.mlf", {{{MakePlane(760.0f, 560.0f, 8)}, Tiled("environment\\sand.jpg", 8.0f)}},
              lit);
    out.Model("environment/caustic_sand.mlf",
              {{{[] {
                    // One still tile of caustic light over the whole floor: the
                    // level's file draws it with clamped addressing.
                    Mesh floor = MakePlane(760.0f, 560.0f, 1);
                    // The sheet has the same size as the sand floor. Lifted slightly, it does not
                    // share the floor's depth, which would make the two flicker through each
                    // other.
                    floor.Translate(Vector3(0.0f, 0.0f, 0.15f));
                    return floor;
                }()},
                Tiled("caustic\\noise_000.jpg", 6.0f)}},
              UnlitTwoSided);
    // The sets grow from 9 to 12 to 15 rocks, each drawn from its own fixed seed.
    for (uint32_t set = 0; set < 3; ++set) {
        // Rocks around the field's edges, never on it.
        Mesh rocks;
        uint32_t state = 17u + set * 31u;
        // A small generator that returns 0 to span - 1, so span must be above 0. It takes the
        // upper bits because the low bits of such a sequence repeat after a few steps; the
        // unsigned state may wrap freely.
        auto next = [&state](int span) {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 16) % static_cast<uint32_t>(span));
        };
        for (int i = 0; i < 9 + static_cast<int>(set) * 3; ++i) {
            Mesh rock = RockMesh(8.0f + next(14), 0.55f + next(30) / 100.0f, state);
            // Rocks alternate between the two sides. Their centres lie 125 to 274 units out and
            // from y -60 to 239, well within the floor, which reaches 380 and 280.
            const float side = (i % 2) ? 1.0f : -1.0f;
            rock.Translate(Vector3(side * (125.0f + next(150)), -60.0f + next(300), 0.0f));
            rocks.Append(rock);
        }
        out.Model("environment/rocks_" + std::to_string(set) + ".mlf",
                  {{{rocks}, Tiled("environment\\rock.jpg", 2.0f)}}, lit);
    }
    ShaderEntryRecord ray = ModelPackageWriter::Textured("environment\\ray.jpg", "environment\\ray_alpha.jpg", false);
    out.Model("environment/lightrays.mlf", {{{LightRayMesh(6, 420.0f, 220.0f, 9)}, ray}}, UnlitTwoSided | NoZWrite);

    ShaderEntryRecord kelp =
        ModelPackageWriter::Textured("environment\\kelp.jpg", "environment\\frond_alpha.jpg", false);
    out.Model("environment/plants/kelp.mlf", {{FrondFrames(16.0f, 70.0f, 8, 16, 9.0f), kelp}}, UnlitTwoSided, 6.0f);
    ShaderEntryRecord grass =
        ModelPackageWriter::Textured("environment\\seagrass.jpg", "environment\\frond_alpha.jpg", false);
    out.Model("environment/plants/seagrass.mlf", {{FrondFrames(10.0f, 28.0f, 4, 12, 4.0f), grass}}, UnlitTwoSided,
              5.0f);

    // Each stage's own water, floor, walls, rocks and plants, in its colours.
    const std::vector<Mesh> kelpFrames = FrondFrames(16.0f, 70.0f, 8, 16, 9.0f);
    const std::vector<Mesh> grassFrames = FrondFrames(10.0f, 28.0f, 4, 12, 4.0f);
    // The stage's place in the table; it seeds the rocks and adds to their number, so it has to
    // advance with each turn of the loop.
    int index = 0;
    for (const Level& level : Levels) {
        const std::string name = level.name;
        const std::string folder = "environment\\" + name + "\\";
        out.Model(
            "environment/" + name + "/backdrop.mlf",
            {{{BackdropMesh(800.0f, 600.0f, -900.0f)}, ModelPackageWriter::Textured(folder + "water.jpg", "", false)}},
            UnlitTwoSided | NoZWrite);
        out.Model("environment/" + name + "/sandfloor.mlf",
                  {{{MakePlane(760.0f, 560.0f, 8)}, Tiled(folder + "sand.jpg", 8.0f)}}, lit);
        // The walls show wall.jpg at scale 1 and the loose rocks show the same picture at scale 2,
        // so both look cut from one stone.
        out.Model("environment/" + name + "/walls.mlf", {{{StageWalls(level)}, Tiled(folder + "wall.jpg", 1.0f)}}, lit);
        Mesh rocks;
        uint32_t state = 17u + static_cast<uint32_t>(index) * 31u;
        auto next = [&state](int span) {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 16) % static_cast<uint32_t>(span));
        };
        // Rocks around the field, never on it; more of them the deeper the stage.
        for (int i = 0; i < 8 + index; ++i) {
            Mesh rock = RockMesh(8.0f + next(14), 0.55f + next(30) / 100.0f, state);
            const float side = (i % 2) ? 1.0f : -1.0f;
            // Centres begin 45 units beyond the wall's inner face. The ridge takes up the first 8
            // of them, which leaves room for the largest rocks, made with size 21.
            rock.Translate(Vector3(side * (level.halfWidth + 45.0f + next(150)), -60.0f + next(300), 0.0f));
            rocks.Append(rock);
        }
        out.Model("environment/" + name + "/rocks.mlf", {{{rocks}, Tiled(folder + "wall.jpg", 2.0f)}}, lit);
        out.Model(
            "environment/plants/" + name + "_kelp.mlf",
            {{kelpFrames, ModelPackageWriter::Textured(folder + "kelp.jpg", "environment\\frond_alpha.jpg", false)}},
            UnlitTwoSided, 6.0f);
        out.Model("environment/plants/" + name + "_seagrass.mlf",
                  {{grassFrames,
                    ModelPackageWriter::Textured(folder + "seagrass.jpg", "environment\\frond_alpha.jpg", false)}},
                  UnlitTwoSided, 5.0f);
        ++index;
    }
}

// ---- level files ----------------------------------------------------------

EnvironmentModelLine SceneLine(const std::string& name, bool caustic, float causticScale)
{
    EnvironmentModelLine line;
    line.name = name;
    line.caustic = caustic;
    line.causticScale = causticScale;
    return line;
}

// The floor lies under everything: drawn late, after what stands on it.
EnvironmentModelLine FloorLine(const std::string& name, bool caustic, float causticScale)
{
    EnvironmentModelLine line = SceneLine(name, caustic, causticScale);
    line.late = true;
    return line;
}

// Writes a stage's four files: the high and low scenes, the plants and the lighting. Models are
// named relative to the environment folder, so "lagoon\\walls.mlf" is the model saved as
// "environment/lagoon/walls.mlf".
void WriteLevel(const Writer& out, const Level& level)
{
    const std::string name = level.name;
    const std::string folder = name + "\\";
    EnvironmentModelLine backdrop;
    backdrop.name = folder + "backdrop.mlf";

    // The mesh is the one shared by the stages; only the texture is replaced by the stage's dimmed
    // picture. Drawn late and without a depth test, the rays lie over the scene instead of being
    // cut off by walls and rocks.
    EnvironmentModelLine rays;
    rays.name = "lightrays.mlf";
    rays.textured = true;
    rays.texture = "environment\\" + folder + "ray.jpg";
    rays.opacity = "environment\\ray_alpha.jpg";
    rays.late = true;
    rays.depthTest = false;
    rays.lighting = false;

    // In high detail the floor, walls and rocks ask for caustic light themselves, the floor at
    // twice the scale of the others.
    EnvironmentRecord high;
    high.background = level.background;
    high.backgroundModels = {backdrop};
    high.sceneModels = {FloorLine(folder + "sandfloor.mlf", true, 6.0f), SceneLine(folder + "walls.mlf", true, 3.0f),
                        SceneLine(folder + "rocks.mlf", true, 3.0f)};
    // The abyss lies beyond the light from the surface.
    if (level.rays > 0.0f)
        high.sceneModels.push_back(rays);
    out.Text("environment/high/" + name + ".txt", SceneryTextWriter::BuildEnvironment(high));

    // Low detail: one texture per surface; the caustic light is a still overlay.
    EnvironmentModelLine causticSand = SceneLine("caustic_sand.mlf", false, 1.0f);
    causticSand.textured = true;
    causticSand.texture = "caustic\\noise_000.jpg";
    causticSand.lighting = false;
    // The light rays are left out here whatever the stage's brightness, and caustic light falls on
    // the floor alone.
    EnvironmentRecord low;
    low.background = level.background;
    low.backgroundModels = {backdrop};
    low.sceneModels = {FloorLine(folder + "sandfloor.mlf", false, 1.0f), causticSand,
                       SceneLine(folder + "walls.mlf", false, 1.0f), SceneLine(folder + "rocks.mlf", false, 1.0f)};
    out.Text("environment/low/" + name + ".txt", SceneryTextWriter::BuildEnvironment(low));

    std::vector<PlantPlacement> plants;
    // Multiplying by 977 moves the small seeds of the stages well apart: the lagoon starts from
    // 2932, the reef from 4886.
    uint32_t state = static_cast<uint32_t>(level.plantSeed) * 977u + 1u;
    auto next = [&state](int span) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(span));
    };
    // Eight plants go to either side, 38 to 197 units beyond the wall and at 0.7 to 1.29 of their
    // size. Every third one, starting with the first, is seagrass: six in all, against ten kelps.
    for (int i = 0; i < 16; ++i) {
        const float side = (i % 2) ? 1.0f : -1.0f;
        const Vector3 at(side * (level.halfWidth + 38.0f + next(160)), -70.0f + next(320), 0.0f);
        const float scale = 0.7f + next(60) / 100.0f;
        PlantPlacement plant;
        // Gives the model's name without folder or ending; it must match the "_kelp.mlf" and
        // "_seagrass.mlf" files of WriteEnvironmentModels.
        plant.name = name + ((i % 3 == 0) ? "_seagrass" : "_kelp");
        // The angle runs from 0 to 6.27 radians, almost a full turn. The order of the factors
        // matters: a swap could turn or scale the plant's place along with the plant.
        plant.world = Matrix4::Translation(at) * Matrix4::RotationZ(next(628) / 100.0f) *
                      Matrix4::Scaling(Vector3(scale, scale, scale));
        plants.push_back(plant);
    }
    out.Check(PlantsWriter::Write(out.Path("environment/plants/" + name + ".ptf"), plants), name + ".ptf");

    LightingRecord lighting;
    lighting.ambient = level.ambient;
    LightingLight sun;
    sun.position = Vector3(-60.0f, -120.0f, 260.0f);
    // Neither light brings ambient light of its own, so the stage's ambient colour alone decides
    // how dark the shaded sides are.
    sun.ambient = {0, 0, 0};
    sun.diffuse = level.sun;
    sun.specular = {80, 80, 70};
    LightingLight fill;
    fill.position = Vector3(180.0f, 200.0f, 120.0f);
    fill.ambient = {0, 0, 0};
    fill.diffuse = level.fill;
    fill.attenuation = {1.0f, 0.0f, 0.0f};
    lighting.lights = {sun, fill};
    out.Text("lighting/" + name + ".txt", SceneryTextWriter::BuildLighting(lighting));
}

// ---- particle systems -----------------------------------------------------

enum class Look { Bubbles, Sparks };

struct Effect {
    const char* file;
    Look look;
    bool burst; // a one-shot burst instead of a trail
    float rate; // trails: particles per second; bursts: particles at the start
    float lifetime;
    float speed;
    float size;
    VantorEngine::Color colour;
};

// Each row yields a particle file and a shader file of the same name. Rocket, torpedo, rail, ball
// and mine come in pairs, a trail and a burst, that share a look.
const Effect Effects[] = {
    {"rocket_train.psf", Look::Sparks, false, 40, 0.5f, 3.0f, 0.6f, {1.0f, 0.7f, 0.35f, 1}},
    {"rocket_destruction.psf", Look::Sparks, true, 60, 0.8f, 14.0f, 1.0f, {1.0f, 0.6f, 0.3f, 1}},
    {"torpedo_train.psf", Look::Bubbles, false, 35, 1.2f, 2.0f, 0.5f, {0.8f, 0.9f, 1.0f, 1}},
    {"torpedo_destruction.psf", Look::Bubbles, true, 50, 1.4f, 10.0f, 0.9f, {0.8f, 0.9f, 1.0f, 1}},
    {"rail_train.psf", Look::Sparks, false, 60, 0.4f, 1.0f, 0.4f, {0.5f, 0.8f, 1.0f, 1}},
    {"rail_destruction.psf", Look::Sparks, true, 40, 0.6f, 12.0f, 0.8f, {0.5f, 0.8f, 1.0f, 1}},
    {"simple_ball_train.psf", Look::Bubbles, false, 20, 1.0f, 1.5f, 0.35f, {0.7f, 0.85f, 1.0f, 1}},
    {"simple_ball_hit.psf", Look::Bubbles, true, 16, 0.8f, 8.0f, 0.45f, {0.8f, 0.9f, 1.0f, 1}},
    {"super_ball_train.psf", Look::Sparks, false, 40, 0.7f, 1.5f, 0.5f, {1.0f, 0.85f, 0.4f, 1}},
    {"super_ball_hit.psf", Look::Sparks, true, 30, 0.7f, 10.0f, 0.7f, {1.0f, 0.85f, 0.4f, 1}},
    {"mine_train.psf", Look::Bubbles, false, 12, 1.6f, 1.2f, 0.4f, {0.7f, 0.8f, 0.9f, 1}},
    {"mine_destruction.psf", Look::Bubbles, true, 70, 1.5f, 12.0f, 1.1f, {0.9f, 0.95f, 1.0f, 1}},
    {"teleport_in.psf", Look::Sparks, true, 50, 0.9f, 6.0f, 0.6f, {0.6f, 1.0f, 0.8f, 1}},
    {"teleport_out.psf", Look::Sparks, true, 50, 0.9f, 6.0f, 0.6f, {0.9f, 0.6f, 1.0f, 1}},
    {"submarine.psf", Look::Bubbles, false, 14, 1.8f, 1.0f, 0.35f, {0.8f, 0.9f, 1.0f, 1}},
};

void WriteEffect(const Writer& out, const Effect& effect)
{
    ParticleFile file;
    // Room for the particles alive at one time. A trail needs rate times lifetime, and the 1.6
    // covers lifetimes up to 30 percent longer with some to spare: torpedo_train gives 35 * 1.2 *
    // 1.6 + 4 = 71.2, so 72. A burst only needs its starting number and a fifth more: 16 becomes
    // 20.
    file.particleCount =
        static_cast<uint32_t>(std::ceil(effect.burst ? effect.rate * 1.2f : effect.rate * effect.lifetime * 1.6f + 4));
    ParticleParameters& p = file.parameters;
    p.duration = effect.burst ? 0.3f : 1.0f;
    p.smoothEmission = effect.burst ? 0 : 1;
    for (int k = 0; k < ParticleParameters::KeyCount; ++k) {
        // The keys are 0.2 apart, so t reaches 1 at key 5. The curves below are written for t from
        // 0 to 1; beyond that the sparks' colour would turn negative.
        const float t = k / 5.0f;
        // A burst emits at its first key only, while a trail keeps the same rate throughout.
        p.emissionKeys[k] = effect.burst ? (k == 0 ? effect.rate : 0.0f) : effect.rate;
        p.lifetimeKeys[k] = effect.lifetime;
        p.lifetimeSpreadKeys[k] = effect.lifetime * 0.3f;
        // Bubbles rise and wobble; sparks fly out and slow down.
        p.directionKeys[k] = effect.look == Look::Bubbles ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 0.0f, 0.3f);
        // Bursts scatter fully sideways, trails much less. Bubbles keep a small vertical jitter of
        // 0.2 even in a burst, so that they still rise.
        const float jitter = effect.burst ? 1.0f : (effect.look == Look::Bubbles ? 0.35f : 0.6f);
        p.jitterKeys[k] = Vector3(jitter, jitter, effect.look == Look::Bubbles ? 0.2f : jitter);
        // Additive drawing: fading to black fades out.
        const float fade = effect.look == Look::Bubbles ? 1.0f - 0.7f * t * t : 1.0f - t;
        p.colourKeys[k] =
            VantorEngine::Color(effect.colour.x * fade, effect.colour.y * fade, effect.colour.z * fade, 1.0f);
        // Bubbles swell from 0.6 to 1.2 times their size as they rise; sparks shrink to 0.4 of
        // theirs and, in the next line, slow to 0.3 of their speed.
        p.sizeKeys[k] = effect.size * (effect.look == Look::Bubbles ? 0.6f + 0.6f * t : 1.0f - 0.6f * t);
        p.speedKeys[k] = effect.speed * (effect.look == Look::Bubbles ? 1.0f : 1.0f - 0.7f * t);
        p.speedSpreadKeys[k] = effect.speed * 0.25f;
    }
    const std::string name = std::string("particle systems/") + effect.file;
    out.Check(WriteParticleFile(out.Path(name), file), name);

    ShaderEntryRecord entry = ModelPackageWriter::Textured(
        effect.look == Look::Bubbles ? "bubbles\\simple.jpg" : "effects\\spark.jpg", "", false);
    entry.flags = 1;
    entry.sourceBlend = 1;
    entry.destinationBlend = 1;
    ShaderLibraryWriter library;
    library.Add(entry);
    // Cuts off the three letters "psf" and keeps the dot, so "mine_train.psf" is joined by
    // "mine_train.srf". A file name in the table must therefore end in a three-letter extension.
    std::string shader = name.substr(0, name.size() - 3) + "srf";
    out.Check(library.Write(out.Path(shader)), shader);
}

} // namespace

// The list is built on the first call and then kept, so the returned reference stays good for the
// rest of the program. It follows the order of the stage table.
const std::vector<std::string>& SceneryLevelNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Level& level : Levels)
            list.push_back(level.name);
        return list;
    }();
    return names;
}

void WriteSceneryData(const fs::path& installRoot)
{
    // The jobs hold this by reference. It outlives them because each future is waited for before
    // the function ends.
    const Writer out{installRoot / "data"};
    // Each job writes files that none of the others writes, so their order does not matter. The
    // stages and the effects share the last job.
    std::vector<std::function<void()>> jobs = {
        [&] { WriteCaustics(out); },
        [&] { WriteSmallPictures(out); },
        [&] { WriteFishAtlas(out); },
        [&] { WriteEnvironmentPictures(out); },
        [&] { WriteFishModels(out); },
        [&] { WriteEffectModels(out); },
        [&] { WriteEnvironmentModels(out); },
        [&] {
            for (const Level& level : Levels)
                WriteLevel(out, level);
            for (const Effect& effect : Effects)
                WriteEffect(out, effect);
        },
    };
    std::vector<std::future<void>> running;
    // The explicit policy starts each job on its own thread at once; the default could put it off
    // until get and run the jobs one after another.
    for (auto& job : jobs)
        running.push_back(std::async(std::launch::async, job));
    // Every job finishes before the first failure is passed on.
    std::exception_ptr failure;
    // Keeps the first failure in the order of the job list, which need not be the earliest in
    // time; later ones are dropped. Files already written stay on disk, so a failed call can leave
    // a partial set behind.
    for (auto& job : running) {
        try {
            job.get();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ContentKit
