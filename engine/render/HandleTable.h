#pragma once
// The index tables of the texture and shader managers, whose callers hold
// integer handles: a table of pointers indexed by handle, the live handles in
// the order they were handed out, and the released handles, the most recently
// released reused first. A released slot keeps its stale pointer until reused.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace VantorEngine {

// Stores the object under the most recently released handle, else a new one
// at the end, lists the handle as live and returns it.
template <typename T>
uint32_t TakeHandle(std::deque<uint32_t>& freeHandles, std::vector<uint32_t>& liveHandles, std::vector<T*>& table,
                    T* object)
{
    uint32_t handle;
    if (!freeHandles.empty()) {
        handle = freeHandles.back();
        freeHandles.pop_back();
        table[handle] = object;
    } else {
        handle = static_cast<uint32_t>(table.size());
        table.push_back(object);
    }
    liveHandles.push_back(handle);
    return handle;
}

// Queues the handle for reuse and removes its first occurrence from the live
// handles, keeping the others' order.
inline void DropHandle(std::deque<uint32_t>& freeHandles, std::vector<uint32_t>& liveHandles, uint32_t handle)
{
    freeHandles.push_back(handle);
    const auto live = std::find(liveHandles.begin(), liveHandles.end(), handle);
    if (live != liveHandles.end())
        liveHandles.erase(live);
}

} // namespace VantorEngine
