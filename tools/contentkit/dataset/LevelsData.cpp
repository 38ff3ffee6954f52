/*
 * Builds the playable level part of the data set below installRoot\data: block types with their
 * models, pictures and particle bursts, the fields, the stage lists, the compiled level maps and
 * the tables the levels share. LevelBlockTypes is the central table, and the texture pass, the
 * compiler and the checker look its entries up by name. Writing the models also records their
 * boxes, which WriteLevelsData hands to the level checker, so the models must come before the
 * checks. Level sources are found by number, listed per stage, then compiled and checked one at a
 * time. One compiler serves all levels and its tables are written last, and a failed write or a
 * failed level ends the run with an exception.
 */
#include "tools/contentkit/dataset/LevelsData.h"

#include "game/playfield/Physics.h"
#include "tools/contentkit/dataset/BallsData.h"
#include "tools/contentkit/dataset/BatData.h"

#include "tools/contentkit/levels/LevelChecker.h"
#include "tools/contentkit/levels/LevelCompiler.h"
#include "tools/contentkit/levels/LevelSource.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/pictures/SceneryPictures.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/LevelListWriter.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"
#include "tools/contentkit/writers/ParticleWriter.h"
#include "tools/contentkit/writers/ShaderLibraryWriter.h"

#include "engine/render/ParticleFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace ContentKit {

using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

// The texture pass tells packs 0 and 1 apart and gives any higher pack the pale tone, so a fourth
// pack would need a tone of its own there to look different from the third.
constexpr int TexturePacks = 3;
// Both limits are inclusive: 9 stages and 18 levels in a stage still pass, one more of either
// throws in WriteLevelLists.
constexpr size_t MaxStages = 9, MaxLevelsPerStage = 18;

// The texture is a bare file name. WriteBlockTextures puts the folder in front of it, and
// WriteLevelsData gives the same bare name to the compiler as the type's default texture.
struct BrickLook {
    const char* texture; // file name in each pack
    Rgba colour;
};

// Clear colours per kind: bright plain bricks, grey-blue hard ones, dark
// stone for unbreakable, orange-red for explosive, gold for bonus boxes.
const std::map<std::string, BrickLook>& BrickLooks()
{
    // The keys must equal the type names of MakeTypes, because the texture pass looks the frame
    // count and the bonus flag up by them. A type with several frames must have a name ending in
    // one digit and ".jpg", since the last five characters are cut off to number its frames.
    static const std::map<std::string, BrickLook> looks = {
        {"brick_blue", {"blue.jpg", {60, 120, 230, 255}}},
        {"brick_green", {"green.jpg", {70, 190, 90, 255}}},
        {"brick_red", {"red.jpg", {220, 70, 60, 255}}},
        {"brick_yellow", {"yellow.jpg", {235, 205, 70, 255}}},
        {"brick_long", {"coral.jpg", {240, 130, 110, 255}}},
        {"hard2", {"hard2_0.jpg", {120, 140, 170, 255}}},
        {"hard3", {"hard3_0.jpg", {95, 110, 150, 255}}},
        {"stone", {"stone.jpg", {80, 80, 90, 255}}},
        {"explosive", {"explosive.jpg", {240, 90, 30, 255}}},
        {"bonusbox", {"bonus.jpg", {250, 200, 40, 255}}},
        {"brick_bonus_blue", {"blue_bonus.jpg", {60, 120, 230, 255}}},
        {"brick_bonus_green", {"green_bonus.jpg", {70, 190, 90, 255}}},
        {"brick_bonus_red", {"red_bonus.jpg", {220, 70, 60, 255}}},
        {"brick_bonus_yellow", {"yellow_bonus.jpg", {235, 205, 70, 255}}},
    };
    return looks;
}

// Other kinds: their texture file below blocks\<folder>\ and its colour.
const std::map<std::string, BrickLook>& OtherLooks()
{
    // Each key must name a type of MakeTypes, as the texture pass reads the found type's folder
    // directly. The chest colours are not drawn here, but their file names still serve as the
    // compiler's default textures.
    static const std::map<std::string, BrickLook> looks = {
        {"keeper_simple", {"keeper.jpg", {120, 200, 220, 255}}},
        {"keeper_super", {"keeper_super.jpg", {230, 120, 220, 255}}},
        {"teleport_in", {"teleport_in.jpg", {90, 230, 200, 255}}},
        {"teleport_out", {"teleport_out.jpg", {200, 120, 240, 255}}},
        {"rocketblock", {"rocket.jpg", {200, 60, 50, 255}}},
        {"railblock", {"rail.jpg", {90, 160, 240, 255}}},
        {"mineblock", {"mine.jpg", {70, 70, 60, 255}}},
        {"chest_small", {"chest_2_silver.jpg", {150, 100, 50, 255}}},
        {"chest_medium", {"chest_1_gold.jpg", {150, 100, 50, 255}}},
        {"chest_large", {"chest_0_gems.jpg", {190, 150, 60, 255}}},
    };
    return looks;
}

