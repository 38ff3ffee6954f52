#pragma once
// 4 x 4 float matrix, row-major: element (row r, column c) is m[r * 4 + c].
//
// Points are column vectors multiplied on the right (p' = M x p), so a
// transform's translation sits in elements 3, 7 and 11 and the product A x B
// applies B first, then A. Rotations are right-handed: a positive angle turns
// counter-clockwise seen from the positive axis towards the origin. Angles are
// in radians. The render device works with the transpose and converts at its
// own boundary.
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

#include <cmath>

namespace VantorEngine {

class Matrix4 {
public:
    float m[16];

    // Left unset on purpose: every matrix is filled by one of the operations
    // below, and the type stays a plain 64-byte value stored as-is in files.
    Matrix4() = default;

    void SetIdentity()
    {
        SetZero();
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    }

    void SetZero()
    {
        for (float& e : m)
            e = 0.0f;
    }

    // Equal when all sixteen elements are within 0.0001.
    bool operator==(const Matrix4& b) const
    {
        for (int i = 0; i < 16; ++i)
            if (std::fabs(m[i] - b.m[i]) > 0.0001f)
                return false;
        return true;
    }

    // The product this x b. It is formed in a separate result, so m = m x r
    // and m = m x m are safe.
    Matrix4 operator*(const Matrix4& b) const
    {
        Matrix4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                r.m[row * 4 + col] = m[row * 4 + 0] * b.m[0 * 4 + col] + m[row * 4 + 1] * b.m[1 * 4 + col] +
                                     m[row * 4 + 2] * b.m[2 * 4 + col] + m[row * 4 + 3] * b.m[3 * 4 + col];
        return r;
    }

    // this x v, v taken as a column.
    Vector4 operator*(const Vector4& v) const
    {
        return Vector4(
            m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w, m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
            m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w, m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w);
    }

    // Moves a point with the upper three rows (rotation, scale, translation);
    // the bottom row is ignored, there is no perspective divide.
    Vector3 TransformPoint(const Vector3& p) const
    {
        return Vector3(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                       m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
    }

    void Transpose()
    {
        for (int row = 0; row < 4; ++row)
            for (int col = row + 1; col < 4; ++col) {
                float t = m[row * 4 + col];
                m[row * 4 + col] = m[col * 4 + row];
                m[col * 4 + row] = t;
            }
    }

    static Matrix4 Translation(const Vector3& v)
    {
        Matrix4 r;
        r.SetIdentity();
        r.m[3] = v.x;
        r.m[7] = v.y;
        r.m[11] = v.z;
        return r;
    }

    static Matrix4 Scaling(const Vector3& v)
    {
        Matrix4 r;
        r.SetZero();
        r.m[0] = v.x;
        r.m[5] = v.y;
        r.m[10] = v.z;
        r.m[15] = 1.0f;
        return r;
    }

    static Matrix4 RotationX(float angle);
    static Matrix4 RotationZ(float angle);
    // Rotation about an axis through the origin; the axis need not be of unit
    // length (a nearly zero axis is used as it is).
    static Matrix4 RotationAxis(const Vector3& axis, float angle);

    // This matrix becomes this x rotation: the new rotation is applied to a
    // point before what the matrix already did.
    void RotateX(float angle) { *this = *this * RotationX(angle); }
    void RotateZ(float angle) { *this = *this * RotationZ(angle); }
};

// The rotation about the y axis (right-handed: z turns towards x).
Matrix4 MakeRotationY(float angle);

} // namespace VantorEngine
