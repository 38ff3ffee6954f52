/*
 * Checks the time manager and its timers on a clock that moves only when a test calls Advance, so
 * expected times are exact. The manager picks the clock of its default timer when it is
 * constructed: milliseconds if that resolution can be had, otherwise the performance counter.
 * Update then measures the time since the previous call, limits the frame time and counts frames
 * per second. The frame tests run on both clocks; the remaining ones cover how timers are
 * registered, deleted and given slots.
 */
#include "engine/core/TimeManager.h"

#include <gtest/gtest.h>

#include "engine/core/Timer.h"
#include "platform/time/Time.h"
#include "tests/support/ManualClock.h"

namespace {

using TestSupport::Hours;
using TestSupport::Milliseconds;
using VantorEngine::TimeManager;
using VantorEngine::Timer;

using TimeManagerTest = TestSupport::ManualClockTest;

TEST_F(TimeManagerTest, WithAMillisecondTimerTheDefaultTimerUsesIt)
{
    // Compared with the count found at the start, so periods opened elsewhere do not matter. The
    // inner block makes the manager's destructor run before the last check.
    const int openBefore = platform::OpenTimerPeriods();
    {
        TimeManager manager;
        EXPECT_EQ(manager.timerPeriod, 1u);
        EXPECT_EQ(platform::OpenTimerPeriods(), openBefore + 1);
        ASSERT_NE(manager.defaultTimer, nullptr);
        EXPECT_FALSE(manager.defaultTimer->usePerformanceCounter);
        EXPECT_FALSE(manager.defaultTimer->paused);
        EXPECT_EQ(manager.timers.liveIndices, std::vector<uint32_t>{0});
        EXPECT_EQ(manager.timers.slots[0], manager.defaultTimer);
    }
    EXPECT_EQ(platform::OpenTimerPeriods(), openBefore) << "the period is released";
}

TEST_F(TimeManagerTest, WithoutAMillisecondTimerTheDefaultTimerUsesTheCounter)
{
    // Must come before the manager is constructed, since the constructor chooses the clock.
    platform::SetTimerResolutionAvailable(false);
    const int openBefore = platform::OpenTimerPeriods();
    {
        TimeManager manager;
        EXPECT_EQ(manager.timerPeriod, 0u);
        EXPECT_TRUE(manager.defaultTimer->usePerformanceCounter);
        EXPECT_EQ(manager.defaultTimer->frequency, static_cast<int64_t>(platform::CounterFrequency()));
    }
    EXPECT_EQ(platform::OpenTimerPeriods(), openBefore);
}

// The frame time on both clocks of the default timer.
class FrameTimeTest : public TestSupport::ManualClockTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        TestSupport::ManualClockTest::SetUp();
        // The parameter true stands for the performance counter, which is chosen by making the
        // millisecond timer unavailable before the test body creates its manager.
        platform::SetTimerResolutionAvailable(!GetParam());
    }
};

