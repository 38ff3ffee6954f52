#pragma once
// One block type as its description file "data\blocks\<kind folder>\<name>.ini"
// gives it: white-space separated words, "//" comments. This record keeps
// the words as read (names lower-cased where the game compares them); the
// level geometry turns the names into paths, models and particle systems.
#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class FileManager;
class FileTextual;
} // namespace VantorEngine

namespace Corvalid {

enum BlockKind : int32_t {
    KindBrick = 0,
    KindBallKeeper = 1,
    KindTeleport = 2,
    KindRocketBlock = 3,
    KindRailBlock = 4,
    KindMineBlock = 5,
    KindChest = 6,
    KindCount = 7,
};

// The extra model of mine blocks and chests: file name, texture and opacity
// texture ("none" for none).
struct BlockExtraModel {
    std::string model;
    std::string texture;
    std::string opacity;
};

class BlockDescription {
public:
    // Bounds of the counts a description may give: the explosion manager's
    // fragment sets, the particle systems each block clones, the textures of
    // its animation (each frame is a texture of its own) and the treasures of
    // one kind in a chest (so that a level's sums of them, and the points
    // they score, stay within 32 bits whatever the blocks count).
    static constexpr int32_t MaxFragmentCount = 64;
    static constexpr int32_t MaxParticleSystems = 8;
    static constexpr int32_t MaxTextureFrames = 64;
    static constexpr int32_t MaxChestTreasures = 1000;

    // Reads "data\blocks\<kind folder>\<name>.ini". With fragmentsSwitch off
    // the fragments flag and count are forced to 0. Throws FileError for a
    // missing file, a missing word, a count outside its bounds or a name that
    // could leave the data folder.
    void Load(VantorEngine::FileManager* fileManager, const std::string& typeName, BlockKind blockKind,
              bool fragmentsSwitch);
    // The same from an open text file; path names the file in messages.
    void Read(VantorEngine::FileTextual& file, const std::string& path, bool fragmentsSwitch);

    // "data\blocks\<kind folder>\<name>.ini".
    static std::string FilePath(BlockKind kind, const std::string& name);
    // "bricks", "ball_keepers", ... for kinds 0 .. 6, empty for any other.
    static std::string KindFolder(int32_t kind);

    std::string name;
    BlockKind kind = KindBrick;
    std::string modelFolder;
    std::string textureFolder;
    bool packTextures = false;
    std::string model;
    int32_t textureFrames = 0;
    float textureSpeed = 0.0f;
    std::string shadowTexture;
    std::string shadowOpacity;
    std::string innerModel; // "none" for none
    bool fragments = false;
    int32_t fragmentCount = 0;
    std::vector<std::string> particleSystems;

    // Brick.
    int32_t hitPoints = 0;
    bool invisible = false;
    bool explosive = false;
    bool bonusRequired = false;
    // Ball keeper and teleport.
    int32_t value = 0;
    // Chest: the opening kind, then its three treasure counts.
    int32_t chestValues[4] = {};
    // Mine block and chest.
    BlockExtraModel extraModel;
};

} // namespace Corvalid