// Scales the three colour channels and cuts off the fraction. The clamp matters for factors above
// 1: a channel of 240 at 1.4 gives 336 and is held at 255 instead of wrapping round. The result is
// opaque whatever alpha came in.
Rgba Shade(Rgba colour, float factor)
{
    const auto channel = [factor](uint8_t value) {
        return static_cast<uint8_t>(std::clamp(value * factor, 0.0f, 255.0f));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b), 255};
}

// The colour a part of the way to white.
Rgba Pale(Rgba colour, float amount)
{
    // For an amount from 0 to 1 the result lies between the channel and 255, so no clamp is
    // needed. A channel of 60 at 0.4 becomes 60 + 195 * 0.4 = 138.
    const auto channel = [amount](uint8_t value) {
        return static_cast<uint8_t>(std::lround(value + (255.0f - value) * amount));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b), 255};
}

// One face of a brick: its colour lit from above, a lighter rim and a
// darker one, and (with cracks above 0) crack lines growing with each hit.
Picture BrickFace(Rgba colour, uint32_t width, uint32_t height, int cracks)
{
    // Row 0 is the lower edge of the face and the last row the upper one. The height must be at
    // least 2, because the brightness below divides by height - 1.
    Picture picture(width, height, 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const float v = static_cast<float>(y) / static_cast<float>(height - 1);
            // Brightness climbs from 0.8 at the bottom to 1.15 at the top. With the rim terms the
            // top edge reaches 1.4 and the bottom edge drops to 0.5.
            float factor = 0.8f + 0.35f * v;
            // The left and upper rims are two pixels wide. Where this rim meets the dark one, at
            // the top right and bottom left corners, both terms apply and leave a net -0.05.
            if (x < 2 || y >= height - 2)
                factor += 0.25f;
            if (x >= width - 2 || y < 2)
                factor -= 0.3f;
            picture.Set(x, y, Shade(colour, factor));
        }
    // With 0 cracks the loop does nothing, so the undamaged picture comes from the same code. On a
    // face 32 wide the lines start at columns 8, 14 and 20.
    for (int crack = 0; crack < cracks; ++crack) {
        // Zig-zag lines from the top edge, one more per hit taken.
        uint32_t x = width / 4 + static_cast<uint32_t>(crack) * width / 5;
        // The line runs down to just above a quarter of the height and steps one column right on
        // every third row. On a 32 by 16 face the first crack goes from column 8 in row 15 to
        // column 12 in row 5. The column is held inside the picture when it is drawn, so a narrow
        // face cannot be overrun.
        for (uint32_t y = height - 1; y > height / 4; --y) {
            picture.Set(std::min(x, width - 1), y, Shade(colour, 0.35f));
            x = (y % 3 == 0) ? x + 1 : x;
        }
    }
    return picture;
}

// The face of a coloured brick that holds a bonus: the brick's own face
// with a glowing gold ring and a bright pearl in its middle, so that a
// player tells it from its plain neighbours at a glance.
Picture BonusBrickFace(Rgba colour, uint32_t width, uint32_t height)
{
    // The ring and pearl are blended over a finished face without cracks, so the brick's shading
    // and rims still show around them.
    Picture picture = BrickFace(colour, width, height, 0);
    // The centre lies between pixels for even sizes, 31.5 and 15.5 on a 64 by 32 face, which keeps
    // the ring symmetrical.
    const float cx = (static_cast<float>(width) - 1.0f) * 0.5f, cy = (static_cast<float>(height) - 1.0f) * 0.5f;
    // On a face 32 high the ring's radius is 11.52. Since dx is halved below, it reaches about 23
    // pixels to each side, and its glow ends 14.52 from the middle, inside the 15.5 there is up
    // and down.
    const float ring = static_cast<float>(height) * 0.36f;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Distance in the face's height units, the ring drawn as an
            // ellipse twice as wide as high so that it shows round on the
            // brick's long face.
            const float dx = (static_cast<float>(x) - cx) * 0.5f, dy = static_cast<float>(y) - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Read before the pixel is set, so each blend starts from the brick's own colour.
            const Rgba base = picture.Get(x, y);
            const auto mix = [&base](Rgba to, float amount) {
                const auto channel = [amount](uint8_t a, uint8_t b) {
                    // The difference b - a is worked out as int and may be negative, so darkening
                    // a channel towards its target works as well as lightening it.
                    return static_cast<uint8_t>(std::clamp(a + (b - a) * amount, 0.0f, 255.0f));
                };
                return Rgba{channel(base.r, to.r), channel(base.g, to.g), channel(base.b, to.b), 255};
            };
            // Three zones by distance: the pearl fades from nearly full strength in the middle to
            // one half at its edge (5.18 on a face 32 high). The ring's core is 1.3 to either side
            // at nine tenths. The halo then falls from 0.45 to nothing at 3.0, so it ends without
            // a visible step.
            if (d < ring * 0.45f)
                picture.Set(x, y, mix({255, 252, 235, 255}, 1.0f - d / (ring * 0.9f)));
            else if (std::fabs(d - ring) < 1.3f)
                picture.Set(x, y, mix({255, 215, 90, 255}, 0.9f));
            else if (std::fabs(d - ring) < 3.0f)
                picture.Set(x, y, mix({255, 225, 130, 255}, 0.45f * (1.0f - (std::fabs(d - ring) - 1.3f) / 1.7f)));
        }
    return picture;
}

