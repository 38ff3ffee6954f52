#pragma once
#include "tools/contentkit/pictures/Picture.h"

namespace ContentKit {

// From `bottom` at row 0 to `top` at the last row (horizontal: from the left
// column to the right one), every channel interpolated.
Picture VerticalGradient(uint32_t width, uint32_t height, uint32_t channels, Rgba bottom, Rgba top);
Picture HorizontalGradient(uint32_t width, uint32_t height, uint32_t channels, Rgba left, Rgba right);

} // namespace ContentKit
