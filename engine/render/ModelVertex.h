#pragma once
// Position, normal and texture coordinate of one vertex: a vertex of a model
// file, and the record of one vertex in one frame of a morph model.
#include "engine/core/Vector3.h"

namespace VantorEngine {

struct ModelVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

} // namespace VantorEngine
