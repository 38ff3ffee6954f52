#pragma once
// Three-component float vector: positions, directions, normals, scales.
#include <cmath>

namespace VantorEngine {

class Vector3 {
public:
    float x, y, z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    Vector3 operator+(const Vector3& b) const { return Vector3(x + b.x, y + b.y, z + b.z); }
    Vector3 operator-(const Vector3& b) const { return Vector3(x - b.x, y - b.y, z - b.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    // No guard against s = 0: callers divide only by lengths they know.
    Vector3 operator/(float s) const { return Vector3(x / s, y / s, z / s); }
    Vector3 operator*(const Vector3& b) const { return Vector3(x * b.x, y * b.y, z * b.z); }
    Vector3 operator/(const Vector3& b) const { return Vector3(x / b.x, y / b.y, z / b.z); }

    // Vectors differ when any component is more than 0.0001 apart.
    bool operator!=(const Vector3& b) const
    {
        return std::fabs(x - b.x) > 0.0001f || std::fabs(y - b.y) > 0.0001f || std::fabs(z - b.z) > 0.0001f;
    }

    // Rescales to the given length. A vector shorter than 0.0001 of that
    // length (a zero vector in particular) is left as it is instead of being
    // divided by almost nothing.
    void SetLength(float length)
    {
        float k = std::sqrt(x * x + y * y + z * z) / length;
        if (std::fabs(k) < 0.0001f)
            return;
        x /= k;
        y /= k;
        z /= k;
    }

    Vector3 Normalized() const
    {
        Vector3 v = *this;
        v.SetLength(1.0f);
        return v;
    }
};

// The cross product a x b (right-handed: x cross y is z).
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

} // namespace VantorEngine
