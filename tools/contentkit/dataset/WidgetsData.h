#pragma once
// The pictures of the game's widgets: window frames, buttons (2 x 2 sprite
// sheets: normal, hovered, pressed, disabled), the check box (unchecked,
// unchecked hovered, checked, checked hovered), the arrows, the slider's
// track and thumb, the edit box, the invisible hot
// spot and the cursor. JPEG pictures come with a grey opacity picture named
// with "_alpha" before ".jpg". Everything is written below
// installRoot/data/textures/interface.
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// The widget pictures as the game names them (below data\textures), each
// JPEG's opacity picture included.
const std::vector<std::string>& WidgetPictureNames();

// Throws std::runtime_error naming the first file that could not be written.
void WriteWidgetsData(const std::filesystem::path& installRoot);

} // namespace ContentKit
