#pragma once
// The event buffer of an input device, between two reads. No press, release
// or key is ever dropped: however many arrive before the reader comes, each
// waits for it, in order. Movement is what fills a buffer on a slow frame (a
// mouse reports a hundred moves a second): once the buffer holds its size, a
// movement is added into the latest movement of its kind that no press or
// release follows, so the total stays what the device did and the buffer
// grows only by the presses and releases themselves.
#include "platform/input/InputEvent.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace platform {

template <typename Event>
class EventBuffer {
public:
    // How many events the buffer holds before movement is merged; 0 turns
    // the buffer off (and empties it).
    void SetCapacity(std::size_t events)
    {
        capacity = events;
        if (capacity == 0)
            pending.clear();
    }
    void Clear() { pending.clear(); }
    void Push(const Event& event)
    {
        if (capacity == 0)
            return;
        if (pending.size() >= capacity && MergeIntoLatestMovement(event))
            return;
        pending.push_back(event);
    }
    InputResult Read(std::vector<Event>& out, std::size_t maxEvents)
    {
        out.clear();
        if (capacity == 0)
            return InputResult::NotBuffered;
        auto end = pending.begin() + static_cast<std::ptrdiff_t>(std::min(maxEvents, pending.size()));
        out.assign(pending.begin(), end);
        pending.erase(pending.begin(), end);
        return InputResult::Ok;
    }

private:
    // Only into the movements after the last press or release, so that no
    // movement is moved to the other side of one.
    bool MergeIntoLatestMovement(const Event& event)
    {
        if (!IsMovement(event))
            return false;
        for (auto it = pending.rbegin(); it != pending.rend() && IsMovement(*it); ++it) {
            if (SameMovement(*it, event)) {
                AddMovement(*it, event);
                return true;
            }
        }
        return false;
    }

    std::size_t capacity = 0;
    std::deque<Event> pending;
};

} // namespace platform
