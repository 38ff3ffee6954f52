/*
 * Turns three points, or a normal and a point, into a plane and answers distance, projection and
 * ray queries, each of them through Distance.
 */
#include "engine/core/Plane.h"

#include <cmath>

namespace VantorEngine {

namespace {

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c) : normal(Cross(b - a, c - a))
{
    // Solves normal . a + d = 0 for d; Normalize then divides both by one length, so the plane
    // stays put.
    d = -Dot(normal, a);
    Normalize();
}

Plane::Plane(const Vector3& planeNormal, const Vector3& point) : normal(planeNormal)
{
    d = -Dot(normal, point);
    Normalize();
}

void Plane::Normalize()
{
    float length = std::sqrt(Dot(normal, normal));
    if (std::fabs(length) < 0.0001f)
        return;
    normal = normal / length;
    d /= length;
}

float Plane::Distance(const Vector3& p) const
{
    return Dot(normal, p) + d;
}

Vector3 Plane::Project(const Vector3& p) const
{
    return p - normal * Distance(p);
}

bool Plane::Intersect(const Ray& ray, float& t) const
{
    float den = Dot(normal, ray.direction);
    if (std::fabs(den) < 0.0001f)
        return false;
    // With normal (0, 1, 0), d = 0, origin height 5 and direction y -2, t is -5 / -2 = 2.5.
    t = -Distance(ray.origin) / den;
    return t > 0.0f;
}

} // namespace VantorEngine
