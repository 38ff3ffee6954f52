#include "engine/core/Frustum.h"

namespace VantorEngine {

namespace {

// Column k of a row-vector matrix read as a plane: normal from rows 0..2,
// d from row 3.
Plane Column(const Matrix4& m, int k)
{
    Plane p;
    p.normal = Vector3(m.m[k], m.m[4 + k], m.m[8 + k]);
    p.d = m.m[12 + k];
    return p;
}

Plane Sum(const Plane& a, const Plane& b, float sign)
{
    Plane p;
    p.normal = a.normal + b.normal * sign;
    p.d = a.d + b.d * sign;
    p.Normalize();
    return p;
}

} // namespace

void Frustum::Build(const Matrix4& projection, const Matrix4& view, Plane* frustum)
{
    Matrix4 clip = view * projection;
    Plane x = Column(clip, 0);
    Plane y = Column(clip, 1);
    Plane z = Column(clip, 2);
    Plane w = Column(clip, 3);

    frustum[Right] = Sum(w, x, -1.0f); // x <= w
    frustum[Left] = Sum(w, x, 1.0f);   // x >= -w
    frustum[Bottom] = Sum(w, y, 1.0f); // y >= -w
    frustum[Top] = Sum(w, y, -1.0f);   // y <= w
    frustum[Far] = Sum(w, z, -1.0f);   // z <= w
    frustum[Near] = Sum(w, z, 1.0f);   // z >= -w
}

} // namespace VantorEngine
