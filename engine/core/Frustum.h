#pragma once
// The view volume of a camera as six planes, normals pointing inwards: a point
// inside has a positive distance to every plane. A camera owns an array of
// PlaneCount planes and refills it whenever its matrices change.
#include "engine/core/Matrix4.h"
#include "engine/core/Plane.h"

namespace VantorEngine {

class Frustum {
public:
    // Order of the planes in the array.
    enum PlaneIndex { Right = 0, Left = 1, Bottom = 2, Top = 3, Far = 4, Near = 5 };
    static const int PlaneCount = 6;

    // Fills frustum[0 .. PlaneCount - 1] from a camera's projection and view,
    // both in the transposed (row-vector) form the camera stores them in, so
    // that clip coordinates are (p, 1) x view x projection.
    static void Build(const Matrix4& projection, const Matrix4& view, Plane* frustum);
};

} // namespace VantorEngine
