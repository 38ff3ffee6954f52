#pragma once
// The aquarium tanks behind the menus and the screensaver. For each of the
// four tanks t, below installRoot\data\models\interface\aquarium\tank_t:
// "background.mlf" (the painted back of the tank: water fading down into a
// rocky wall, sand and rocks) and "plant_0.mlf" to "plant_6.mlf" (clumps of
// fronds that sway in a loop); and the two animated light-ray models
// "interface\aquarium\common\rays_0.mlf" and "rays_1.mlf". Every model is
// laid out in the 800 x 600 interface space (y up, z towards the viewer),
// with its shader library beside it and its textures below
// data\textures\interface\aquarium.
#include "tools/contentkit/pictures/AquariumPictures.h"

#include <filesystem>

namespace ContentKit {

// Throws std::runtime_error naming the first file that could not be written.
void WriteAquariumData(const std::filesystem::path& installRoot);

// The colours and layout of tank 0 to 3, as its back is painted.
const AquariumLook& AquariumTankLook(int tank);

} // namespace ContentKit