// Gives a brick one picture per hit point, but at least one: the stone has 0 hit points and still
// needs a face. The pictures and fragments are set for an ordinary brick, and MakeTypes changes
// the exceptions afterwards.
BlockTypeData Brick(const std::string& name, const std::string& model, int hitPoints)
{
    BlockTypeData type;
    type.kind = 0;
    type.name = name;
    type.modelFolder = "bricks";
    type.textureFolder = "bricks";
    type.packTextures = true;
    type.model = model;
    type.textureFrames = std::max(1, hitPoints);
    type.shadowTexture = "shadow";
    type.shadowOpacity = "shadow_alpha";
    type.fragments = true;
    type.fragmentCount = 6;
    type.hitPoints = hitPoints;
    return type;
}

// Uses one folder name for both the model and the pictures. Pack textures, fragments and hit
// points are not touched, so they keep the defaults of BlockTypeData.
BlockTypeData Other(int kind, const std::string& name, const std::string& folder, const std::string& model)
{
    BlockTypeData type;
    type.kind = kind;
    type.name = name;
    type.modelFolder = folder;
    type.textureFolder = folder;
    type.model = model;
    type.shadowTexture = "shadow";
    type.shadowOpacity = "shadow_alpha";
    return type;
}

// Fills the list behind LevelBlockTypes. A new type also needs an entry in one of the look tables
// to get a picture and a default texture, and a model written under the name given here if the
// checker is to measure it.
std::vector<BlockTypeData> MakeTypes()
{
    std::vector<BlockTypeData> types;
    for (const char* name : {"brick_blue", "brick_green", "brick_red", "brick_yellow"})
        types.push_back(Brick(name, "brick.mlf", 1));
    // The coloured bricks again, each holding the bonus its level gives it.
    // A block takes the first type, in name order, whose name lies inside
    // its own, so no other type's name may lie inside these ("brick_blue"
    // would inside "brick_blue_bonus").
    for (const char* name : {"brick_bonus_blue", "brick_bonus_green", "brick_bonus_red", "brick_bonus_yellow"}) {
        BlockTypeData bonusBrick = Brick(name, "brick.mlf", 1);
        // Besides going into the type's description, this flag makes the texture pass draw the
        // ring and pearl face. The bonus box below sets it too but is left out there by name.
        bonusBrick.bonusRequired = true;
        types.push_back(bonusBrick);
    }
    types.push_back(Brick("brick_long", "brick_long.mlf", 1));
    types.push_back(Brick("hard2", "brick.mlf", 2));
    types.push_back(Brick("hard3", "brick.mlf", 3));
    // Brick switches fragments on for every brick, so they are taken back here for the one that
    // has no hit points.
    BlockTypeData stone = Brick("stone", "stone.mlf", 0);
    stone.fragments = false;
    stone.fragmentCount = 0;
    types.push_back(stone);
    BlockTypeData explosive = Brick("explosive", "brick.mlf", 1);
    explosive.explosive = true;
    // The name must match a file written by WriteBlockBursts, as must the keeper's below.
    explosive.particleSystems = {"explosive_brick_burst.psf"};
    types.push_back(explosive);
    BlockTypeData bonus = Brick("bonusbox", "cube.mlf", 1);
    bonus.bonusRequired = true;
    types.push_back(bonus);

    // The list holds copies, so the same object is renamed and pushed again. The super keeper
    // therefore shares the simple one's model and burst and differs only in name and value. The
    // teleport pair is made the same way.
    BlockTypeData keeper = Other(1, "keeper_simple", "ball_keepers", "keeper.mlf");
    keeper.particleSystems = {"ball_keeper_burst.psf"};
    types.push_back(keeper);
    keeper.name = "keeper_super";
    keeper.value = 1;
    types.push_back(keeper);
    BlockTypeData teleport = Other(2, "teleport_in", "teleports", "teleport.mlf");
    types.push_back(teleport);
    teleport.name = "teleport_out";
    teleport.value = 1;
    types.push_back(teleport);
    types.push_back(Other(3, "rocketblock", "rocket_blocks", "rocketblock.mlf"));
    types.push_back(Other(4, "railblock", "rail_blocks", "railblock.mlf"));
    BlockTypeData mine = Other(5, "mineblock", "mine_blocks", "mineblock.mlf");
    // The mine is a model of its own beside the block, written by WriteBlockModels. The checker's
    // box for this type comes from mineblock.mlf alone, without the mine above it.
    mine.extraModel = {"mine.mlf", "mine.jpg", "none"};
    types.push_back(mine);
    // The chests' models, pictures and glows come with the bat's data set.
    const struct {
        // The model numbers run against the sizes: the small chest is chest_2, the large one
        // chest_0. WriteLevelsData reads that single digit back out of the model name to ask for
        // the chest's size, so the "chest_" and digit pattern must stay.
        const char* name;
        std::array<int32_t, 4> values;
        const char* model;
        const char* treasure;
    } chests[] = {{"chest_small", {2, 1, 0, 0}, "chest_2", "silver"},
                  {"chest_medium", {2, 3, 1, 0}, "chest_1", "gold"},
                  {"chest_large", {2, 6, 3, 1}, "chest_0", "gems"}};
    for (const auto& chest : chests) {
        BlockTypeData type = Other(6, chest.name, "chests", std::string(chest.model) + ".mlf");
        type.chestValues = chest.values;
        type.extraModel = {std::string(chest.model) + "_glow.mlf", std::string("rays_") + chest.treasure + ".jpg",
                           std::string("rays_") + chest.treasure + "_alpha.jpg"};
        types.push_back(type);
    }
    return types;
}

