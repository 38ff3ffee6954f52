/*
 * Combines two rotations, turns one into a matrix and blends between two, working straight on the
 * four components and keeping no state.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

namespace VantorEngine {

Quaternion Quaternion::Multiply(const Quaternion& a, const Quaternion& b)
{
    return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

Matrix4 Quaternion::ToRotationMatrix() const
{
    float s = 2.0f / (x * x + y * y + z * z + w * w);
    Matrix4 r;
    r.SetIdentity();
    r.m[0] = 1.0f - s * (y * y + z * z);
    // A quarter turn about z, (0, 0, 0.7071, 0.7071), has s = 2 and gives m[1] = -1 and m[4] = 1.
    r.m[1] = s * (x * y - w * z);
    r.m[2] = s * (x * z + w * y);
    r.m[4] = s * (x * y + w * z);
    r.m[5] = 1.0f - s * (x * x + z * z);
    r.m[6] = s * (y * z - w * x);
    r.m[8] = s * (x * z - w * y);
    r.m[9] = s * (y * z + w * x);
    r.m[10] = 1.0f - s * (x * x + y * y);
    return r;
}

Quaternion Quaternion::Slerp(const Quaternion& from, const Quaternion& to, float t)
{
    Quaternion end = to;
    // The cosine of the angle between the two when both have length 1.
    float c = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    if (c < 0.0f) {
        c = -c;
        end = Quaternion(-to.x, -to.y, -to.z, -to.w);
    }

    float w0;
    float w1;
    // For nearly equal inputs sinTheta would approach 0 as a divisor. Rounding can also lift c
    // just above 1, where acos has no value; 1 - c is then negative and the linear weights are
    // taken.
    if (1.0f - c > 0.000001f) {
        float theta = std::acos(c);
        float sinTheta = std::sin(theta);
        w0 = std::sin((1.0f - t) * theta) / sinTheta;
        w1 = std::sin(t * theta) / sinTheta;
    } else {
        w0 = 1.0f - t;
        w1 = t;
    }
    return Quaternion(from.x * w0 + end.x * w1, from.y * w0 + end.y * w1, from.z * w0 + end.z * w1,
                      from.w * w0 + end.w * w1);
}

} // namespace VantorEngine
