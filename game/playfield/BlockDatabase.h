#pragma once
// The block types a level may use: for each kind in order the "*.ini" files
// of its folder under "data\blocks", named by the file name lower-cased
// without folder and extension, sorted by name within the kind. An instance
// of a map takes the first entry whose name occurs anywhere in its type name.
#include "game/playfield/BlockDescription.h"

#include <string>
#include <vector>

namespace VantorEngine {
class FileManager;
}

namespace Corvalid {

struct BlockDatabaseEntry {
    BlockKind kind;
    std::string name;
};

class BlockDatabase {
public:
    void Load(VantorEngine::FileManager* fileManager);
    // Appends the sorted entries of one kind.
    void LoadKind(VantorEngine::FileManager* fileManager, BlockKind kind);
    // The entry for an instance's lower-cased type name, null when none fits.
    const BlockDatabaseEntry* Find(const std::string& typeName) const;
    // The name of a listed file: lower-cased, without folder and extension.
    static std::string EntryName(const std::string& listedPath);

    std::vector<BlockDatabaseEntry> entries;
};

} // namespace Corvalid
