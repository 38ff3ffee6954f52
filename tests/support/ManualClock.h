#pragma once
// Runs a test on the platform's manual clock, so that timers read exact times
// and nothing sleeps for real.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/time/Time.h"

namespace TestSupport {

constexpr uint64_t Milliseconds(uint64_t ms)
{
    return ms * 1000000ull;
}
constexpr uint64_t Hours(uint64_t h)
{
    return h * 3600ull * 1000000000ull;
}

class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetManualClock(true); }
    void TearDown() override
    {
        platform::SetManualClock(false);
        platform::SetTimerResolutionAvailable(true);
    }
    static void Advance(uint64_t nanoseconds) { platform::AdvanceManualClock(nanoseconds); }
};

// Names the cases of a test run on both clocks (parameter true: the counter).
inline std::string ClockName(const ::testing::TestParamInfo<bool>& param)
{
    return param.param ? "PerformanceCounter" : "MillisecondClock";
}

} // namespace TestSupport
