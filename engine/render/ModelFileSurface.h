#pragma once
// One surface of a model file as read: its indices, where its vertex records
// start and how many there are, and its entry in the model's shader library.
#include <cstdint>
#include <vector>

namespace VantorEngine {

struct ModelFileSurface {
    std::vector<uint32_t> indices;
    // Position of the surface's first record: in the vertex buffer (static and
    // skinned models) or in the morph data (morph models).
    uint32_t firstRecord = 0;
    uint32_t recordCount = 0;
    // Morph models: the lowest index and the index span (highest - lowest + 1,
    // 0 without indices).
    uint32_t lowestIndex = 0;
    uint32_t indexSpan = 0;
    uint32_t shaderEntry = 0;
};

} // namespace VantorEngine
