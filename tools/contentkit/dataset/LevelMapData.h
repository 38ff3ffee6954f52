#pragma once
// The level map of the data set: below installRoot\data\maps the map file
// "base.mpf" with one element per level of the shipped stages (the start,
// path pieces, a checkpoint opening each later stage, the finish standing
// for the last level); below installRoot\data\models\interface\map the map
// model and the five element models; below
// installRoot\data\textures\interface\map their sprite sheets (unreached,
// passed, hovered, selected, ahead), the shadows, the picture frame, the two
// thumbnail sheets drawn from the level sources (a small top view of every
// level, one cell per element) and the difficulty pictures.
#include "tools/contentkit/writers/MapFileWriter.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// The map's elements for stages of the given level counts, laid out along a
// winding road over the map in the 800 x 600 interface space. An empty list
// for no levels.
std::vector<MapElementRecord> LevelMapElements(const std::vector<size_t>& levelsPerStage);

// Throws std::runtime_error naming the first file that could not be written.
void WriteLevelMapData(const std::filesystem::path& installRoot);

} // namespace ContentKit
