#pragma once
// One slot of the memory manager's table.
#include <cstdint>

namespace VantorEngine {

struct MemoryBlock {
    bool inUse = false;
    uint32_t size = 0;
    void* data = nullptr;
};

} // namespace VantorEngine
