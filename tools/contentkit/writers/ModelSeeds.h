#pragma once
// Model and octree files for the fuzz targets of their readers: each model
// kind, and octrees with leaves and inner nodes.
#include <string>
#include <utility>
#include <vector>

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> ModelSeeds();
std::vector<std::pair<std::string, std::string>> OctreeSeeds();

} // namespace ContentKit
