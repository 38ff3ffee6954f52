#pragma once
// Axis-aligned box kept by models, octree nodes, bones and game objects: the
// box in its owner's space and, after an update, in world space with its
// centre, half size and enclosing radius.
//
// The fitting operations start from +-100000, so coordinates are expected to
// lie within that range.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

namespace VantorEngine {

class BoundingBox {
public:
    Vector3 localMin, localMax;
    // Set by the owner before Update(true): its upper three rows move the
    // local box into world space.
    Matrix4 transform;
    // Reset and copied together with the transform; nothing here reads it.
    Matrix4 secondMatrix;
    Vector3 worldMin, worldMax;
    Vector3 centre;
    Vector3 halfSize;
    // Radius of the sphere around centre that encloses the world box.
    float radius;

    // An empty box at the origin with identity matrices and radius 0.
    BoundingBox();
    BoundingBox(const Vector3& min, const Vector3& max);
    // The box around four points.
    explicit BoundingBox(const Vector3* fourPoints);

    // Zeroes the local and world corners, centre and half size; the matrices
    // and the radius keep their previous values.
    void Clear();

    // Local box from two corners, taken as given (no ordering), then updated
    // without transform.
    void Set(const Vector3& min, const Vector3& max);
    // Local box around the points (no points: the inverted box
    // +100000 .. -100000), then updated without transform.
    void FitPoints(int count, const Vector3* points);
    void FitCorners(const Vector3* fourPoints);
    // Local box around the world boxes of the given boxes, then updated
    // without transform.
    void FitBoxes(int count, const BoundingBox* boxes);
    // A box about the other box's world centre with its half size times
    // factor, updated without transform.
    void SetScaled(const BoundingBox& other, float factor);

    // Without transform: both matrices become the identity and the world box
    // is the local one. With transform: the eight local corners are moved by
    // the transform and the world box is fitted around them. Either way the
    // centre, half size and radius follow.
    void Update(bool withTransform);

    // True when the world boxes overlap or touch on all three axes.
    static bool Intersects(const BoundingBox& a, const BoundingBox& b);
};

} // namespace VantorEngine
