#pragma once
// Where one file lies inside a pack: absolute offset and size in bytes.
#include <cstdint>

namespace VantorEngine {

struct PackEntry {
    uint32_t offset = 0;
    uint32_t size = 0;
};

} // namespace VantorEngine