TEST_P(FrameTimeTest, IsClampedToTheAnimationStep)
{
    struct Case {
        uint64_t frameNs;
        float expected;
    };
    const Case cases[] = {
        {Milliseconds(16), 0.016f},
        {Milliseconds(500), 0.1f}, // a stall moves animations by 0.1 s at most
        {200'000, 0.001f},         // 0.0002 s
        {0, 0.001f},               // two updates within one millisecond
        {Milliseconds(100), 0.1f},
        {Milliseconds(1), 0.001f},
    };
    TimeManager manager;
    for (const Case& c : cases) {
        // The first Update sets the starting point, so the second measures this case's step alone.
        // Results are held between 0.001 and 0.1 s.
        manager.Update();
        Advance(c.frameNs);
        manager.Update();
        EXPECT_NEAR(manager.frameTime, c.expected, 1e-6f) << c.frameNs << " ns";
    }
}

TEST_P(FrameTimeTest, StaysExactAfterThirtyHours)
{
    TimeManager manager;
    // 30 hours are 108000 s, where neighbouring floats lie 0.0078125 s apart. Subtracting two such
    // float times would give 0.015625 instead of 0.016, so the difference has to be taken before
    // the precision is lost.
    Advance(Hours(30));
    manager.Update();
    for (int frame = 0; frame < 5; ++frame) {
        Advance(Milliseconds(16));
        manager.Update();
        EXPECT_NEAR(manager.frameTime, 0.016f, 1e-6f) << "frame " << frame;
    }
}

TEST_P(FrameTimeTest, SixtyFramesInASecondCountSixty)
{
    TimeManager manager; // its timer starts at 0
    // 1/60 s in whole milliseconds, so both clocks see the same frames.
    const uint64_t frames[3] = {Milliseconds(17), Milliseconds(17), Milliseconds(16)};
    // Three frames take 50 ms, so 60 take exactly 1000 ms. The count must appear with frame 60 and
    // not one later, which leaves no room for rounding losses in the summed time.
    for (int frame = 1; frame <= 60; ++frame) {
        Advance(frames[frame % 3]);
        manager.Update();
        if (frame < 60) {
            EXPECT_EQ(manager.framesPerSecond, 0u) << "frame " << frame;
        }
    }
    EXPECT_EQ(manager.framesPerSecond, 60u);
    EXPECT_EQ(manager.frameCounter, 0);
}

TEST_P(FrameTimeTest, FramesPerSecondCountsTheUnclampedTime)
{
    TimeManager manager;
    // Two stalls of 0.6 s: the second completes a second although each frame
    // time handed out is only 0.1 s.
    Advance(Milliseconds(600));
    manager.Update();
    EXPECT_EQ(manager.framesPerSecond, 0u);
    // The sum is now 1.2 s: one second is used up for the count of 2, and the remaining 0.2 s
    // carries over. Summing the limited frame times would have reached only 0.2 s in total.
    Advance(Milliseconds(600));
    manager.Update();
    EXPECT_FLOAT_EQ(manager.frameTime, 0.1f);
    EXPECT_EQ(manager.framesPerSecond, 2u);
    EXPECT_NEAR(manager.secondAccumulator, 0.2f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, FrameTimeTest, ::testing::Values(false, true), TestSupport::ClockName);

TEST_F(TimeManagerTest, FrameTimeAcrossTheTickCountWrap)
{
    // Starts 10 ms before a 32-bit millisecond count returns to 0. The next step of 20 ms crosses
    // that point, and the difference must still be 20 ms.
    Advance(Milliseconds((uint64_t(1) << 32) - 10));
    TimeManager manager;
    manager.Update();
    Advance(Milliseconds(20));
    manager.Update();
    EXPECT_NEAR(manager.frameTime, 0.020f, 1e-6f);
}

TEST_F(TimeManagerTest, CreateTimerResetsAndRegisters)
{
    TimeManager manager;
    Timer* counterTimer = manager.CreateTimer(true, 2.5f);
    EXPECT_TRUE(counterTimer->usePerformanceCounter);
    EXPECT_EQ(counterTimer->frequency, static_cast<int64_t>(platform::CounterFrequency()));
    // The clock has not moved since the timer was created, so the time read is the starting value
    // itself.
    EXPECT_FLOAT_EQ(counterTimer->GetTime(), 2.5f);
    Timer* millisecondTimer = manager.CreateTimer(false, 0.0f);
    EXPECT_FALSE(millisecondTimer->usePerformanceCounter);
    EXPECT_EQ(manager.timers.liveIndices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(manager.timers.slots[2], millisecondTimer);
}

TEST_F(TimeManagerTest, DeletedSlotsAreReusedLastFreedFirst)
{
    TimeManager manager; // the default timer holds slot 0
    // The manager takes ownership on registration, so these timers must come from new, and a
    // pointer must not be used after DeleteTimer.
    Timer* first = new Timer;
    Timer* second = new Timer;
    Timer* third = new Timer;
    manager.RegisterTimer(first);
    manager.RegisterTimer(second);
    manager.RegisterTimer(third);

    manager.DeleteTimer(second);
    EXPECT_EQ(manager.timers.slots[2], nullptr);
    EXPECT_EQ(manager.timers.liveIndices, (std::vector<uint32_t>{0, 1, 3}));

    Timer* fourth = new Timer;
    manager.RegisterTimer(fourth);
    EXPECT_EQ(manager.timers.slots[2], fourth);
    // The new timer takes slot 2 but joins the end of the live list, which follows the order of
    // registration and not the slot numbers.
    EXPECT_EQ(manager.timers.liveIndices, (std::vector<uint32_t>{0, 1, 3, 2}));

    manager.DeleteTimer(first);
    manager.DeleteTimer(third);
    Timer* fifth = new Timer;
    manager.RegisterTimer(fifth);
    EXPECT_EQ(manager.timers.slots[3], fifth) << "the most recently freed slot";
    EXPECT_EQ(manager.timers.slots.size(), 4u);
    // The manager deletes the timers still registered (checked under the
    // sanitizers and valgrind).
}

TEST_F(TimeManagerTest, DeleteIgnoresNullAndUnregisteredTimers)
{
    TimeManager manager;
    manager.DeleteTimer(nullptr);
    // This timer lives on the stack, so deleting it would be an error; the manager has to
    // recognise that it does not own it.
    Timer stranger;
    manager.DeleteTimer(&stranger);
    EXPECT_EQ(manager.timers.liveIndices, std::vector<uint32_t>{0});
    // An ignored call must not release a slot either, or a slot still in use could be given out
    // again.
    EXPECT_TRUE(manager.timers.freeIndices.empty());
}

} // namespace
