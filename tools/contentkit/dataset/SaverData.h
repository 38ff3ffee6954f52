#pragma once
// The screensaver's own pictures: the thumbnails of the four aquarium tanks
// and of the random choice that its options window shows, each with its
// opacity, as "data/textures/interface/aquarium/thumbnail_<0..3|random>.jpg"
// and "..._alpha.jpg" (256 x 256 textures; the tank's painted back in a
// rounded frame at their lower left, where the window shows it between its
// arrows; random shows a quarter of each tank).
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// The pictures' names as the game names them (below "data\textures").
std::vector<std::string> SaverPictureNames();

// Throws std::runtime_error naming the first file that could not be written.
void WriteSaverData(const std::filesystem::path& installRoot);

} // namespace ContentKit
