#pragma once
// The bounded event buffer of an input device. When more events arrive than it
// holds between two reads, the newest are dropped and the next read reports an
// overflow and empties the buffer, so the reader falls back to the state.
#include "platform/input/InputEvent.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace platform {

template <typename Event>
class EventBuffer {
public:
    void SetCapacity(std::size_t events)
    {
        capacity = events;
        while (pending.size() > capacity)
            pending.pop_back();
    }
    void Clear()
    {
        pending.clear();
        overflow = false;
    }
    void Push(const Event& event)
    {
        if (capacity == 0)
            return;
        if (pending.size() >= capacity) {
            overflow = true;
            return;
        }
        pending.push_back(event);
    }
    InputResult Read(std::vector<Event>& out, std::size_t maxEvents)
    {
        out.clear();
        if (capacity == 0)
            return InputResult::NotBuffered;
        if (overflow) {
            Clear();
            return InputResult::BufferOverflow;
        }
        auto end = pending.begin() + static_cast<std::ptrdiff_t>(std::min(maxEvents, pending.size()));
        out.assign(pending.begin(), end);
        pending.erase(pending.begin(), end);
        return InputResult::Ok;
    }

private:
    std::size_t capacity = 0;
    bool overflow = false;
    std::deque<Event> pending;
};

} // namespace platform