FieldWallData Wall(Vector3 min, Vector3 max)
{
    return {min, max, VantorEngine::Matrix4::Translation(Vector3())};
}

// The walls: left and right along the field, the far wall across its end.
std::vector<FieldWallData> Walls(float halfWidth)
{
    // The inner faces stand exactly at halfWidth and the walls are 8 thick. For 80 the sides span
    // 80 to 88, and the far wall runs from -88 to 88 so that it closes both corners. There is no
    // wall at the near end, y = -95.
    return {Wall({-halfWidth - 8.0f, -95.0f, 0.0f}, {-halfWidth, 100.0f, 10.0f}),
            Wall({halfWidth, -95.0f, 0.0f}, {halfWidth + 8.0f, 100.0f, 10.0f}),
            Wall({-halfWidth - 8.0f, 100.0f, 0.0f}, {halfWidth + 8.0f, 108.0f, 10.0f})};
}

// Passed by const reference to all the writing steps. The box map sits behind a shared pointer so
// that Model can fill it on a const Out, and copies of an Out would share the same map.
struct Out {
    fs::path data;
    // The box of every block model written, by its path below
    // models\blocks\common, for the level checker.
    std::shared_ptr<std::map<std::string, BlockShape>> shapes = std::make_shared<std::map<std::string, BlockShape>>();

    // Turns a writer's false into an exception, so no step carries on after a file that failed.
    // The path only serves the message.
    void Check(bool written, const fs::path& path) const
    {
        if (!written)
            throw std::runtime_error("could not write " + path.string());
    }
    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        Check(SaveJpeg((data / "textures" / relative).string(), picture, 90), data / relative);
    }
    // Writes the mesh and records its box under the same relative path. Lookups later use
    // modelFolder + "/" + model, so the path here must be spelled exactly like that, with a
    // forward slash.
    void Model(const std::string& relative, const Mesh& mesh, const std::string& texture) const
    {
        const fs::path path = data / "models/blocks/common" / relative;
        Check(ModelPackageWriter::Write(path.string(), {{{mesh}, ModelPackageWriter::Textured(texture)}}), path);
        BlockShape shape;
        // The box starts inside out so that the first vertex replaces both corners. A mesh without
        // vertices would leave it that way, so every mesh needs at least one.
        shape.min = Vector3(1e30f, 1e30f, 1e30f);
        shape.max = Vector3(-1e30f, -1e30f, -1e30f);
        for (const MeshVertex& vertex : mesh.vertices) {
            const Vector3& p = vertex.position;
            shape.min = Vector3(std::min(shape.min.x, p.x), std::min(shape.min.y, p.y), std::min(shape.min.z, p.z));
            shape.max = Vector3(std::max(shape.max.x, p.x), std::max(shape.max.y, p.y), std::max(shape.max.z, p.z));
        }
        // Three indices make a triangle. WriteLevelsData takes this count over only for a model
        // that serves as another block's inner model.
        shape.triangles = static_cast<int32_t>(mesh.indices.size() / 3);
        (*shapes)[relative] = shape;
    }
};

