/*
 * Checks how a timer turns clock counts into seconds across starts, pauses, long runs and a wrap
 * of the tick count. A test moves a manual clock with Advance and then reads GetTime, so expected
 * values are sums of the steps. The parameterised cases build timers through MakeTimer and run
 * once per clock, while the wrap case sets up its own.
 */
#include "engine/core/Timer.h"

#include <gtest/gtest.h>

#include "platform/time/Time.h"
#include "tests/support/ManualClock.h"

namespace {

using TestSupport::Hours;
using TestSupport::Milliseconds;
using VantorEngine::Timer;

// Every case runs on both clocks.
class TimerTest : public TestSupport::ManualClockTest, public ::testing::WithParamInterface<bool> {
protected:
    // Made the way the game makes its timers: clock chosen, unpaused, reset.
    Timer MakeTimer(float seconds)
    {
        Timer timer;
        timer.usePerformanceCounter = GetParam();
        if (timer.usePerformanceCounter)
            timer.frequency = static_cast<int64_t>(platform::CounterFrequency());
        timer.paused = false;
        timer.Reset(seconds);
        return timer;
    }
};
TEST_P(TimerTest, ReadsSecondsSinceItsStart)
{
    // Time already on the clock shows that the reading counts from Reset.
    Advance(Hours(3));
    Timer timer = MakeTimer(0.0f);
    EXPECT_FLOAT_EQ(timer.GetTime(), 0.0f);
    Advance(Milliseconds(1500));
    EXPECT_FLOAT_EQ(timer.GetTime(), 1.5f);
}

TEST_P(TimerTest, ResetToSecondsReadsThemAtOnceAndUnpauses)
{
    Timer timer = MakeTimer(0.0f);
    timer.Pause(true);
    timer.Reset(2.5f);
    EXPECT_FALSE(timer.paused);
    EXPECT_FLOAT_EQ(timer.GetTime(), 2.5f);
    Advance(Milliseconds(500));
    EXPECT_FLOAT_EQ(timer.GetTime(), 3.0f);
}

TEST_P(TimerTest, PausedTimeDoesNotCount)
{
    Timer running = MakeTimer(0.0f);
    Timer paused = MakeTimer(0.0f);
    Advance(Milliseconds(1000));
    paused.Pause(true);
    Advance(Milliseconds(3000));
    EXPECT_FLOAT_EQ(paused.GetTime(), 1.0f) << "frozen while paused";
    paused.Pause(false);
    Advance(Milliseconds(2000));
    // The steps add up to 1 + 3 + 2 = 6 seconds; the other timer loses the 3 it was paused for.
    EXPECT_FLOAT_EQ(running.GetTime(), 6.0f);
    EXPECT_FLOAT_EQ(paused.GetTime(), 3.0f);
}

TEST_P(TimerTest, PausingTwiceKeepsTheFirstPauseStart)
{
    Timer timer = MakeTimer(0.0f);
    Advance(Milliseconds(1000));
    timer.Pause(true);
    Advance(Milliseconds(1000));
    // If this second call moved the pause start to 2 s, only one second would be taken out and the
    // reading would be 2.
    timer.Pause(true);
    Advance(Milliseconds(1000));
    timer.Pause(false);
    EXPECT_FLOAT_EQ(timer.GetTime(), 1.0f);
    timer.Pause(false);
    Advance(Milliseconds(1000));
    EXPECT_FLOAT_EQ(timer.GetTime(), 2.0f);
}

TEST_P(TimerTest, DifferencesOfCountsKeepMillisecondsAfterThirtyHours)
{
    Timer timer = MakeTimer(0.0f);
    Advance(Hours(30));
    // Thirty hours are 108000 s, where neighbouring floats lie about 0.008 s apart, too coarse for
    // a 16 ms step. Subtracting whole counts first keeps it.
    const int64_t before = timer.GetCount();
    Advance(Milliseconds(16));
    EXPECT_NEAR(timer.SecondsBetween(before, timer.GetCount()), 0.016f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TimerTest, ::testing::Values(false, true), TestSupport::ClockName);

class MillisecondTimerTest : public TestSupport::ManualClockTest {};

TEST_F(MillisecondTimerTest, ElapsedTimeSurvivesTheTickCountWrap)
{
    // Starts the timer 1000 ms before the 32-bit count wraps, so the later count is smaller than
    // the start and the difference must be taken modulo 2^32.
    Advance(Milliseconds((uint64_t(1) << 32) - 1000));
    Timer timer;
    timer.usePerformanceCounter = false;
    timer.paused = false;
    timer.Reset(0.0f);

    Advance(Milliseconds(3000));
    ASSERT_LT(platform::TickCount(), 3000u) << "the tick count has wrapped";
    EXPECT_FLOAT_EQ(timer.GetTime(), 3.0f);

    // A pause across the wrap is taken out the same way.
    timer.Pause(true);
    Advance(Milliseconds(2000));
    timer.Pause(false);
    EXPECT_FLOAT_EQ(timer.GetTime(), 3.0f);
}

} // namespace
