#include "tools/contentkit/dataset/SceneryData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/meshes/SceneryMeshes.h"
#include "tools/contentkit/pictures/Gradient.h"
#include "tools/contentkit/pictures/SceneryPictures.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"
#include "tools/contentkit/writers/ParticleWriter.h"
#include "tools/contentkit/writers/PlantsWriter.h"
#include "tools/contentkit/writers/SceneryTextWriter.h"

#include "engine/render/ParticleFile.h"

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
constexpr uint32_t FishCount = 29;
// Visible, lists, Z test, class A: unlit and seen from both sides.
constexpr uint32_t UnlitTwoSided = ModelWriter::DefaultDrawFlags & ~(0x40u | 0x2000u);
constexpr uint32_t NoZWrite = 0x80000;

struct Writer {
    fs::path data;

    std::string Path(const std::string& relative) const { return (data / relative).string(); }

    void Check(bool written, const std::string& relative) const
    {
        if (!written)
            throw std::runtime_error("could not write " + Path(relative));
    }
    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        Check(SaveJpeg(Path("textures/" + relative), picture, 88), relative);
    }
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

ShaderEntryRecord Tiled(const std::string& texture, float scale)
{
    ShaderEntryRecord entry = ModelPackageWriter::Textured(texture);
    entry.stages[0].scaleU = entry.stages[0].scaleV = scale;
    return entry;
}

// ---- pictures -------------------------------------------------------------

void WriteCaustics(const Writer& out)
{
    const std::vector<Picture> frames = CausticLightFrames(128, 32, 5);
    for (uint32_t i = 0; i < frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "caustic/noise_%03u.jpg", i);
        out.Jpeg(name, frames[i]);
    }
}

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
    out.Jpeg("environment/frond_alpha.jpg", FrondOpacity(64));
}

// ---- models ---------------------------------------------------------------

void WriteFishModels(const Writer& out)
{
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
                    floor.Translate(Vector3(0.0f, 0.0f, 0.15f));
                    return floor;
                }()},
                Tiled("caustic\\noise_000.jpg", 6.0f)}},
              UnlitTwoSided);
    for (uint32_t set = 0; set < 3; ++set) {
        // Rocks around the field's edges, never on it.
        Mesh rocks;
        uint32_t state = 17u + set * 31u;
        auto next = [&state](int span) {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 16) % static_cast<uint32_t>(span));
        };
        for (int i = 0; i < 9 + static_cast<int>(set) * 3; ++i) {
            Mesh rock = RockMesh(8.0f + next(14), 0.55f + next(30) / 100.0f, state);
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
}

// ---- level files ----------------------------------------------------------

struct Level {
    const char* name;
    Rgb255 background;
    Rgb255 ambient;
    Rgb255 sun;
    int rocks;
    int plantSeed;
};

const Level Levels[] = {
    {"lagoon", {30, 110, 140}, {70, 95, 120}, {255, 236, 190}, 0, 3},
    {"reef", {20, 85, 125}, {60, 85, 120}, {255, 226, 175}, 1, 5},
    {"trench", {8, 40, 80}, {40, 55, 95}, {235, 205, 165}, 2, 8},
};

EnvironmentModelLine SceneLine(const std::string& name, bool caustic, float causticScale)
{
    EnvironmentModelLine line;
    line.name = name;
    line.caustic = caustic;
    line.causticScale = causticScale;
    return line;
}

