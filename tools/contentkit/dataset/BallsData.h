#pragma once
// The balls' part of the default data set: the simple (pearl) and super
// (gold) ball models "balls\simple.mlf" and "balls\super.mlf" with their
// textures, the flare sprite "balls\flare.jpg" with its opacity, and the
// blob shadow "balls\shadow.jpg" with its opacity. Written below
// installRoot\data.
#include <filesystem>

namespace ContentKit {

// The balls' radii in the models written. A ball turns super where it is,
// often touching a block: both kinds have one size, so the change never
// leaves a ball inside what it touched.
constexpr float SimpleBallRadius = 1.8f;
constexpr float SuperBallRadius = SimpleBallRadius;

// Throws std::runtime_error naming the first file that could not be written.
void WriteBallsData(const std::filesystem::path& installRoot);

} // namespace ContentKit
