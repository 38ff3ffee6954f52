#pragma once
// Lends out the engine's large temporary buffers (file contents, image pixels,
// model data). Seven big pool blocks live for the whole run, so the usual
// load-decode-free cycle touches the heap only when a request is larger than
// every free pool block. Every block lent out is recorded in one fixed table.
// Any failure ends the program through Log::Fatal.
#include "engine/core/MemoryBlock.h"

#include <cstdint>

namespace VantorEngine {

class Log;

class MemoryManager {
public:
    static constexpr int SlotCount = 4096;

    explicit MemoryManager(Log* log);
    ~MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // At least size bytes, uninitialised: the smallest free pool block that
    // fits when pooled, else exactly size bytes from the heap.
    void* Allocate(uint32_t size, bool pooled);
    // Gives back a pointer that Allocate returned.
    void Free(void* data);

    Log* log;
    MemoryBlock* slots;
    int poolCount = 0;

private:
    void AddPoolBlock(uint32_t size);
    [[noreturn]] void FailAllocation(uint32_t size);
};

} // namespace VantorEngine
