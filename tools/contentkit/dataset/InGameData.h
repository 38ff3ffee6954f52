#pragma once
// The in-game windows' data: the game panel along the bottom of the screen,
// the three ammunition counters and their holders that hang above the top
// edge until they slide down, the seven faces that rise out of the panel
// after a bonus life, and the tips' illustrations (the bonus block with its
// two frames and the mine).
#include <filesystem>

namespace ContentKit {

void WriteInGameData(const std::filesystem::path& installRoot);

} // namespace ContentKit
