#pragma once
// The illustrations of the help window: below installRoot\data\models the
// block models it turns beside its pages, and below installRoot\data\textures
// their coloured faces. The balls, the mine, the plain brick and the chests
// with their glows are the game's own, written by their areas; the bonus and
// jewel models and pictures come with the pick-ups.
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// The models this area writes, as the help window names them (below data\models).
const std::vector<std::string>& HelpModelNames();
// The pictures this area writes, as the help window names them (below data\textures).
const std::vector<std::string>& HelpPictureNames();

// Throws std::runtime_error naming the first file that could not be written.
void WriteHelpData(const std::filesystem::path& installRoot);

} // namespace ContentKit
