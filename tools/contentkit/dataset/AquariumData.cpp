/*
 * Writes the models and pictures of four aquarium tanks and of the light rays they share.
 * WriteAquariumData starts one job for the common files and one for each row of Tanks; a tank's
 * job writes its pictures, then a backdrop and seven plant models. Models are given their pictures
 * by name, so no job waits for another's files. The jobs share just the constant table and the
 * output root, and random draws start from fixed seeds, so a rerun repeats the same layout.
 */
#include "tools/contentkit/dataset/AquariumData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/meshes/SceneryMeshes.h"
#include "tools/contentkit/pictures/AquariumPictures.h"
#include "tools/contentkit/pictures/SceneryPictures.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"

#include <cmath>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

namespace ContentKit {

using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

constexpr float Pi = 3.14159265f;
constexpr uint32_t PlantFrameCount = 16;
constexpr uint32_t RayFrameCount = 24;
// Visible, lists, Z test, class A: unlit and seen from both sides, writing no
// depth (the interface draws its windows in layer order).
constexpr uint32_t UnlitTwoSided = ModelWriter::DefaultDrawFlags & ~(0x40u | 0x2000u);
constexpr uint32_t NoZWrite = 0x80000;
constexpr uint32_t AquariumFlags = UnlitTwoSided | NoZWrite;

struct Out {
    fs::path data;

    void Check(bool written, const fs::path& path) const
    {
        if (!written)
            throw std::runtime_error("could not write " + path.string());
    }
    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        const fs::path path = data / "textures/interface/aquarium" / relative;
        Check(SaveJpeg(path.string(), picture, 90), path);
    }
    // The interface camera sees depths from -500 to 500; the layers lie at
    // -450 (the back) to 0 (the rays).
    void Model(const std::string& relative, const std::vector<ModelPackageSurface>& surfaces, float speed) const
    {
        const fs::path path = data / "models/interface/aquarium" / relative;
        Check(ModelPackageWriter::Write(path.string(), surfaces, AquariumFlags, speed), path);
    }
};

// Callers use one relative path with forward slashes for both the file and this name:
// tank_0/back.jpg becomes interface\aquarium\tank_0\back.jpg.
std::string TextureName(const std::string& relative)
{
    std::string name = "interface\\aquarium\\" + relative;
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return name;
}

// A frond authored upright (x-z plane, z up) stood into the interface space
// at (x, y, z): z becomes y, and -y the depth.
Mesh StandUp(const Mesh& frond, float x, float y, float z)
{
    Mesh mesh = frond;
    for (MeshVertex& vertex : mesh.vertices) {
        const Vector3 p = vertex.position, n = vertex.normal;
        // This is a quarter turn about x plus a shift, not a mirroring, so triangles keep their
        // winding. The normal gets the turn without the shift.
        vertex.position = Vector3(x + p.x, y + p.z, z - p.y);
        vertex.normal = Vector3(n.x, n.z, -n.y);
    }
    return mesh;
}

// ---- tanks ----------------------------------------------------------------

struct PlantKind {
    float width, height; // of one frond, interface units
    uint32_t segments;
    float sway;
    uint32_t fronds; // per clump
    int texture;     // 0 or 1: the tank's two frond pictures
};

struct Tank {
    AquariumLook look;
    Rgba frondDark[2], frondLight[2];
    PlantKind kinds[2];
    // One entry per plant model, so its length and the seven passes in WriteTankModels must change
    // together.
    float plantX[7]; // clump positions across the tank
};

// Four tanks: a green kelp lagoon, a warm red reef, a golden shallow bay and
// a deep violet grotto.
const Tank Tanks[] = {
    {{{70, 175, 200, 255},
      {10, 55, 95, 255},
      {70, 95, 100, 255},
      {235, 215, 160, 255},
      {170, 140, 95, 255},
      {120, 115, 105, 255},
      0.22f,
      7,
      101},
     {{20, 80, 30, 255}, {60, 110, 40, 255}},
     {{110, 190, 70, 255}, {170, 210, 90, 255}},
     {{34.0f, 330.0f, 10, 26.0f, 3, 0}, {18.0f, 120.0f, 5, 10.0f, 6, 1}},
     {60.0f, 175.0f, 300.0f, 405.0f, 520.0f, 660.0f, 755.0f}},
    {{{60, 160, 190, 255},
      {12, 45, 90, 255},
      {110, 80, 80, 255},
      {245, 220, 185, 255},
      {190, 150, 120, 255},
      {150, 110, 95, 255},
      0.25f,
      9,
      202},
     {{120, 20, 40, 255}, {160, 70, 20, 255}},
     {{230, 90, 110, 255}, {250, 170, 70, 255}},
     {{26.0f, 220.0f, 8, 16.0f, 4, 0}, {40.0f, 160.0f, 6, 12.0f, 3, 1}},
     {40.0f, 140.0f, 255.0f, 370.0f, 560.0f, 650.0f, 770.0f}},
    {{{110, 190, 180, 255},
      {25, 75, 90, 255},
      {120, 110, 80, 255},
      {250, 235, 180, 255},
      {200, 175, 110, 255},
      {165, 150, 120, 255},
      0.2f,
      6,
      303},
     {{110, 80, 20, 255}, {60, 90, 30, 255}},
     {{220, 190, 70, 255}, {150, 190, 80, 255}},
     {{42.0f, 290.0f, 9, 22.0f, 2, 0}, {12.0f, 100.0f, 4, 8.0f, 8, 1}},
     {95.0f, 210.0f, 330.0f, 450.0f, 500.0f, 610.0f, 720.0f}},
    {{{50, 110, 170, 255},
      {8, 22, 60, 255},
      {70, 60, 100, 255},
      {200, 190, 175, 255},
      {120, 110, 120, 255},
      {95, 90, 115, 255},
      0.27f,
      8,
      404},
     {{70, 20, 110, 255}, {10, 80, 90, 255}},
     {{190, 110, 230, 255}, {70, 210, 200, 255}},
     {{30.0f, 260.0f, 9, 20.0f, 3, 0}, {22.0f, 180.0f, 7, 18.0f, 4, 1}},
     {70.0f, 190.0f, 280.0f, 395.0f, 515.0f, 630.0f, 740.0f}},
};

