#pragma once
// The scenery's part of the default data set: caustic frames, bubbles,
// plankton, the fish atlas and the submarine; the shadow template, fish
// bodies, the submarine, level environments of high and low detail with their
// plants; the effect particle templates with their shaders; level lighting;
// fish descriptions. Everything is written below installRoot\data.
//
// The level environments are "lagoon.txt", "reef.txt" and "trench.txt" (in
// environment\high and environment\low), each with the plants file of the
// same name and ".ptf" and the lighting file of the same name.
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// Throws std::runtime_error naming the first file that could not be written.
void WriteSceneryData(const std::filesystem::path& installRoot);

// The level environments' names without extension, in stage order.
const std::vector<std::string>& SceneryLevelNames();

} // namespace ContentKit
