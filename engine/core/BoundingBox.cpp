/*
 * Fits axis-aligned boxes around points or other boxes and derives from them the centre, half size
 * and radius that the overlap test uses. The setters and fits write the local corners and then
 * call Update, which fills the world corners first and the derived values from those. Code that
 * changes the local corners or the transform directly must call Update itself, or Intersects works
 * on stale values.
 */
#include "engine/core/BoundingBox.h"

#include <cmath>

namespace VantorEngine {

namespace {

// Start values of every fit: a box inverted beyond the expected world range.
const float FitLimit = 100000.0f;

void StartFit(Vector3& min, Vector3& max)
{
    min = Vector3(FitLimit, FitLimit, FitLimit);
    max = Vector3(-FitLimit, -FitLimit, -FitLimit);
}

// Both ends are tested independently, because the first point after StartFit has to replace the
// minimum and the maximum.
void Grow(Vector3& min, Vector3& max, const Vector3& p)
{
    if (p.x < min.x)
        min.x = p.x;
    if (p.y < min.y)
        min.y = p.y;
    if (p.z < min.z)
        min.z = p.z;
    if (p.x > max.x)
        max.x = p.x;
    if (p.y > max.y)
        max.y = p.y;
    if (p.z > max.z)
        max.z = p.z;
}

} // namespace

BoundingBox::BoundingBox() : radius(0.0f)
{
    transform.SetIdentity();
    secondMatrix.SetIdentity();
}

BoundingBox::BoundingBox(const Vector3& min, const Vector3& max) : BoundingBox()
{
    Set(min, max);
}

BoundingBox::BoundingBox(const Vector3* fourPoints) : BoundingBox()
{
    FitCorners(fourPoints);
}

void BoundingBox::Clear()
{
    localMin = localMax = Vector3();
    worldMin = worldMax = Vector3();
    centre = halfSize = Vector3();
}

void BoundingBox::Set(const Vector3& min, const Vector3& max)
{
    localMin = min;
    localMax = max;
    Update(false);
}

void BoundingBox::FitPoints(int count, const Vector3* points)
{
    StartFit(localMin, localMax);
    for (int i = 0; i < count; ++i)
        Grow(localMin, localMax, points[i]);
    Update(false);
}

void BoundingBox::FitCorners(const Vector3* fourPoints)
{
    FitPoints(4, fourPoints);
}

void BoundingBox::FitBoxes(int count, const BoundingBox* boxes)
{
    StartFit(localMin, localMax);
    for (int i = 0; i < count; ++i) {
        // Reads world corners, so each source box must be up to date. This box may be among them,
        // as its world corners stay unchanged until Update.
        Grow(localMin, localMax, boxes[i].worldMin);
        Grow(localMin, localMax, boxes[i].worldMax);
    }
    Update(false);
}

void BoundingBox::SetScaled(const BoundingBox& other, float factor)
{
    // The other box may be this one: take its centre and half size first.
    Vector3 otherCentre = other.centre;
    Vector3 scaledHalf = other.halfSize * factor;
    Clear();
    localMin = otherCentre - scaledHalf;
    localMax = otherCentre + scaledHalf;
    Update(false);
}

void BoundingBox::Update(bool withTransform)
{
    if (withTransform) {
        Vector3 min, max;
        StartFit(min, max);
        // Bits 0, 1 and 2 of the index pick the maximum in x, y and z: corner 5 takes maximum x,
        // minimum y, maximum z.
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p((corner & 1) ? localMax.x : localMin.x, (corner & 2) ? localMax.y : localMin.y,
                      (corner & 4) ? localMax.z : localMin.z);
            Grow(min, max, transform.TransformPoint(p));
        }
        worldMin = min;
        worldMax = max;
    } else {
        transform.SetIdentity();
        secondMatrix.SetIdentity();
        worldMin = localMin;
        worldMax = localMax;
    }
    // World x from 2 to 6 gives half size 2 and centre 4.
    halfSize = (worldMax - worldMin) * 0.5f;
    centre = worldMin + halfSize;
    radius = std::sqrt(halfSize.x * halfSize.x + halfSize.y * halfSize.y + halfSize.z * halfSize.z);
}

bool BoundingBox::Intersects(const BoundingBox& a, const BoundingBox& b)
{
    // A box fitted to no points has half sizes of -100000, so the sum is negative against ordinary
    // boxes and the test fails.
    return std::fabs(a.centre.x - b.centre.x) <= a.halfSize.x + b.halfSize.x &&
           std::fabs(a.centre.y - b.centre.y) <= a.halfSize.y + b.halfSize.y &&
           std::fabs(a.centre.z - b.centre.z) <= a.halfSize.z + b.halfSize.z;
}

} // namespace VantorEngine
