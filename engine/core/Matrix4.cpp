/*
 * Builds rotation matrices from an angle in radians. Each starts from the identity, so translation
 * and bottom row stay neutral, and only the elements its rotation touches are overwritten.
 */
#include "engine/core/Matrix4.h"

namespace VantorEngine {

Matrix4 Matrix4::RotationX(float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix4 r;
    r.SetIdentity();
    r.m[5] = c;
    r.m[6] = -s;
    r.m[9] = s;
    r.m[10] = c;
    return r;
}

// The sines sit mirrored compared with the x and z rotations: at a quarter turn (0, 0, 1) becomes
// (1, 0, 0).
Matrix4 MakeRotationY(float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix4 r;
    r.SetIdentity();
    r.m[0] = c;
    r.m[2] = s;
    r.m[8] = -s;
    r.m[10] = c;
    return r;
}

Matrix4 Matrix4::RotationZ(float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix4 r;
    r.SetIdentity();
    r.m[0] = c;
    r.m[1] = -s;
    r.m[4] = s;
    r.m[5] = c;
    return r;
}

// Rodrigues' formula on a normalised copy of the axis; for (0, 0, 1) it reduces to RotationZ.
Matrix4 Matrix4::RotationAxis(const Vector3& axis, float angle)
{
    Vector3 a = axis;
    a.SetLength(1.0f);
    float c = std::cos(angle);
    float s = std::sin(angle);
    float u = 1.0f - c;

    Matrix4 r;
    r.SetIdentity();
    r.m[0] = c + u * a.x * a.x;
    r.m[1] = u * a.x * a.y - s * a.z;
    r.m[2] = u * a.x * a.z + s * a.y;
    r.m[4] = u * a.x * a.y + s * a.z;
    r.m[5] = c + u * a.y * a.y;
    r.m[6] = u * a.y * a.z - s * a.x;
    r.m[8] = u * a.x * a.z - s * a.y;
    r.m[9] = u * a.y * a.z + s * a.x;
    r.m[10] = c + u * a.z * a.z;
    return r;
}

} // namespace VantorEngine