// Must run before the checker's world is put together, since the boxes recorded here are its
// measurements. The bricks name their pack 0 picture as the model's texture.
void WriteBlockModels(const Out& out)
{
    // Bricks fill the levels' grid of 11 by 8.75 units, leaving a seam
    // between neighbours: 10.4 wide, 7.6 deep and 6 high (a stacked brick
    // stands 6 units up), with bevels that catch the light; the long brick
    // is twice as wide.
    out.Model("bricks/brick.mlf", MakeBevelledBrick(Vector3(10.4f, 7.6f, 6.0f), 1.0f),
              "blocks\\bricks\\pack0\\blue.jpg");
    // Two grid cells span 22 units, so 20.8 leaves a seam of 1.2 between long bricks laid end to
    // end.
    out.Model("bricks/brick_long.mlf", MakeBevelledBrick(Vector3(20.8f, 7.6f, 6.0f), 1.0f),
              "blocks\\bricks\\pack0\\coral.jpg");
    out.Model("bricks/cube.mlf", MakeBevelledBrick(Vector3(6.5f, 6.5f, 6.5f), 1.0f),
              "blocks\\bricks\\pack0\\bonus.jpg");
    out.Model("bricks/stone.mlf", MakeBevelledBrick(Vector3(10.4f, 7.6f, 6.0f), 0.4f),
              "blocks\\bricks\\pack0\\stone.jpg");
    Mesh keeper = MakeTorus(3.5f, 1.2f, 10, 16);
    // Moved before it is written, so the recorded box includes the lift. The same order holds for
    // the teleport, the fin and the mine below.
    keeper.Translate(Vector3(0.0f, 0.0f, 1.2f));
    out.Model("ball_keepers/keeper.mlf", keeper, "blocks\\ball_keepers\\keeper.jpg");
    Mesh teleport = MakeCylinder(4.0f, 1.5f, 20);
    teleport.Translate(Vector3(0.0f, 0.0f, 0.75f));
    out.Model("teleports/teleport.mlf", teleport, "blocks\\teleports\\teleport_in.jpg");
    Mesh rocket = MakeBevelledBrick(Vector3(8.0f, 7.0f, 6.0f), 1.2f);
    Mesh fin = MakeCapsule(1.2f, 6.0f, 10, 6);
    fin.Translate(Vector3(0.0f, 0.0f, 4.5f));
    // Joined into one mesh, so the rocket block's recorded box covers the brick and the capsule on
    // top of it.
    rocket.Append(fin);
    out.Model("rocket_blocks/rocketblock.mlf", rocket, "blocks\\rocket_blocks\\rocket.jpg");
    out.Model("rail_blocks/railblock.mlf", MakeBevelledBrick(Vector3(8.0f, 7.0f, 6.0f), 1.2f),
              "blocks\\rail_blocks\\rail.jpg");
    out.Model("mine_blocks/mineblock.mlf", MakeBevelledBrick(Vector3(7.0f, 8.0f, 4.5f), 1.0f),
              "blocks\\mine_blocks\\mine.jpg");
    Mesh mine = MakeSphere(2.5f, 12, 8);
    mine.Translate(Vector3(0.0f, 0.0f, 5.0f));
    out.Model("mine_blocks/mine.mlf", mine, "blocks\\mine_blocks\\mine.jpg");
    Mesh chest = MakeBevelledBrick(Vector3(9.0f, 6.0f, 5.0f), 0.6f);
    out.Model("chests/chest.mlf", chest, "blocks\\chests\\wood.jpg");
    Mesh glow = MakeSphere(6.0f, 12, 8);
    out.Model("chests/chest_glow.mlf", glow, "blocks\\chests\\glow.jpg");
}

