/*
 * Builds the list of block types from the files on disk and matches instance names against it.
 * Load empties the list and runs LoadKind for the kinds in numeric order; LoadKind gets its names
 * from EntryName. Find scans front to back, so the order in which entries were added decides
 * between several matches.
 */
#include "game/playfield/BlockDatabase.h"

#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"

#include <algorithm>

namespace Corvalid {

std::string BlockDatabase::EntryName(const std::string& listedPath)
{
    std::string name = VantorEngine::ToLowerCopy(listedPath);
    // The folder goes first, so a dot in a folder name can't pass for the extension. Only the last
    // dot cuts: "Bricks\Gold.A.ini" gives "gold.a".
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

void BlockDatabase::LoadKind(VantorEngine::FileManager* fileManager, BlockKind kind)
{
    std::vector<std::string> listed;
    fileManager->ListFiles("data\\blocks\\" + BlockDescription::KindFolder(kind), "*.ini", listed);
    std::vector<std::string> names;
    for (const std::string& path : listed) {
        // An empty name would match every instance.
        std::string name = EntryName(path);
        if (!name.empty())
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        entries.push_back({kind, name});
}

void BlockDatabase::Load(VantorEngine::FileManager* fileManager)
{
    entries.clear();
    for (int32_t kind = 0; kind < KindCount; ++kind)
        LoadKind(fileManager, static_cast<BlockKind>(kind));
}

// The result points into entries, so another Load or LoadKind can leave it dangling.
const BlockDatabaseEntry* BlockDatabase::Find(const std::string& typeName) const
{
    for (const BlockDatabaseEntry& entry : entries)
        if (typeName.find(entry.name) != std::string::npos)
            return &entry;
    return nullptr;
}

} // namespace Corvalid
