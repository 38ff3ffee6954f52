#pragma once
// A half-line for picking and collision: the point at parameter t is
// origin + direction * t. The direction is not normalised.
#include "engine/core/Vector3.h"

namespace VantorEngine {

class Ray {
public:
    Vector3 origin;
    Vector3 direction;

    Ray(const Vector3& rayOrigin, const Vector3& rayDirection) : origin(rayOrigin), direction(rayDirection) {}

    Vector3 GetPoint(float t) const { return origin + direction * t; }
};

} // namespace VantorEngine
