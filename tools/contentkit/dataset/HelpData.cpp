/*
 * Builds small block models and 32 by 32 face pictures in code and saves them below data\models
 * and data\textures. Two fixed tables drive it: one pairs a model name with a mesh function and a
 * texture name, the other pairs a picture name with a base colour. WriteHelpData walks the models
 * first, then the pictures, leaving out those that the application's area writes. The name lists
 * handed to other code come from the same tables, so they follow when an entry is added.
 */
#include "tools/contentkit/dataset/HelpData.h"
#include "tools/contentkit/dataset/AppData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>

namespace ContentKit {

using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold. Separators stay as they are, so two names match only if both use backslashes.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A model or picture of the help window: its engine name (backslashes,
// below data\models or data\textures) and how to make it.
struct HelpModel {
    // HostPath turns the name into a file path; the name itself keeps its backslashes.
    std::string name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    Mesh (*make)();
    // Stored in the model as the picture to draw it with. The name should also stand in Faces,
    // otherwise nothing here paints it.
    std::string texture;
};

// Gives the plain bricks and the explosive one the same narrow 0.5 bevel; the other bevelled
// shapes call MakeBevelledBrick themselves with 1.0 to 2.2.
Mesh Block(float x, float y, float z)
{
    return MakeBevelledBrick(Vector3(x, y, z), 0.5f);
}

const std::vector<HelpModel>& Models()
{
    static const std::vector<HelpModel> models = {
        {"blocks\\high-poly\\simple\\simple_1x1x05.mlf", [] { return Block(10.0f, 5.0f, 2.0f); },
         "blocks\\simple\\pack1\\simple_1x1x05_blue.jpg"},
        {"blocks\\high-poly\\simple\\simple_1x1xcap.mlf",
         [] {
             Mesh cap = MakeCylinder(3.0f, 2.0f, 16);
             return cap;
         },
         "blocks\\simple\\pack3\\simple_1x1x05_red.jpg"},
        {"blocks\\high-poly\\simple\\simple_2x1x1.mlf", [] { return Block(14.0f, 5.0f, 4.0f); },
         "blocks\\simple\\pack3\\simple_2x1x1_green.jpg"},
        {"blocks\\high-poly\\simple\\simple_1x1x2.mlf", [] { return Block(7.0f, 5.0f, 8.0f); },
         "blocks\\simple\\pack0\\simple_1x1x2_blue.jpg"},
        {"blocks\\high-poly\\chamfer\\chamfer_1x1x1_half.mlf",
         [] { return MakeBevelledBrick(Vector3(8.0f, 5.0f, 4.0f), 1.8f); },
         "blocks\\chamfer\\pack1\\chamfer_1x1x1_half_red.jpg"},
        {"blocks\\high-poly\\chamfer\\chamfer_1x1x1_quarter.mlf",
         [] { return MakeBevelledBrick(Vector3(6.0f, 5.0f, 4.0f), 2.2f); },
         "blocks\\chamfer\\pack2\\chamfer_1x1x1_quarter_green.jpg"},
        {"blocks\\high-poly\\simple\\explosive_1.mlf",
         [] {
             // The fuse is shifted before it is joined, so the shift moves the fuse alone and
             // leaves the block in place.
             Mesh block = Block(10.0f, 5.0f, 4.0f);
             Mesh fuse = MakeCapsule(0.6f, 3.0f, 8, 4);
             fuse.Translate(Vector3(0.0f, 0.0f, 3.5f));
             block.Append(fuse);
             return block;
         },
         "blocks\\simple\\explosive_1_1_1.jpg"},
        {"blocks\\common\\advanced\\ball_keeper.mlf",
         [] {
             Mesh keeper = MakeTorus(3.5f, 1.2f, 10, 16);
             keeper.Translate(Vector3(0.0f, 0.0f, 1.2f));
             return keeper;
         },
         "blocks\\advanced\\ball_keeper.jpg"},
        {"blocks\\common\\advanced\\teleport_in.mlf",
         [] {
             Mesh ring = MakeTorus(3.5f, 0.8f, 8, 20);
             Mesh disc = MakeCylinder(2.8f, 0.6f, 20);
             ring.Append(disc);
             return ring;
         },
         "blocks\\advanced\\teleport_red.jpg"},
        {"blocks\\common\\advanced\\mine_holder.mlf", [] { return MakeBevelledBrick(Vector3(7.0f, 7.0f, 3.0f), 1.0f); },
         "blocks\\advanced\\mine_holder.jpg"},
        {"blocks\\common\\advanced\\rail_block.mlf",
         [] {
             Mesh block = MakeBevelledBrick(Vector3(8.0f, 5.0f, 4.0f), 1.2f);
             Mesh rail = MakeCapsule(0.7f, 7.0f, 8, 4);
             rail.Translate(Vector3(0.0f, 0.0f, 2.5f));
             block.Append(rail);
             return block;
         },
         "blocks\\advanced\\rail_block.jpg"},
        {"blocks\\common\\advanced\\rocket_block.mlf",
         [] {
             Mesh block = MakeBevelledBrick(Vector3(8.0f, 5.0f, 4.0f), 1.2f);
             Mesh fin = MakeCapsule(1.2f, 6.0f, 10, 6);
             fin.Translate(Vector3(0.0f, 0.0f, 3.0f));
             block.Append(fin);
             return block;
         },
         "blocks\\advanced\\rocket_block.jpg"},
    };
    return models;
}

struct Look {
    std::string name;
    Rgba colour;
};

// The block faces: each a colour with a light rim and a darker one.
const std::vector<Look>& Faces()
{
    // A face's position in this list decides its noise seed, so inserting or reordering entries
    // changes the grain of the faces that follow.
    static const std::vector<Look> faces = {
        {"blocks\\simple\\pack0\\simple_1x1x1_red.jpg", {220, 70, 60, 255}},
        {"blocks\\simple\\pack1\\simple_1x1x05_blue.jpg", {60, 120, 230, 255}},
        {"blocks\\simple\\pack3\\simple_1x1x05_red.jpg", {230, 90, 80, 255}},
        {"blocks\\simple\\pack3\\simple_2x1x1_green.jpg", {70, 190, 90, 255}},
        {"blocks\\simple\\pack0\\simple_1x1x2_blue.jpg", {80, 140, 240, 255}},
        {"blocks\\chamfer\\pack1\\chamfer_1x1x1_half_red.jpg", {210, 80, 90, 255}},
        {"blocks\\chamfer\\pack2\\chamfer_1x1x1_quarter_green.jpg", {90, 200, 120, 255}},
        {"blocks\\simple\\hard_1x1x1_1_0.jpg", {120, 140, 170, 255}},
        {"blocks\\simple\\unbreakable_1x1x1_1.jpg", {80, 80, 90, 255}},
        {"blocks\\simple\\explosive_1_1_1.jpg", {240, 90, 30, 255}},
        {"blocks\\advanced\\ball_keeper.jpg", {120, 200, 220, 255}},
        {"blocks\\advanced\\teleport_red.jpg", {230, 80, 70, 255}},
        {"blocks\\advanced\\teleport_blue.jpg", {70, 130, 240, 255}},
        {"blocks\\advanced\\mine_holder.jpg", {110, 110, 100, 255}},
        {"blocks\\advanced\\rail_block.jpg", {90, 160, 240, 255}},
        {"blocks\\advanced\\rocket_block.jpg", {200, 60, 50, 255}},
    };
    return faces;
}

// Paints a face from noise, rim light and base colour; the same colour and seed are meant to give
// the same picture.
Picture Face(Rgba colour, uint32_t seed)
{
    Picture picture = ValueNoise(32, 32, 3, 8, 2, seed, Rgba{0, 0, 0, 255}, Rgba{40, 40, 40, 255});
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            // Distance to the nearest border: 0 on the outermost pixels, up to 15 in the middle.
            const uint32_t edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            // The rim is two pixels wide. It is dark only where x is 16 or more and y is 16 or
            // less: (31, 0) gets 0.6, while (0, 0) and (31, 31) get 1.3.
            const float light = edge < 2 ? (y > 16 || x < 16 ? 1.3f : 0.6f) : 1.0f;
            // Both noise colours are greys, so red alone carries the grain. Taking off 20, the
            // middle of 0 to 40, lets it darken as well as lighten.
            const int grain = picture.Get(x, y).r - 20;
            auto channel = [&](uint8_t value) {
                // Clamped before the cast, because a float outside 0 to 255 has no defined uint8_t
                // value: 240 on the light rim gives 312 and is stored as 255.
                return static_cast<uint8_t>(std::clamp(value * light + static_cast<float>(grain), 0.0f, 255.0f));
            };
            // Overwrites the noise in place, which works because each pixel reads only its own
            // grain.
            picture.Set(x, y, {channel(colour.r), channel(colour.g), channel(colour.b), 255});
        }
    return picture;
}

// On Linux a backslash is an ordinary character, so without the swap "blocks\simple\a.jpg" would
// become one oddly named file instead of a file in nested folders.
fs::path HostPath(const fs::path& folder, std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return folder / name;
}

// Turns a writer's false result into an exception, which ends WriteHelpData at the first failure;
// files saved before it stay on disk.
void Check(bool written, const fs::path& path)
{
    if (!written)
        throw std::runtime_error("could not write " + path.string());
}

} // namespace

