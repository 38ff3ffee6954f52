#pragma once
// Writes block descriptions, the plain-text files
// "data\blocks\<kind folder>\<name>.ini": the common words (model and
// texture folders, pack-textures flag, model, texture frames and speed,
// shadow textures, inner model, fragments, particle systems), then the
// words of the kind, one group a line with a comment naming it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct BlockTypeData {
    int32_t kind = 0; // 0 brick .. 6 chest
    std::string name;
    std::string modelFolder;
    std::string textureFolder;
    bool packTextures = false;
    std::string model;
    int32_t textureFrames = 1;
    float textureSpeed = 0.0f;
    std::string shadowTexture = "none";
    std::string shadowOpacity = "none";
    std::string innerModel = "none";
    bool fragments = false;
    int32_t fragmentCount = 0;
    std::vector<std::string> particleSystems;
    // Brick.
    int32_t hitPoints = 1;
    bool invisible = false;
    bool explosive = false;
    bool bonusRequired = false;
    // Ball keeper and teleport.
    int32_t value = 0;
    // Chest.
    std::array<int32_t, 4> chestValues{};
    // Mine block and chest: model, texture, opacity ("none" for none).
    std::array<std::string, 3> extraModel{{"none", "none", "none"}};
};

class BlockDescriptionWriter {
public:
    // The kind folders, "bricks" .. "chests".
    static std::string KindFolder(int32_t kind);
    // Throws std::invalid_argument for an empty or spaced word or a kind
    // outside 0 .. 6.
    static std::string Build(const BlockTypeData& type);
    // Writes dataRoot/blocks/<kind folder>/<name>.ini.
    static bool Write(const std::string& dataRoot, const BlockTypeData& type);
};

} // namespace ContentKit
