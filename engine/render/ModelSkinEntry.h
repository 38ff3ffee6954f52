#pragma once
// The weights of one vertex of a skinned model.
#include "engine/render/ModelSkinWeight.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {

struct ModelSkinEntry {
    uint16_t weightCount = 0;
    std::vector<ModelSkinWeight> weights;
};

} // namespace VantorEngine
