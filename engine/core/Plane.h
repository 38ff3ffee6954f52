#pragma once
// Plane normal . p + d = 0; the positive side is the one the normal points
// to. The constructors normalise it, so Distance is a true signed distance.
#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"

namespace VantorEngine {

class Plane {
public:
    Vector3 normal;
    float d = 0.0f;

    Plane() = default;
    // Through three points; seen from the positive side a, b, c run
    // counter-clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);
    // Through a point with the given normal.
    Plane(const Vector3& planeNormal, const Vector3& point);

    // Scales normal and d so that the normal has length 1. A normal shorter
    // than 0.0001 is left as it is.
    void Normalize();

    // normal . p + d: the signed distance for a normalised plane.
    float Distance(const Vector3& p) const;
    // p moved along the normal onto the plane (the foot of the perpendicular
    // for a normalised plane).
    Vector3 Project(const Vector3& p) const;

    // Where the ray meets the plane. A ray running parallel (|normal . dir|
    // below 0.0001) gives false and leaves t as it was; otherwise t is
    // written and the result is whether the hit lies strictly ahead (t > 0).
    bool Intersect(const Ray& ray, float& t) const;
};

} // namespace VantorEngine
