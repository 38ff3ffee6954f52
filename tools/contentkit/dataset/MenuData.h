#pragma once
// The pictures and models of the game's first screens and of the main menu's
// scenery, in the style of the widgets (deep water, foam and sand, brass):
// below installRoot\data\textures\ui\loader the loading screen and the two
// logos of the first screen (the studio Brindlecraft, then the game
// Saltmere); below installRoot\data\textures\interface\mainmenu the notice
// shown while the video mode changes; below
// installRoot\data\models\interface\mainmenu the animated treasure chest and
// the three logo models of the main menu (the title, the studio's mark and a
// sea star), laid out in the 800 x 600 interface space.
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// The pictures as the game names them (below data\textures).
const std::vector<std::string>& MenuPictureNames();
// The models as the game names them (below data\models).
const std::vector<std::string>& MenuModelNames();

// Throws std::runtime_error naming the first file that could not be written.
void WriteMenuData(const std::filesystem::path& installRoot);

} // namespace ContentKit