void WriteTankPictures(const Out& out, const Tank& tank, int t)
{
    const std::string folder = "tank_" + std::to_string(t) + "/";
    out.Jpeg(folder + "back.jpg", AquariumBackPicture(512, 512, tank.look));
    for (int k = 0; k < 2; ++k)
        out.Jpeg(folder + "frond_" + std::to_string(k) + ".jpg",
                 FrondPicture(64, tank.frondDark[k], tank.frondLight[k]));
}

// Places the clumps with a small random sequence seeded from the tank's look. Every draw advances
// the same state, so adding, dropping or reordering a call to next changes everything placed after
// it.
void WriteTankModels(const Out& out, const Tank& tank, int t)
{
    const std::string folder = "tank_" + std::to_string(t) + "/";
    // The back of the tank fills the interface space at its back.
    out.Model(folder + "background.mlf",
              {{{BackdropMesh(800.0f, 600.0f, -450.0f)},
                ModelPackageWriter::Textured(TextureName(folder + "back.jpg"), "", false)}},
              0.0f);

    // sandLine is a fraction of the 600 unit height: 0.22 in tank 0 puts the sand's top at 132.
    const float sandTop = tank.look.sandLine * 600.0f;
    uint32_t state = tank.look.seed * 7919u + 5u;
    auto next = [&state](int span) {
        state = state * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. The result runs from 0 to span - 1, so span must be above zero.
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(span));
    };
    for (int p = 0; p < 7; ++p) {
        // Plants alternate between the tank's two kinds; the later ones stand
        // further forward, lower on the sand.
        const PlantKind& kind = tank.kinds[(p + t) % 2];
        const float scale = 0.8f + next(45) / 100.0f;
        const std::vector<Mesh> frond =
            FrondFrames(kind.width * scale, kind.height * scale, kind.segments, PlantFrameCount, kind.sway * scale);
        std::vector<Mesh> frames(PlantFrameCount);
        // The root drops by 11 percent of the sand's height per plant: in tank 0 from about 125
        // for plant 0 to about 38 for plant 6, less a random 0 to 14.
        const float rootY = sandTop * (0.95f - 0.11f * p) - next(15);
        for (uint32_t f = 0; f < kind.fronds; ++f) {
            // Fronds spread evenly round the clump's position: three of them get the factors -1, 0
            // and 1. The 0.5f makes this float arithmetic, so the unsigned f can't wrap below
            // zero.
            const float x = tank.plantX[p] + (f - (kind.fronds - 1) * 0.5f) * kind.width * 0.8f + next(11) - 5;
            // Stretches the height alone, by 0.85 to 1.14. It is applied while z is still the
            // height, before StandUp turns z into y.
            const float lean = 0.85f + next(30) / 100.0f;
            // Each frond of a clump sways a little out of step.
            const uint32_t offset = static_cast<uint32_t>(next(static_cast<int>(PlantFrameCount)));
            for (uint32_t i = 0; i < PlantFrameCount; ++i) {
                // The copy leaves the shared frames untouched for the next frond. Wrapping the
                // index keeps the loop closed: with an offset of 13, steps 0 to 3 show frames 13,
                // 14, 15 and 0.
                Mesh shaped = frond[(i + offset) % PlantFrameCount];
                for (MeshVertex& vertex : shaped.vertices)
                    vertex.position.z *= lean;
                // Plants start 50 units of depth apart and fronds 1 apart, so a clump's fronds are
                // layered without reaching the next clump's starting depth. Plant 6 starts at
                // -100, still behind the rays at 0.
                frames[i].Append(StandUp(shaped, x, rootY - 4.0f, -400.0f + 50.0f * p + f));
            }
        }
        const std::string texture = TextureName(folder + "frond_" + std::to_string(kind.texture) + ".jpg");
        out.Model(folder + "plant_" + std::to_string(p) + ".mlf",
                  {{frames, ModelPackageWriter::Textured(texture, TextureName("common/frond_alpha.jpg"), false)}},
                  3.0f);
    }
}