void WriteLevel(const Writer& out, const Level& level)
{
    const std::string name = level.name;
    EnvironmentModelLine backdrop;
    backdrop.name = "backdrop.mlf";

    EnvironmentModelLine rays;
    rays.name = "lightrays.mlf";
    rays.textured = true;
    rays.texture = "environment\\ray.jpg";
    rays.opacity = "environment\\ray_alpha.jpg";
    rays.late = true;
    rays.depthTest = false;
    rays.lighting = false;
    const std::string rocks = "rocks_" + std::to_string(level.rocks) + ".mlf";

    EnvironmentRecord high;
    high.background = level.background;
    high.backgroundModels = {backdrop};
    high.sceneModels = {SceneLine("sandfloor.mlf", true, 6.0f), SceneLine(rocks, true, 3.0f), rays};
    out.Text("environment/high/" + name + ".txt", SceneryTextWriter::BuildEnvironment(high));

    // Low detail: one texture per surface; the caustic light is a still overlay.
    EnvironmentModelLine causticSand = SceneLine("caustic_sand.mlf", false, 1.0f);
    causticSand.textured = true;
    causticSand.texture = "caustic\\noise_000.jpg";
    causticSand.lighting = false;
    EnvironmentRecord low;
    low.background = level.background;
    low.backgroundModels = {backdrop};
    low.sceneModels = {SceneLine("sandfloor.mlf", false, 1.0f), causticSand, SceneLine(rocks, false, 1.0f)};
    out.Text("environment/low/" + name + ".txt", SceneryTextWriter::BuildEnvironment(low));

    std::vector<PlantPlacement> plants;
    uint32_t state = static_cast<uint32_t>(level.plantSeed) * 977u + 1u;
    auto next = [&state](int span) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(span));
    };
    for (int i = 0; i < 16; ++i) {
        const float side = (i % 2) ? 1.0f : -1.0f;
        const Vector3 at(side * (118.0f + next(160)), -70.0f + next(320), 0.0f);
        const float scale = 0.7f + next(60) / 100.0f;
        PlantPlacement plant;
        plant.name = (i % 3 == 0) ? "seagrass" : "kelp";
        plant.world = Matrix4::Translation(at) * Matrix4::RotationZ(next(628) / 100.0f) *
                      Matrix4::Scaling(Vector3(scale, scale, scale));
        plants.push_back(plant);
    }
    out.Check(PlantsWriter::Write(out.Path("environment/plants/" + name + ".ptf"), plants), name + ".ptf");

    LightingRecord lighting;
    lighting.ambient = level.ambient;
    LightingLight sun;
    sun.position = Vector3(-60.0f, -120.0f, 260.0f);
    sun.ambient = {0, 0, 0};
    sun.diffuse = level.sun;
    sun.specular = {80, 80, 70};
    LightingLight fill;
    fill.position = Vector3(180.0f, 200.0f, 120.0f);
    fill.ambient = {0, 0, 0};
    fill.diffuse = {60, 110, 150};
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
    file.particleCount =
        static_cast<uint32_t>(std::ceil(effect.burst ? effect.rate * 1.2f : effect.rate * effect.lifetime * 1.6f + 4));
    ParticleParameters& p = file.parameters;
    p.duration = effect.burst ? 0.3f : 1.0f;
    p.smoothEmission = effect.burst ? 0 : 1;
    for (int k = 0; k < ParticleParameters::KeyCount; ++k) {
        const float t = k / 5.0f;
        p.emissionKeys[k] = effect.burst ? (k == 0 ? effect.rate : 0.0f) : effect.rate;
        p.lifetimeKeys[k] = effect.lifetime;
        p.lifetimeSpreadKeys[k] = effect.lifetime * 0.3f;
        // Bubbles rise and wobble; sparks fly out and slow down.
        p.directionKeys[k] = effect.look == Look::Bubbles ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 0.0f, 0.3f);
        const float jitter = effect.burst ? 1.0f : (effect.look == Look::Bubbles ? 0.35f : 0.6f);
        p.jitterKeys[k] = Vector3(jitter, jitter, effect.look == Look::Bubbles ? 0.2f : jitter);
        // Additive drawing: fading to black fades out.
        const float fade = effect.look == Look::Bubbles ? 1.0f - 0.7f * t * t : 1.0f - t;
        p.colourKeys[k] =
            VantorEngine::Color(effect.colour.x * fade, effect.colour.y * fade, effect.colour.z * fade, 1.0f);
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
    std::string shader = name.substr(0, name.size() - 3) + "srf";
    out.Check(library.Write(out.Path(shader)), shader);
}

} // namespace

const std::vector<std::string>& SceneryLevelNames()
{
    static const std::vector<std::string> names = {"lagoon", "reef", "trench"};
    return names;
}

void WriteSceneryData(const fs::path& installRoot)
{
    const Writer out{installRoot / "data"};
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
    for (auto& job : jobs)
        running.push_back(std::async(std::launch::async, job));
    // Every job finishes before the first failure is passed on.
    std::exception_ptr failure;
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
