#pragma once
// One bone's share of a skinned vertex: position and normal in that bone's
// space, and the weight of the bone.
#include "engine/core/Vector3.h"

#include <cstdint>

namespace VantorEngine {

struct ModelSkinWeight {
    uint32_t bone = 0;
    float weight = 0.0f;
    Vector3 position;
    Vector3 normal;
};

} // namespace VantorEngine
