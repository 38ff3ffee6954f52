#pragma once
// The levels' part of the default data set, below installRoot\data: the
// block types of every kind (descriptions, models, textures of each texture
// pack, shadows), the field files, and the level maps compiled from the
// sources in dataset/levels/stage<i>/level<j>.txt together with the shared
// "levels\floats.flt" and "levels\animations.lan". Every level is checked
// before it is written.
#include "tools/contentkit/writers/BlockDescriptionWriter.h"
#include "tools/contentkit/writers/FieldWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// Throws std::runtime_error for a level that does not compile or pass the
// checker, or a file that could not be written. Returns every fault the
// checker found, "file: reason", those that do not stop the build included.
std::vector<std::string> WriteLevelsData(const std::filesystem::path& installRoot);

// Every block type of the data set.
const std::vector<BlockTypeData>& LevelBlockTypes();
// Field file names ("basic.fld", "narrow.fld") and their walls.
const std::vector<std::pair<std::string, std::vector<FieldWallData>>>& LevelFields();
// The level sources by stage, each a host path, in stage and level order.
std::vector<std::vector<std::filesystem::path>> LevelSourceFiles();

} // namespace ContentKit
