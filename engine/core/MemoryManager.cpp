#include "engine/core/MemoryManager.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <string>

namespace VantorEngine {

namespace {

// Big blocks first: with equal sizes the lowest slot wins, and the best-fit
// rule keeps the big blocks for big requests.
const uint32_t PoolSizes[] = {
    4194304, 4194304, 2097152, 1048576, 524288, 131072, 32768,
};

} // namespace

MemoryManager::MemoryManager(Log* log) : log(log), slots(new MemoryBlock[SlotCount])
{
    try {
        for (uint32_t size : PoolSizes)
            AddPoolBlock(size);
    } catch (...) {
        // The destructor does not run for a failed constructor: release here.
        for (int i = 0; i < poolCount; ++i)
            std::free(slots[i].data);
        delete[] slots;
        throw;
    }
}

MemoryManager::~MemoryManager()
{
    for (int i = 0; i < SlotCount; ++i)
        std::free(slots[i].data);
    delete[] slots;
}

void MemoryManager::AddPoolBlock(uint32_t size)
{
    void* data = std::malloc(size);
    if (!data)
        FailAllocation(size);
    slots[poolCount].inUse = false;
    slots[poolCount].size = size;
    slots[poolCount].data = data;
    ++poolCount;
}

void* MemoryManager::Allocate(uint32_t size, bool pooled)
{
    if (pooled && poolCount > 0) {
        int best = -1;
        for (int i = 0; i < poolCount; ++i) {
            if (!slots[i].inUse && slots[i].size >= size && (best < 0 || slots[i].size < slots[best].size))
                best = i;
        }
        if (best >= 0) {
            slots[best].inUse = true;
            return slots[best].data;
        }
    }

    int slot = poolCount;
    while (slot < SlotCount && slots[slot].inUse)
        ++slot;
    if (slot == SlotCount)
        FailAllocation(size);

    // A zero-byte request still gets a distinct pointer, so that it can be freed.
    void* data = std::malloc(size > 0 ? size : 1);
    if (!data)
        FailAllocation(size);
    slots[slot].data = data;
    slots[slot].size = size;
    slots[slot].inUse = true;
    return data;
}

void MemoryManager::Free(void* data)
{
    int slot = 0;
    while (slot < SlotCount && slots[slot].data != data)
        ++slot;
    if (slot == SlotCount)
        log->Fatal("Memory Manager: Failed to free unknown memory (0)");

    if (slot >= poolCount) {
        if (!slots[slot].data)
            log->Fatal("Memory Manager: Failed to free unknown memory (1)");
        std::free(slots[slot].data);
        slots[slot].data = nullptr;
    }
    slots[slot].inUse = false;
}

void MemoryManager::FailAllocation(uint32_t size)
{
    log->Fatal("Failed to allocate memory, " + std::to_string(size) + " bytes not available");
}

} // namespace VantorEngine
