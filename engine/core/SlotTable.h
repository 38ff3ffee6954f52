#pragma once
// The managers' table of the objects they own. Slots hold the objects (a slot
// is empty once its object is destroyed); the live indices list the occupied
// slots in creation order, the order of the per-frame work; the free indices
// are the emptied slots, the most recently freed reused first. Managers whose
// callers hold pointers keep slot indices to themselves; managers whose
// callers hold integer handles hand the slot index out as the handle (Insert,
// At, DestroyAt). The table deletes every live object when it goes.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace VantorEngine {

template <typename T>
class SlotTable {
public:
    SlotTable() = default;
    ~SlotTable() { Clear(); }
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    // Reserves the most recently freed slot, else a new one at the end, lists
    // it as live, and only then makes the object (make() returns it) and
    // stores it there.
    template <typename Make>
    T* Create(Make make)
    {
        const uint32_t index = Reserve();
        T* object = make();
        Store(index, object);
        return object;
    }

    // Takes ownership of an object made elsewhere, as Create does.
    T* Add(T* object)
    {
        return Create([object] { return object; });
    }

    // Takes ownership as Add does and returns the object's slot index, which
    // stays its handle until DestroyAt.
    uint32_t Insert(T* object)
    {
        const uint32_t index = Reserve();
        Store(index, object);
        return index;
    }

    // The object under a handle; null once it was destroyed. The handle must
    // have been given by Insert.
    T* At(uint32_t index) const { return slots[index]; }

    // Whether the object is one of the live objects (null never is).
    bool Holds(const T* object) const
    {
        return object && std::any_of(liveIndices.begin(), liveIndices.end(),
                                     [&](uint32_t index) { return slots[index] == object; });
    }

    // Deletes a live object; null or an object the table does not hold is
    // left alone.
    void Destroy(T* object)
    {
        if (!object)
            return;
        for (auto live = liveIndices.begin(); live != liveIndices.end(); ++live) {
            if (slots[*live] != object)
                continue;
            Free(live);
            return;
        }
    }

    // Deletes the live object under a handle; a handle that is not live is
    // left alone.
    void DestroyAt(uint32_t index)
    {
        const auto live = std::find(liveIndices.begin(), liveIndices.end(), index);
        if (live != liveIndices.end())
            Free(live);
    }

    // Takes the live object under a handle out of the table without deleting
    // it (the caller owns it again) and frees the handle; null when the
    // handle is not live.
    T* Remove(uint32_t index)
    {
        const auto live = std::find(liveIndices.begin(), liveIndices.end(), index);
        if (live == liveIndices.end())
            return nullptr;
        T* object = slots[index];
        slots[index] = nullptr;
        freeIndices.push_back(index);
        liveIndices.erase(live);
        return object;
    }

    // Deletes every live object in creation order and empties the table; for
    // owners whose objects must go before something else the owner holds.
    void Clear()
    {
        for (uint32_t index : liveIndices)
            delete slots[index];
        liveIndices.clear();
        freeIndices.clear();
        slots.clear();
    }

    // Calls work(object) for every live object in creation order.
    template <typename Work>
    void ForEach(Work work) const
    {
        for (uint32_t index : liveIndices)
            work(slots[index]);
    }

    std::deque<uint32_t> freeIndices;
    std::vector<uint32_t> liveIndices;
    std::vector<T*> slots;

private:
    // Takes the most recently freed slot, else a new one at the end, and
    // lists it as live.
    uint32_t Reserve()
    {
        uint32_t index = static_cast<uint32_t>(slots.size());
        if (!freeIndices.empty()) {
            index = freeIndices.back();
            freeIndices.pop_back();
        }
        liveIndices.push_back(index);
        return index;
    }

    void Store(uint32_t index, T* object)
    {
        if (index == slots.size())
            slots.push_back(object);
        else
            slots[index] = object;
    }

    void Free(std::vector<uint32_t>::iterator live) { delete Remove(*live); }
};

} // namespace VantorEngine
