#pragma once
// The pick-ups of the data set: the 13 bonus models with their textures, the
// flare and the jewels' textures (three of each jewel), the three guns on the
// bat with their bullets and shadows, the shots of the rocket and rail
// blocks, the mine's 19 fragments and shadow, and the particle systems of a
// caught bonus and of the end-level rocket's arrival.
#include <filesystem>

namespace ContentKit {

void WritePickupsData(const std::filesystem::path& installRoot);

} // namespace ContentKit
