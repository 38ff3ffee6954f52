#pragma once
// The files of one small playable level, for the fuzz targets of the game's
// own readers: the level lists, the shared value and keyframe tables, a map
// of two stacked blocks (one moving), their block descriptions and a field.
// Each pair is a path below the installation folder ('/' separated) and the
// file's bytes, all made by the kit's writers.
#include <string>
#include <utility>
#include <vector>

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> LevelSeeds();

} // namespace ContentKit
