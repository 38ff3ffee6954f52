#pragma once
// The pose of one bone in one frame, as stored in model files: 10 floats.
// The record of bone b in frame f is number f x bone count + b.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace VantorEngine {

struct BoneKeyframe {
    Vector3 translation;
    Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

} // namespace VantorEngine
