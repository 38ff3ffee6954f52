#pragma once
// Writes JPEG pictures through the engine's encoder: grey pictures as one-component
// files, colour pictures as red, green, blue (an alpha channel is dropped).
#include "tools/contentkit/pictures/Picture.h"

#include <string>

namespace ContentKit {

// Throws std::invalid_argument for an empty picture or 2 channels, and
// std::runtime_error when libjpeg refuses.
std::string WriteJpeg(const Picture& picture, int quality = 90);
bool SaveJpeg(const std::string& hostPath, const Picture& picture, int quality = 90);

} // namespace ContentKit
