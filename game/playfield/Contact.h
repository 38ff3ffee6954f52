#pragma once
// One contact the collision world found for a sweep, in the unit space of
// the sphere (the world divided by the sphere's radius).
#include "engine/core/Vector3.h"
#include "game/playfield/ContactKind.h"

#include <cstdint>

namespace Corvalid {

struct Contact {
    int32_t triangle = 0;
    int32_t kind = ContactFace;
    // The point of the triangle that is touched.
    VantorEngine::Vector3 point;
    // The plane the sphere touches.
    VantorEngine::Vector3 normal;
    float d = 0.0f;
    // How far the centre travels along the normalised motion before the
    // touch; negative for an embedded contact.
    float distance = 0.0f;
    // Set for a rim contact found by the swept test of an edge or corner
    // that the face test cannot see: the sphere reports the plane it touches
    // there rather than the triangle's.
    bool ownPlane = false;
};

} // namespace Corvalid
