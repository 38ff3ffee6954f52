#pragma once
// Four-component float vector: homogeneous points and, as Color, colours.
#include <cmath>

namespace VantorEngine {

class Vector4 {
public:
    float x, y, z, w;

    // Left unset on purpose: callers always assign.
    Vector4() = default;
    Vector4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

    Vector4 operator+(const Vector4& b) const { return Vector4(x + b.x, y + b.y, z + b.z, w + b.w); }
    Vector4 operator*(float s) const { return Vector4(x * s, y * s, z * s, w * s); }

    // Vectors differ when any of the four components is more than 0.0001 apart.
    bool operator!=(const Vector4& b) const
    {
        return std::fabs(x - b.x) > 0.0001f || std::fabs(y - b.y) > 0.0001f || std::fabs(z - b.z) > 0.0001f ||
               std::fabs(w - b.w) > 0.0001f;
    }
};

} // namespace VantorEngine
