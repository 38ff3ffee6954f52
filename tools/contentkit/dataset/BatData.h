#pragma once
// The bat's part of the default data set, below installRoot\data: the bat
// (head, body, screws, their fragments, shadows and particle systems), the
// three stages of the barrier, the fragments of every block model of the
// levels and the easter-egg anchor. Brass and sea glass under water.
#include "engine/core/Vector3.h"

#include <filesystem>

namespace ContentKit {

// Throws std::runtime_error for a file that could not be written.
void WriteBatData(const std::filesystem::path& installRoot);

// The closed box of the chest model "chest_<kind>.mlf" (kind 0 gems, 1 gold,
// 2 silver): its width, depth and height, standing on the floor.
VantorEngine::Vector3 ChestSize(int kind);

// The half width of the bat body's model, which bounds the bat's travel.
float BatBodyHalfWidth();
// Half the length of the bat head's model along the bat's line.
float BatHeadHalfLength();

} // namespace ContentKit
