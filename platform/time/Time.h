#pragma once
// Clocks of the program: a millisecond tick count, a high-resolution counter,
// sleeping, and the millisecond timer resolution the time manager asks for.
// All of them run on the steady clock, or on the manual clock while a test
// has switched it on.
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, as a 32-bit count that wraps after
// about 49.7 days. Elapsed times are unsigned differences of two counts.
uint32_t TickCount();

// The high-resolution counter and its counts per second.
uint64_t CounterValue();
uint64_t CounterFrequency();

// Puts the calling thread to sleep; on the manual clock it advances the clock
// instead and returns at once.
void SleepMilliseconds(uint32_t milliseconds);

// The finest millisecond timer period the host offers. Returns false when no
// millisecond timer is available (only ever through the test seam below).
bool QueryTimerResolution(uint32_t& minimumPeriodMs);
// Requests and releases a timer period; every begin is matched by an end.
// The steady clock already has the resolution, so these only keep count.
void BeginTimerPeriod(uint32_t periodMs);
void EndTimerPeriod(uint32_t periodMs);

// Test seam. While the manual clock is on, TickCount, CounterValue and
// SleepMilliseconds follow a clock that only moves when told to. Switching it
// on sets it to 0.
void SetManualClock(bool enabled);
void AdvanceManualClock(uint64_t nanoseconds);
// Makes QueryTimerResolution fail (false) or succeed again (true).
void SetTimerResolutionAvailable(bool available);
// The number of timer periods begun and not yet ended.
int OpenTimerPeriods();

} // namespace platform
