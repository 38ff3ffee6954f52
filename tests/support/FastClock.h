#pragma once
// While it lives, the platform's clocks run on the manual clock, moved on by
// a thread at four times the real pace: the logos, the fades and the screens
// that run on their own timers pass in a fraction of their real time.
#include "tests/support/TickingClock.h"

#include "platform/time/Time.h"

namespace TestSupport {

class FastClock {
public:
    FastClock() = default;
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;

private:
    // Switched on before the ticking starts and off after it has stopped.
    struct ManualClockSwitch {
        ManualClockSwitch() { platform::SetManualClock(true); }
        ~ManualClockSwitch() { platform::SetManualClock(false); }
    };
    ManualClockSwitch manual;
    TickingClock ticking;
};

} // namespace TestSupport
