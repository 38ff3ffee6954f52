#pragma once
// A pausable stopwatch reading seconds since it was started, on one of two
// clocks: the millisecond tick count or the high-resolution counter.
//
// A timer has no constructor of its own: its maker sets usePerformanceCounter
// (and frequency, from platform::CounterFrequency, for the counter), clears
// paused and calls Reset. The time manager's CreateTimer does all of that.
#include <cstdint>

namespace VantorEngine {

class Timer {
public:
    // Reads seconds from now on, unpaused.
    void Reset(float seconds);
    // Pausing freezes the reading; resuming moves the start forward by the
    // time spent paused. Nothing when already in the asked state.
    void Pause(bool on);
    // Seconds elapsed, not counting paused time.
    float GetTime() const;

    // The elapsed time in the clock's own counts (milliseconds, or counter
    // counts), and the seconds between two such readings. Frame times are
    // taken this way: a difference of two float readings loses the
    // milliseconds once a timer has run for hours.
    int64_t GetCount() const;
    float SecondsBetween(int64_t earlierCount, int64_t laterCount) const;

    bool usePerformanceCounter = false;
    bool paused = false;
    int64_t frequency = 0;
    int64_t start = 0;
    int64_t pauseStart = 0;
    uint32_t startMs = 0;
    uint32_t pauseStartMs = 0;
};

} // namespace VantorEngine
