#pragma once
#include "tools/contentkit/pictures/Picture.h"

namespace ContentKit {

// Smooth value noise that tiles across the picture's edges: `octaves` layers,
// the first with cells of `cellSize` pixels (a divisor of width and height),
// each next one half the size and half the weight. Each pixel mixes `low` and
// `high` by the noise. The same seed gives the same picture.
Picture ValueNoise(uint32_t width, uint32_t height, uint32_t channels, uint32_t cellSize, uint32_t octaves,
                   uint32_t seed, Rgba low, Rgba high);

} // namespace ContentKit
