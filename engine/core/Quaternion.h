#pragma once
// Rotation quaternion (x, y, z, w), the scalar part last. Used for bone and
// path keyframes.
#include "engine/core/Matrix4.h"

namespace VantorEngine {

class Quaternion {
public:
    float x, y, z, w;

    // Left unset on purpose: keyframes are read straight from files.
    Quaternion() = default;
    Quaternion(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

    // The Hamilton product a b: as rotations, b is applied first, then a.
    static Quaternion Multiply(const Quaternion& a, const Quaternion& b);

    // The rotation matrix (upper 3 x 3 block, the rest identity). The
    // quaternion is scaled by 2 / |q|^2, so any non-zero length gives a pure
    // rotation.
    Matrix4 ToRotationMatrix() const;
    Matrix4 ToMatrix() const { return ToRotationMatrix(); }

    // Spherical interpolation along the shorter arc (to is negated when the
    // two point into opposite half-spaces); nearly equal rotations are
    // blended linearly. The result is not renormalised.
    static Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
};

} // namespace VantorEngine
