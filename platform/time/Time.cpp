/*
 * Derives the tick count and the high-resolution counter from one nanosecond reading, so both
 * follow the same clock. That reading comes from the steady clock, or from a stored count while
 * the manual clock is on; sleeping then adds to the count instead of blocking. Timer periods only
 * change a tally and affect no clock.
 */
#include "platform/time/Time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {

constexpr uint64_t NanosecondsPerSecond = 1000000000ull;
constexpr uint64_t NanosecondsPerMillisecond = 1000000ull;

// The manual clock is read and advanced from the main thread and the worker
// thread alike, so its state is atomic.
std::atomic<bool> manualClock{false};
std::atomic<uint64_t> manualNanoseconds{0};
std::atomic<bool> timerResolutionAvailable{true};
std::atomic<int> openTimerPeriods{0};

uint64_t Nanoseconds()
{
    if (manualClock.load())
        return manualNanoseconds.load();
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
}

} // namespace

uint32_t TickCount()
{
    // Truncating to 32 bits gives the wrap of a millisecond tick count.
    return static_cast<uint32_t>(Nanoseconds() / NanosecondsPerMillisecond);
}

uint64_t CounterValue()
{
    return Nanoseconds();
}

uint64_t CounterFrequency()
{
    // The counter is in nanoseconds, so a difference of 16000000 divided by this is 0.016 seconds.
    return NanosecondsPerSecond;
}

void SleepMilliseconds(uint32_t milliseconds)
{
    if (manualClock.load()) {
        // The product is 64-bit: 5000 ms becomes 5000000000 ns, which 32 bits could not hold.
        manualNanoseconds.fetch_add(uint64_t(milliseconds) * NanosecondsPerMillisecond);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool QueryTimerResolution(uint32_t& minimumPeriodMs)
{
    if (!timerResolutionAvailable.load())
        return false;
    minimumPeriodMs = 1;
    return true;
}

void BeginTimerPeriod(uint32_t)
{
    openTimerPeriods.fetch_add(1);
}

void EndTimerPeriod(uint32_t)
{
    openTimerPeriods.fetch_sub(1);
}

void SetManualClock(bool enabled)
{
    // Zeroed before the switch, so a reader that finds the clock newly on does not get a count
    // left from earlier use.
    manualNanoseconds.store(0);
    manualClock.store(enabled);
}

void AdvanceManualClock(uint64_t nanoseconds)
{
    manualNanoseconds.fetch_add(nanoseconds);
}

void SetTimerResolutionAvailable(bool available)
{
    timerResolutionAvailable.store(available);
}

int OpenTimerPeriods()
{
    return openTimerPeriods.load();
}

} // namespace platform