// The particle systems a block plays where it is destroyed: a flash of
// sparks for an explosive brick, a puff of bubbles for a ball keeper.
void WriteBlockBursts(const Out& out)
{
    const struct {
        const char* file;
        float count, lifetime, speed, size;
        VantorEngine::Color colour;
    } bursts[] = {{"explosive_brick_burst.psf", 40.0f, 0.7f, 14.0f, 0.9f, {1.0f, 0.6f, 0.25f, 1.0f}},
                  {"ball_keeper_burst.psf", 24.0f, 1.2f, 8.0f, 0.7f, {0.75f, 0.9f, 1.0f, 1.0f}}};
    // Each burst becomes two files with the same stem: the particle file and a shader library
    // beside it ending in .srf.
    for (const auto& burst : bursts) {
        VantorEngine::ParticleFile content;
        content.particleCount = static_cast<uint32_t>(burst.count);
        VantorEngine::ParticleParameters& p = content.parameters;
        p.duration = 0.4f;
        p.smoothEmission = 0;
        for (int k = 0; k < VantorEngine::ParticleParameters::KeyCount; ++k) {
            // Key 5 stands at t = 1, the end of the burst.
            const float t = static_cast<float>(k) / 5.0f;
            // Only the first key emits, so the whole count comes out at the start as one burst and
            // not as a stream.
            p.emissionKeys[k] = k == 0 ? burst.count : 0.0f;
            p.lifetimeKeys[k] = burst.lifetime;
            p.lifetimeSpreadKeys[k] = burst.lifetime * 0.3f;
            p.directionKeys[k] = Vector3(0.0f, 0.0f, 1.0f);
            p.jitterKeys[k] = Vector3(1.0f, 1.0f, 0.6f);
            // The colour falls slowly at first and then faster: 0.97 of it is left at t = 0.4 has
            // no say beyond the square, and one fifth remains at t = 1. Alpha stays at 1
            // throughout.
            const float fade = 1.0f - 0.8f * t * t;
            p.colourKeys[k] =
                VantorEngine::Color(burst.colour.x * fade, burst.colour.y * fade, burst.colour.z * fade, 1.0f);
            // Particles grow while they slow down. For the explosive brick the size goes from 0.54
            // to 1.08 and the speed from 14 to 7.
            p.sizeKeys[k] = burst.size * (0.6f + 0.6f * t);
            p.speedKeys[k] = burst.speed * (1.0f - 0.5f * t);
            p.speedSpreadKeys[k] = burst.speed * 0.3f;
        }
        content.emitterShape = 1;
        // The spawn box is 8 by 4 and 3 high, which lies within the 10.4 by 7.6 by 6 of a brick.
        content.spawnMin = Vector3(-4.0f, -2.0f, 0.0f);
        content.spawnMax = Vector3(4.0f, 2.0f, 3.0f);
        const fs::path path = out.data / "particle systems" / burst.file;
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
}

// Goes through both look tables and finds each type by its exact name. Bricks get their pictures
// once per pack, the other kinds a single picture in their own folder.
void WriteBlockTextures(const Out& out)
{
    for (const auto& [name, look] : BrickLooks()) {
        const BlockTypeData* type = nullptr;
        for (const BlockTypeData& candidate : LevelBlockTypes())
            if (candidate.name == name)
                type = &candidate;
        for (int pack = 0; pack < TexturePacks; ++pack) {
            // The second pack is the same set in deeper, greener water tones;
            // the third paler, to stand out on the abyss's dark floor.
            const Rgba base{look.colour.r, look.colour.g, look.colour.b, 255};
            // For the blue brick's 60, 120, 230, pack 1 gets 51, 102, 195 and pack 2 gets 138,
            // 174, 240.
            const Rgba colour = pack == 0 ? look.colour : pack == 1 ? Shade(base, 0.85f) : Pale(base, 0.4f);
            // Hard bricks have one numbered picture per hit point ("hard2_0.jpg",
            // "hard2_1.jpg"), frame k showing k cracks.
            const int frames = std::max(1, type ? type->textureFrames : 1);
            const std::string folder = "blocks/bricks/pack" + std::to_string(pack) + "/";
            // These faces are 64 by 32, twice the plain size each way, to give the ring and pearl
            // enough pixels. The bonus box falls through to the plain face below.
            if (type && type->bonusRequired && type->name != "bonusbox") {
                out.Jpeg(folder + look.texture, BonusBrickFace(colour, 64, 32));
                continue;
            }
            if (frames == 1) {
                out.Jpeg(folder + look.texture, BrickFace(colour, 32, 16, 0));
                continue;
            }
            // Cuts the digit and ".jpg" off: "hard2_0.jpg" gives the stem "hard2_", and the loop
            // then writes hard2_0.jpg without cracks and hard2_1.jpg with one.
            const std::string stem = std::string(look.texture).substr(0, std::string(look.texture).size() - 5);
            for (int frame = 0; frame < frames; ++frame)
                out.Jpeg(folder + stem + std::to_string(frame) + ".jpg", BrickFace(colour, 32, 16, frame));
        }
    }
    for (const auto& [name, look] : OtherLooks()) {
        const BlockTypeData* type = nullptr;
        for (const BlockTypeData& candidate : LevelBlockTypes())
            if (candidate.name == name)
                type = &candidate;
        // Chest pictures come with the bat's data set, so drawing them here would write a plain
        // brick face under their names.
        if (type->kind == 6)
            continue;
        out.Jpeg("blocks/" + type->textureFolder + "/" + look.texture, BrickFace(look.colour, 32, 16, 0));
    }
    out.Jpeg("blocks/chests/glow.jpg", BrickFace({255, 230, 140, 255}, 32, 32, 0));
    out.Jpeg("blocks/chests/glow_alpha.jpg", ShadowOpacity(32));
    // Brick and Other give every type the shadow names "shadow" and "shadow_alpha", so each
    // texture folder needs its own pair. A type with a new folder needs that folder added to this
    // list.
    for (const char* folder :
         {"bricks", "ball_keepers", "teleports", "rocket_blocks", "rail_blocks", "mine_blocks", "chests"}) {
        out.Jpeg(std::string("blocks/") + folder + "/shadow.jpg", ShadowPicture(64));
        out.Jpeg(std::string("blocks/") + folder + "/shadow_alpha.jpg", ShadowOpacity(64));
    }
}

} // namespace

// Built on the first call and kept until the program ends, so the compiler can hold a pointer to
// the list while the levels are compiled.
const std::vector<BlockTypeData>& LevelBlockTypes()
{
    static const std::vector<BlockTypeData> types = MakeTypes();
    return types;
}

// The static list also keeps the walls in place: WriteLevelsData stores pointers to them by field
// name. A level source can only name a field listed here.
const std::vector<std::pair<std::string, std::vector<FieldWallData>>>& LevelFields()
{
    static const std::vector<std::pair<std::string, std::vector<FieldWallData>>> fields = {
        // The channel stage's field keeps its side walls as far out as the
        // basic field's: the bat's head reaches to 79 from the middle at its
        // line, so no narrower field encloses it. Its levels draw the channel.
        {"basic.fld", Walls(80.0f)}, {"narrow.fld", Walls(80.0f)}};
    return fields;
}

