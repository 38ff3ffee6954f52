#pragma once
// The managers' table of the objects they own. Slots hold the objects (a slot
// is empty once its object is destroyed); the live indices list the occupied
// slots in creation order, the order of the per-frame work; the free indices
// are the emptied slots, the most recently freed reused first. Slot indices
// stay inside the manager. The table deletes every live object when it goes.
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
    T* Create(Make make) {
        uint32_t index = static_cast<uint32_t>(slots.size());
        if (!freeIndices.empty()) {
            index = freeIndices.back();
            freeIndices.pop_back();
        }
        liveIndices.push_back(index);
        T* object = make();
        if (index == slots.size())
            slots.push_back(object);
        else
            slots[index] = object;
        return object;
    }

    // Takes ownership of an object made elsewhere, as Create does.
    T* Add(T* object) {
        return Create([object] { return object; });
    }

    // Whether the object is one of the live objects (null never is).
    bool Holds(const T* object) const {
        return object && std::any_of(liveIndices.begin(), liveIndices.end(),
                                     [&](uint32_t index) { return slots[index] == object; });
    }

    // Deletes a live object; null or an object the table does not hold is
    // left alone.
    void Destroy(T* object) {
        if (!object) return;
        for (auto live = liveIndices.begin(); live != liveIndices.end(); ++live) {
            if (slots[*live] != object) continue;
            const uint32_t index = *live;
            delete object;
            slots[index] = nullptr;
            freeIndices.push_back(index);
            liveIndices.erase(live);
            return;
        }
    }

    // Deletes every live object in creation order and empties the table; for
    // owners whose objects must go before something else the owner holds.
    void Clear() {
        for (uint32_t index : liveIndices) delete slots[index];
        liveIndices.clear();
        freeIndices.clear();
        slots.clear();
    }

    // Calls work(object) for every live object in creation order.
    template <typename Work>
    void ForEach(Work work) const {
        for (uint32_t index : liveIndices) work(slots[index]);
    }

    std::deque<uint32_t> freeIndices;
    std::vector<uint32_t> liveIndices;
    std::vector<T*> slots;
};

} // namespace VantorEngine
