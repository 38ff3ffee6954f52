#pragma once
// Turns the names of block descriptions into model and texture paths.
// Models: "blocks\high-poly\<folder>\<name>" with geometry detail on (or
// "blocks\low-poly\..." with it off) when that file exists under
// "data\models", else "blocks\common\<folder>\<name>". Shadow textures:
// "blocks\<folder>\<name>_high.jpg" (or "_low.jpg") when it exists under
// "data\textures", else "blocks\<folder>\<name>.jpg"; none for an empty name
// or "none" in any case. Instance textures: "blocks\<folder>\pack<n>\<file>"
// for types with pack textures, else "blocks\<folder>\<file>".
#include <cstdint>
#include <string>

namespace VantorEngine {
class FileManager;
}

namespace Corvalid {

class BlockDescription;

class BlockPaths {
public:
    BlockPaths(VantorEngine::FileManager* fileManager, bool geometryDetail, int32_t texturePack);

    std::string ModelPath(const std::string& modelFolder, const std::string& name) const;
    std::string TexturePath(const BlockDescription& description, const std::string& name) const;
    std::string PackTexturePath(const BlockDescription& description, const std::string& fileName) const;

private:
    VantorEngine::FileManager* fileManager;
    bool geometryDetail;
    int32_t texturePack;
};

} // namespace Corvalid
