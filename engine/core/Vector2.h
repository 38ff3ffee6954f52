#pragma once
// Two-component float vector: GUI positions and sizes, texture coordinates,
// the blob-shadow direction.
#include <cmath>

namespace VantorEngine {

class Vector2 {
public:
    float x, y;

    // Left unset on purpose: callers always assign, and the type stays a plain
    // value that can be read from files and copied as bytes.
    Vector2() = default;
    Vector2(float px, float py) : x(px), y(py) {}

    Vector2 operator+(const Vector2& b) const { return Vector2(x + b.x, y + b.y); }
    Vector2 operator-(const Vector2& b) const { return Vector2(x - b.x, y - b.y); }
    Vector2 operator-() const { return Vector2(-x, -y); }
    Vector2& operator+=(const Vector2& b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
    Vector2 operator*(float s) const { return Vector2(x * s, y * s); }
    Vector2 operator*(const Vector2& b) const { return Vector2(x * b.x, y * b.y); }
    Vector2 operator/(const Vector2& b) const { return Vector2(x / b.x, y / b.y); }

    // Vectors differ when either component is more than 0.0001 apart.
    bool operator!=(const Vector2& b) const { return std::fabs(x - b.x) > 0.0001f || std::fabs(y - b.y) > 0.0001f; }

    float Length() const { return std::sqrt(x * x + y * y); }

    // Rescales to the given length. A vector shorter than 0.0001 of that
    // length (a zero vector in particular) is left as it is instead of being
    // divided by almost nothing.
    void SetLength(float length)
    {
        float k = Length() / length;
        if (std::fabs(k) < 0.0001f)
            return;
        x /= k;
        y /= k;
    }

    Vector2 Normalized() const
    {
        Vector2 v = *this;
        v.SetLength(1.0f);
        return v;
    }
};

} // namespace VantorEngine
