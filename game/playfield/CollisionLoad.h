#pragma once
// The most triangles one sweep of a ball can meet in a level, worked out from
// the blocks' boxes and paths before play: every block over the whole of its
// path, the bat head, the barrier and a mine for every mine block, within one
// sweep's reach (the longest frame at the highest speed of any difficulty,
// the largest ball). The level geometry refuses a level whose load exceeds
// the collision world's room, and the level checker of the content kit
// refuses it before it is ever installed, both through this one reckoning.
#include "engine/core/Vector3.h"
#include "game/playfield/PathKeyframe.h"

#include <cstdint>
#include <vector>

namespace Corvalid {

class CollisionLoad {
public:
    struct Shape {
        // The block's own box, before its map position and path.
        VantorEngine::Vector3 localMin;
        VantorEngine::Vector3 localMax;
        VantorEngine::Vector3 mapPosition;
        std::vector<PathKeyframe> keyframes;
        // What the block expands into in the collision world.
        int32_t triangles = 8;
        // A mine block puts a mine's box into the world as well.
        bool mine = false;
    };

    // Seen from above, the rectangle a block covers over the whole of its
    // path (a turning block, the circles it can swing through).
    struct Footprint {
        float x0, y0, x1, y1;
    };

    // The sweep box's full width on each axis.
    static float Reach();
    static Footprint Cover(const Shape& shape);
    static int32_t Worst(const std::vector<Shape>& shapes);
};

} // namespace Corvalid