// Both numberings start at 0 and stop at the first gap: without stage3, a stage4 folder is never
// looked at, and the same goes for level files. A stage folder without level0.txt still yields an
// empty entry, which WriteLevelLists refuses.
std::vector<std::vector<fs::path>> LevelSourceFiles()
{
    std::vector<std::vector<fs::path>> stages;
    const fs::path root = fs::path(CONTENTKIT_DATASET_DIR) / "levels";
    for (int stage = 0;; ++stage) {
        const fs::path folder = root / ("stage" + std::to_string(stage));
        if (!fs::is_directory(folder))
            break;
        std::vector<fs::path> levels;
        for (int level = 0;; ++level) {
            const fs::path file = folder / ("level" + std::to_string(level) + ".txt");
            if (!fs::exists(file))
                break;
            levels.push_back(file);
        }
        stages.push_back(levels);
    }
    return stages;
}

// The level lists come from the same sources as the maps, so a stage's list
// always names the field, scenery and times its levels were written for. A
// stage gives each level its own environment when its levels differ there.
void WriteLevelLists(const Out& out, const std::vector<std::vector<fs::path>>& stages)
{
    // The level map has a row for each of at most nine stages, and a stage
    // holds at most eighteen levels.
    if (stages.size() > MaxStages)
        throw std::runtime_error("the data set has " + std::to_string(stages.size()) + " stages, at most " +
                                 std::to_string(MaxStages) + " are played");
    // All stages are counted before the first list is written, so a stage with too few or too many
    // levels leaves the existing lists untouched.
    for (size_t stage = 0; stage < stages.size(); ++stage)
        if (stages[stage].empty() || stages[stage].size() > MaxLevelsPerStage)
            throw std::runtime_error("stage" + std::to_string(stage) + " has " + std::to_string(stages[stage].size()) +
                                     " levels, not 1 to " + std::to_string(MaxLevelsPerStage));
    const fs::path levels = out.data / "levels";
    fs::create_directories(levels);
    out.Check(
        WriteFileAtomically((levels / "stages.ini").string(), WriteStageCount(static_cast<int32_t>(stages.size()))),
        levels / "stages.ini");
    for (size_t stage = 0; stage < stages.size(); ++stage) {
        LevelListStage list;
        float stageTime = 0.0f;
        for (const fs::path& file : stages[stage]) {
            const LevelSource source = LevelSourceReader::ReadFile(file.string());
            // The list is empty only for the stage's first level, which sets the field and
            // environment that the later ones are compared with. A different field is an error, a
            // different environment is allowed.
            if (list.levels.empty()) {
                list.fieldFile = source.field;
                list.environmentName = source.environment;
            } else if (source.field != list.fieldFile) {
                throw std::runtime_error(source.file + ": every level of a stage plays on the stage's field \"" +
                                         list.fieldFile + "\"");
            }
            // Once set the flag stays set, so one level that differs is enough, even if the
            // following ones match the first again.
            list.perLevelEnvironment = list.perLevelEnvironment || source.environment != list.environmentName;
            LevelListLevel level;
            level.environmentName = source.environment;
            level.plantsFile = source.plants;
            level.lightingFile = source.lighting;
            level.texturePack = source.texturePack;
            level.rocketThreshold = source.rocketThreshold;
            level.referenceTime = source.referenceTime;
            stageTime += source.referenceTime;
            list.levels.push_back(level);
        }
        // Adding a half rounds the sum to the nearest whole number: levels of 60.4 and 90.3 give
        // 150.7 and are stored as 151. Rounding once at the end keeps the levels' fractions from
        // being lost one by one.
        list.referenceTime = static_cast<int32_t>(stageTime + 0.5f);
        const fs::path file = levels / ("stage" + std::to_string(stage)) / "levels.ini";
        // The level maps go into the same stage folder later, which is one reason the lists are
        // written before them.
        fs::create_directories(file.parent_path());
        out.Check(WriteFileAtomically(file.string(), WriteStageLevels(list)), file);
    }
}

