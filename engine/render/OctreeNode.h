#pragma once
// One node of a model's octree: its box and, for a leaf, the range of the
// model's surfaces it draws.
#include "engine/core/BoundingBox.h"

#include <cstdint>

namespace VantorEngine {

struct OctreeNode {
    // Local corners from the file or the creator; world extent after
    // Octree::SetTransform.
    BoundingBox box;
    // Non-zero: the node's surfaces are drawn.
    uint8_t leaf = 0;
    // Kept with the node; the engine does not use it.
    uint32_t value = 0;
    uint32_t firstSurface = 0;
    uint32_t surfaceCount = 0;
};

} // namespace VantorEngine
