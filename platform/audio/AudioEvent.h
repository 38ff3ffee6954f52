#pragma once
// A flag that the mixer raises when a buffer's play cursor passes a notified
// position, and that the engine polls without waiting. Taking it lowers it
// again, so each pass is seen once.
#include <atomic>

namespace platform {

class AudioEvent {
public:
    AudioEvent() = default;
    AudioEvent(const AudioEvent&) = delete;
    AudioEvent& operator=(const AudioEvent&) = delete;

    void Signal() { signalled.store(true, std::memory_order_release); }
    // True when the event was signalled since the last successful take; never blocks.
    bool TryTake() { return signalled.exchange(false, std::memory_order_acq_rel); }

private:
    std::atomic<bool> signalled{false};
};

} // namespace platform