const std::vector<std::string>& HelpModelNames()
{
    // Filled on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const HelpModel& model : Models())
            all.push_back(model.name);
        return all;
    }();
    return names;
}

// Lists every face, including those WriteHelpData leaves to the application's area.
const std::vector<std::string>& HelpPictureNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Look& face : Faces())
            all.push_back(face.name);
        return all;
    }();
    return names;
}

void WriteHelpData(const fs::path& installRoot)
{
    const fs::path models = installRoot / "data" / "models";
    const fs::path textures = installRoot / "data" / "textures";
    for (const HelpModel& model : Models()) {
        const fs::path path = HostPath(models, model.name);
        fs::create_directories(path.parent_path());
        Check(ModelPackageWriter::Write(path.string(), {{{model.make()}, ModelPackageWriter::Textured(model.texture)}}),
              path);
    }
    auto jpeg = [&](const std::string& name, const Picture& picture) {
        const fs::path path = HostPath(textures, name);
        fs::create_directories(path.parent_path());
        Check(SaveJpeg(path.string(), picture, 90), path);
    };
    // The brick pictures the graphics-quality measurement draws are written
    // by the application's area: writing them here too would race with it.
    std::set<std::string> bricks;
    // Lowered on both sides because WriteDataSet compares names ignoring case and throws when two
    // areas write the same file.
    for (const std::string& name : DetectorTextureNames())
        bricks.insert(Lower(name));
    uint32_t seed = 0x4E1Fu;
    for (const Look& face : Faces()) {
        // Painted before the skip test so that the seed advances for skipped faces too; a change
        // in the skipped names then leaves the other pictures' grain alone.
        const Picture picture = Face(face.colour, seed++);
        if (!bricks.count(Lower(face.name)))
            jpeg(face.name, picture);
    }
}

} // namespace ContentKit
