#pragma once
// The application's own installed data: the three graphics presets
// ("data/config/low.ini", "medium.ini", "high.ini") and the pictures the graphics-quality detector draws: 42 block textures
// under "data/textures/blocks" and the field floor "data/textures/fields/field_0.jpg".
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// The block textures the detector cycles through, as the game names them
// (below "data\textures"), in its order.
std::vector<std::string> DetectorTextureNames();
// The text of a preset: 0 low, 1 medium, 2 high.
std::string PresetText(int quality);

// Writes all of it below the installation root. Throws std::runtime_error
// naming the file that could not be written.
void WriteAppData(const std::filesystem::path& installRoot);

} // namespace ContentKit
