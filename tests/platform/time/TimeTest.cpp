/*
 * Checks the tick count, the counter, sleeping and the timer resolution, mostly on a manual clock
 * that moves only when a test advances it or sleeps. The manual clock counts nanoseconds, and the
 * tick count is the same time in whole milliseconds, cut to 32 bits. One test runs on the real
 * clock and so checks lower bounds only.
 */
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include "tests/support/ManualClock.h"

namespace {

using ManualClock = TestSupport::ManualClockTest;

TEST_F(ManualClock, StartsAtZeroAndMovesOnlyWhenAdvanced)
{
    EXPECT_EQ(platform::TickCount(), 0u);
    EXPECT_EQ(platform::CounterValue(), 0u);
    platform::AdvanceManualClock(16'500'000);
    // 16,500,000 ns are 16.5 ms; the tick count drops the fraction.
    EXPECT_EQ(platform::TickCount(), 16u);
    EXPECT_EQ(platform::CounterValue(), 16'500'000u);
    EXPECT_EQ(platform::CounterFrequency(), 1'000'000'000u);
}

TEST_F(ManualClock, SleepAdvancesTheClock)
{
    platform::SleepMilliseconds(250);
    EXPECT_EQ(platform::TickCount(), 250u);
    EXPECT_EQ(platform::CounterValue(), 250'000'000u);
}

TEST_F(ManualClock, TickCountWrapsAfterThirtyTwoBits)
{
    const uint64_t wrapMs = uint64_t(1) << 32;
    // Five milliseconds short of the wrap the count is 0xFFFFFFFB; ten later it reads 5. The
    // unsigned difference 5 - 0xFFFFFFFB is still 10, so elapsed times survive one wrap.
    platform::AdvanceManualClock((wrapMs - 5) * 1'000'000);
    const uint32_t before = platform::TickCount();
    EXPECT_EQ(before, 0xFFFFFFFBu);
    platform::AdvanceManualClock(10'000'000);
    EXPECT_EQ(platform::TickCount(), 5u);
    EXPECT_EQ(platform::TickCount() - before, 10u);
}

TEST_F(ManualClock, SwitchingOnAgainRestartsAtZero)
{
    platform::AdvanceManualClock(1'000'000'000);
    platform::SetManualClock(true);
    EXPECT_EQ(platform::CounterValue(), 0u);
}

TEST(TimerResolution, ReportsOneMillisecondAndCountsOpenPeriods)
{
    uint32_t period = 0;
    ASSERT_TRUE(platform::QueryTimerResolution(period));
    EXPECT_EQ(period, 1u);

    // Compared with the count found here, so periods already open do not matter.
    const int open = platform::OpenTimerPeriods();
    platform::BeginTimerPeriod(period);
    EXPECT_EQ(platform::OpenTimerPeriods(), open + 1);
    platform::EndTimerPeriod(period);
    EXPECT_EQ(platform::OpenTimerPeriods(), open);
}

TEST_F(ManualClock, TimerResolutionCanBeMadeUnavailable)
{
    platform::SetTimerResolutionAvailable(false);
    uint32_t period = 7;
    EXPECT_FALSE(platform::QueryTimerResolution(period));
    // A failed query leaves the caller's value alone.
    EXPECT_EQ(period, 7u);
}

TEST(RealClock, SleepLastsAtLeastTheAskedTime)
{
    const uint64_t counterBefore = platform::CounterValue();
    const uint32_t ticksBefore = platform::TickCount();
    platform::SleepMilliseconds(5);
    EXPECT_GE(platform::CounterValue() - counterBefore, 5u * platform::CounterFrequency() / 1000);
    EXPECT_GE(platform::TickCount() - ticksBefore, 4u);
}

} // namespace
