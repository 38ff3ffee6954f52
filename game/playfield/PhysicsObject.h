#pragma once
// One object of the collision world: a box or a mesh under a matrix, with
// the caller's identifier and the world box the broad phase tests.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"

#include <cstdint>

namespace VantorEngine {
class Model;
}

namespace Corvalid {

struct PhysicsObject {
    int32_t id = 0;
    VantorEngine::BoundingBox box;
    // The mesh, not owned; null for a box object.
    const VantorEngine::Model* model = nullptr;
    bool hasMatrix = false;
    VantorEngine::Matrix4 matrix;
    VantorEngine::BoundingBox worldBox;
};

} // namespace Corvalid
