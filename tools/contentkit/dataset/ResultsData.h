#pragma once
// The models and pictures of the level-, stage- and game-complete windows,
// below installRoot/data:
// - models\interface\levelcomplete\gold.mlf, silver.mlf, gems.mlf: a gold
//   coin, a silver coin and three cut gems, turning about the vertical, each
//   with a shine behind it (gold_shine.mlf, silver_shine.mlf, gems_shine.mlf)
//   that wheels slowly;
// - models\interface\stagecomplete\life.mlf: a turning heart;
// - models\interface\gamecomplete\shine.mlf: wide rays of light wheeling
//   behind the congratulations, and
//   textures\interface\gamecomplete\background.jpg, the 1024 x 1024
//   picture under them (the window shows its lower-left 800 x 600 part).
// The treasures and the heart are built around their origin (the windows
// place them); the game-complete shine lies where it is seen, in the 800 x
// 600 interface space (y up, z towards the viewer). Shading is baked into
// the texture coordinates of every frame, as the interface is unlit.
#include <filesystem>

namespace ContentKit {

// Throws std::runtime_error naming the first file that could not be written.
void WriteResultsData(const std::filesystem::path& installRoot);

} // namespace ContentKit
