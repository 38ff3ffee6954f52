#pragma once
// The illustrations of the help window: below installRoot\data\models the
// block, ball, chest and glow models it turns beside its pages, and below
// installRoot\data\textures their pictures (coloured block faces, chests of
// silver, gold and gems, and the glow's rays). The bonus and jewel models
// and pictures come with the pick-ups.
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// The models as the help window names them (below data\models).
const std::vector<std::string>& HelpModelNames();
// The pictures as the help window names them (below data\textures).
const std::vector<std::string>& HelpPictureNames();

// Throws std::runtime_error naming the first file that could not be written.
void WriteHelpData(const std::filesystem::path& installRoot);

} // namespace ContentKit