// The order matters: models before the checker's world, fields and world before the levels, the
// shared tables after the last level. The returned list holds the faults of levels that passed all
// the same. A level that does not pass throws, and files written up to then stay on disk.
std::vector<std::string> WriteLevelsData(const fs::path& installRoot)
{
    const Out out{installRoot / "data"};
    for (const BlockTypeData& type : LevelBlockTypes())
        out.Check(BlockDescriptionWriter::Write(out.data.string(), type), out.data / "blocks" / type.name);
    WriteBlockModels(out);
    WriteBlockTextures(out);
    WriteBlockBursts(out);
    std::map<std::string, const std::vector<FieldWallData>*> fields;
    for (const auto& [name, walls] : LevelFields()) {
        out.Check(FieldWriter::Write((out.data / "fields" / name).string(), walls), out.data / "fields" / name);
        // Points into the static list of LevelFields, so the pointer stays good for the whole run.
        fields[name] = &walls;
    }

    // The checker measures the blocks by their models' boxes; without an
    // inner model a block collides as its box, the largest ball as itself.
    LevelCheckWorld world;
    // Checking with the larger of the two balls covers the smaller one as well, since a gap that
    // lets the larger through also fits the smaller.
    world.ballRadius = std::max(SimpleBallRadius, SuperBallRadius);
    world.batHalfWidth = BatBodyHalfWidth();
    world.batHeadHalfLength = BatHeadHalfLength();
    for (const auto& [name, walls] : LevelFields()) {
        // An empty answer means the walls enclose the bat's reach. Every field is tested here,
        // before any level is read, so a field that is too narrow is reported by its own name and
        // not through a level.
        const std::string open = LevelChecker::BatReachFault(walls, world.batHalfWidth, world.batHeadHalfLength);
        if (!open.empty())
            throw std::runtime_error("fields/" + name + ": " + open);
    }
    for (const BlockTypeData& type : LevelBlockTypes()) {
        const auto found = out.shapes->find(type.modelFolder + "/" + type.model);
        // The chest types end here, because their models are not among those WriteBlockModels
        // recorded under these names. They get their boxes in the next loop.
        if (found == out.shapes->end())
            continue;
        BlockShape shape = found->second;
        const auto inner = out.shapes->find(type.modelFolder + "/" + type.innerModel);
        // Replaces the outer model's own triangle count. The block keeps the outer box but counts
        // the triangles of its inner model if one was written, otherwise what the physics reports
        // for no mesh at all.
        shape.triangles =
            inner != out.shapes->end() ? inner->second.triangles : Corvalid::Physics::CountTriangles(nullptr);
        world.shapes[type.name] = shape;
    }
    // The chests' models come with the bat's data set: they are measured by
    // their closed boxes.
    for (const BlockTypeData& type : LevelBlockTypes())
        if (type.modelFolder == "chests" && type.model.rfind("chest_", 0) == 0 && type.model.size() > 6) {
            // Character 6 follows "chest_", so "chest_2.mlf" gives 2. Only a single digit is read.
            const Vector3 size = ChestSize(type.model[6] - '0');
            BlockShape shape;
            // The box is centred on the block in x and y and stands on z = 0.
            shape.min = Vector3(-0.5f * size.x, -0.5f * size.y, 0.0f);
            shape.max = Vector3(0.5f * size.x, 0.5f * size.y, size.z);
            shape.triangles = Corvalid::Physics::CountTriangles(nullptr);
            world.shapes[type.name] = shape;
        }

    // A single compiler takes every level, because the tables it builds up are shared by all the
    // maps. One compiler per level would leave the maps without common tables.
    LevelCompiler compiler;
    compiler.types = &LevelBlockTypes();
    std::vector<std::string> faults;
    for (const auto& [name, look] : BrickLooks())
        compiler.defaultTextures[name] = look.texture;
    for (const auto& [name, look] : OtherLooks())
        compiler.defaultTextures[name] = look.texture;
    const auto stages = LevelSourceFiles();
    WriteLevelLists(out, stages);
    // The indices give the output names, so stage0/level0.txt becomes stage0/level0.map, matching
    // the entries in the lists.
    for (size_t stage = 0; stage < stages.size(); ++stage) {
        for (size_t level = 0; level < stages[stage].size(); ++level) {
            const LevelSource source = LevelSourceReader::ReadFile(stages[stage][level].string());
            const LevelMapData map = compiler.Add(source);
            const auto field = fields.find(source.field);
            if (field == fields.end())
                throw std::runtime_error(source.file + ": unknown field \"" + source.field + "\"");
            // The check runs on the compiled map and the tables as they stand after this level was
            // added, and before the map is written, so a level that fails leaves no new map
            // behind.
            const LevelCheckResult check =
                LevelChecker::Check(map, compiler.Tables(), LevelBlockTypes(), *field->second, world);
            if (!check.Passed())
                throw std::runtime_error(source.file + ": " + check.Faults().front());
            // A level can pass and still have faults to report. They are collected with the source
            // file's name in front and do not stop the run.
            for (const std::string& fault : check.Faults())
                faults.push_back(source.file + ": " + fault);
            const fs::path path =
                out.data / "levels" / ("stage" + std::to_string(stage)) / ("level" + std::to_string(level) + ".map");
            out.Check(LevelMapWriter::Write(path.string(), map), path);
        }
    }
    // Written once, after every level has added its share. One call makes both files, so a failure
    // names their common folder.
    out.Check(LevelTablesWriter::Write((out.data / "levels/floats.flt").string(),
                                       (out.data / "levels/animations.lan").string(), compiler.Tables()),
              out.data / "levels");
    return faults;
}

} // namespace ContentKit
