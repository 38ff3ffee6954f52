/*
 * Keeps a start point on the chosen clock and gets each reading by subtracting it from the current
 * count. Reset and Pause only move that start point, so no per-frame call is needed. The counter
 * uses the 64-bit fields and the tick count the 32-bit ones, so the clock must not change without
 * a new Reset.
 */
#include "engine/core/Timer.h"

#include "platform/time/Time.h"

namespace VantorEngine {

void Timer::Reset(float seconds)
{
    paused = false;
    if (usePerformanceCounter) {
        const auto offset = static_cast<int64_t>(static_cast<double>(frequency) * seconds);
        start = static_cast<int64_t>(platform::CounterValue()) - offset;
    } else {
        // The start is put back into the past: Reset(2.5) sets it 2500 ms before now, and GetCount
        // then gives 2500.
        const auto offset = static_cast<uint32_t>(static_cast<int64_t>(seconds * 1000.0));
        startMs = platform::TickCount() - offset;
    }
}

void Timer::Pause(bool on)
{
    if (paused == on)
        return;
    paused = on;
    // With a start of 1000, a pause at 4000 and a resume at 9000, the start becomes 6000 and the
    // reading stays 3000.
    if (usePerformanceCounter) {
        const auto now = static_cast<int64_t>(platform::CounterValue());
        if (on)
            pauseStart = now;
        else
            start += now - pauseStart;
    } else {
        const uint32_t now = platform::TickCount();
        if (on)
            pauseStartMs = now;
        else
            startMs += now - pauseStartMs;
    }
}

float Timer::GetTime() const
{
    return SecondsBetween(0, GetCount());
}

int64_t Timer::GetCount() const
{
    if (usePerformanceCounter) {
        const int64_t now = paused ? pauseStart : static_cast<int64_t>(platform::CounterValue());
        return now - start;
    }
    // Unsigned difference: a wrap of the tick count between start and now
    // still gives the right elapsed time.
    const uint32_t now = paused ? pauseStartMs : platform::TickCount();
    return static_cast<uint32_t>(now - startMs);
}

float Timer::SecondsBetween(int64_t earlierCount, int64_t laterCount) const
{
    if (usePerformanceCounter)
        return static_cast<float>(static_cast<double>(laterCount - earlierCount) / static_cast<double>(frequency));
    // Millisecond readings are 32-bit: their difference is taken the same way.
    const auto elapsedMs = static_cast<uint32_t>(laterCount - earlierCount);
    return static_cast<float>(elapsedMs * 0.001);
}

} // namespace VantorEngine