// ---- light rays -----------------------------------------------------------

// Shafts of light falling from the surface, slanting, and slowly swinging and
// breathing in a loop of frames.
std::vector<Mesh> RayFrames(uint32_t count, uint32_t seed)
{
    // The random values of a shaft are drawn once, before the frames are built, so the sine terms
    // are all that changes between frames.
    struct Shaft {
        float top, width, lean, phase, swing;
    };
    std::vector<Shaft> shafts;
    uint32_t state = seed * 2654435761u + 1u;
    auto next = [&state](int span) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(span));
    };
    // Tops are spaced evenly, then shifted by -30 to 29; the first of five lies at 134 before its
    // shift. Lean is always negative, so feet lie left of tops. Braces evaluate left to right,
    // which fixes the order of the draws.
    for (uint32_t i = 0; i < count; ++i)
        shafts.push_back({60.0f + 740.0f * (i + 0.5f) / count + next(60) - 30, 30.0f + next(40), -150.0f - next(80),
                          next(628) / 100.0f, 12.0f + next(18)});
    std::vector<Mesh> frames;
    for (uint32_t f = 0; f < RayFrameCount; ++f) {
        Mesh frame;
        // Frame 24 would repeat frame 0, so it isn't made. Sway completes one cycle over the loop
        // and breathe two; whole cycles let the last frame lead back into the first.
        const float phase = 2.0f * Pi * f / RayFrameCount;
        for (const Shaft& shaft : shafts) {
            const float sway = shaft.swing * std::sin(phase + shaft.phase);
            const float breathe = 1.0f + 0.25f * std::sin(phase * 2.0f + shaft.phase);
            const float topWidth = shaft.width * breathe, bottomWidth = shaft.width * 2.6f * breathe;
            const float bottomX = shaft.top + shaft.lean + sway;
            // Two rows: the foot (v = 0) on the sand, the top (v = 1) above the surface.
            const Vector3 corners[4] = {{bottomX - bottomWidth / 2, 90.0f, 0.0f},
                                        {bottomX + bottomWidth / 2, 90.0f, 0.0f},
                                        {shaft.top + topWidth / 2, 640.0f, 0.0f},
                                        {shaft.top - topWidth / 2, 640.0f, 0.0f}};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Mesh quad;
            for (int c = 0; c < 4; ++c) {
                MeshVertex vertex;
                vertex.position = corners[c];
                vertex.normal = Vector3(0.0f, 0.0f, 1.0f);
                vertex.u = uv[c][0];
                vertex.v = uv[c][1];
                quad.vertices.push_back(vertex);
            }
            quad.indices = {0, 1, 2, 0, 2, 3};
            frame.Append(quad);
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Every plant model names this one frond_alpha.jpg for its opacity, whichever frond picture it
// uses. The two ray models differ in shaft count and seed.
void WriteCommon(const Out& out)
{
    out.Jpeg("common/frond_alpha.jpg", FrondOpacity(64));
    out.Jpeg("common/ray.jpg", AquariumRayPicture(64));
    out.Jpeg("common/ray_alpha.jpg", AquariumRayOpacity(64));
    // The rays add their light to what lies behind them.
    ShaderEntryRecord ray =
        ModelPackageWriter::Textured(TextureName("common/ray.jpg"), TextureName("common/ray_alpha.jpg"), false);
    ray.sourceBlend = 4;
    ray.destinationBlend = 1;
    out.Model("common/rays_0.mlf", {{RayFrames(5, 21), ray}}, 1.0f);
    out.Model("common/rays_1.mlf", {{RayFrames(4, 37), ray}}, 1.0f);
}

} // namespace

void WriteAquariumData(const fs::path& installRoot)
{
    const Out out{installRoot / "data"};
    // The jobs hold out by reference, so none may outlive this function. t is copied, because the
    // loop variable has moved on by the time a job runs.
    std::vector<std::function<void()>> jobs = {[&] { WriteCommon(out); }};
    for (int t = 0; t < 4; ++t)
        jobs.push_back([&out, t] {
            WriteTankPictures(out, Tanks[t], t);
            WriteTankModels(out, Tanks[t], t);
        });
    // Declared after out, so it is destroyed first. A future from std::async waits for its task
    // when destroyed, which covers an exception thrown while jobs are still being started.
    std::vector<std::future<void>> running;
    for (auto& job : jobs)
        running.push_back(std::async(std::launch::async, job));
    // Every job finishes before the first failure is passed on.
    std::exception_ptr failure;
    // Futures are read in job order, so if several jobs fail, the common files' failure is passed
    // on before a tank's, and a lower tank's before a higher one's, whichever happened first.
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

// tank indexes the table directly and must be 0 to 3. The reference points into that table, so
// callers don't own or free it.
const AquariumLook& AquariumTankLook(int tank)
{
    return Tanks[tank].look;
}

} // namespace ContentKit
