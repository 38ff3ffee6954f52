#pragma once
// The pictures that only the profile and high-score windows use: the band
// that marks the active profile's row and the band behind the high-score
// entry just added. Each is a 512 x 32 JPEG with its grey opacity picture
// named with "_alpha" before ".jpg": a brass rim around clear glass, so that
// the row's text reads through it. Written below
// installRoot/data/textures/interface/mainmenu.
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// The pictures as the game names them (below data\textures), opacity
// pictures included.
const std::vector<std::string>& ProfileWindowsPictureNames();

// Throws std::runtime_error naming the first file that could not be written.
void WriteProfileWindowsData(const std::filesystem::path& installRoot);

} // namespace ContentKit
