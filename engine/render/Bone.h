#pragma once
// One bone of a skinned model's skeleton: its extent in bone space, its
// interpolated pose and the matrices built from that pose.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

struct Bone {
    Bone()
    {
        rotation = Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
        normalMatrix.SetIdentity();
        transform.SetIdentity();
    }

    // Non-zero: the bone is left out of the model's bounding box.
    uint8_t unbounded = 0;
    std::string name;
    // Extent in bone space; its transform is the bone transform after each
    // skeleton update.
    BoundingBox box;
    // Stored with the bone in the model file; not used.
    uint32_t values[2] = {0, 0};
    Quaternion rotation;
    Vector3 translation;
    Vector3 scale;
    // Rotation only: moves weight normals.
    Matrix4 normalMatrix;
    // Translation x rotation x scale: moves weight positions and the box.
    Matrix4 transform;
};

} // namespace VantorEngine
