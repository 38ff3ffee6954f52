#pragma once
#include "tools/contentkit/pictures/Picture.h"

namespace ContentKit {

// Square cells of cellSize pixels; the cell at the bottom-left corner has `first`.
Picture Checkerboard(uint32_t width, uint32_t height, uint32_t channels, uint32_t cellSize, Rgba first, Rgba second);

} // namespace ContentKit
