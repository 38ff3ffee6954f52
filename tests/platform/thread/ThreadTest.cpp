/*
 * Runs real worker threads through platform::Thread and checks the platform::Event objects that
 * hold and release them. A worker that must be seen running blocks on a manual-reset event, so the
 * main thread can look at its state without a race, then sets the event and joins. What a worker
 * leaves in a plain variable is read only after the join.
 */
#include "platform/thread/Thread.h"
#include "tests/support/Deadline.h"

#include <atomic>
#include <pthread.h>

#include <gtest/gtest.h>

namespace {

// Long enough never to run out on a loaded machine; the waits below return
// as soon as the event is set.
constexpr uint32_t Forever = 10000;

TEST(Thread, RunsTheBodyUnderItsNameAndReportsItsEnd)
{
    platform::Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.HasEnded());

    platform::Event release(true);
    std::string seenName;
    ASSERT_TRUE(thread.Start("LoadGameObjects", [&] {
        // A Linux thread name takes 16 bytes with its terminating zero; "LoadGameObjects" has 15
        // characters and just fits.
        char buffer[16] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        seenName = buffer;
        release.Wait(Forever);
    }));
    EXPECT_EQ(thread.Name(), "LoadGameObjects");
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.HasEnded());

    release.Set();
    thread.Join();
    EXPECT_TRUE(thread.HasEnded());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(seenName, "LoadGameObjects");
}

TEST(Thread, MainThreadCanPollUntilTheWorkerHasEnded)
{
    platform::Thread thread;
    std::atomic<int> steps{0};
    ASSERT_TRUE(thread.Start("LoadGameLogic", [&] {
        for (int i = 0; i < 1000; ++i)
            steps.fetch_add(1);
    }));
    const TestSupport::Deadline deadline;
    // The deadline turns a worker that never ends into a failed assertion instead of an endless
    // loop.
    while (!thread.HasEnded() && !deadline.Passed())
        std::this_thread::yield();
    ASSERT_TRUE(thread.HasEnded());
    // Read before the join: HasEnded may turn true only once the body has run through.
    EXPECT_EQ(steps.load(), 1000);
    thread.Join();
}

TEST(Thread, OneWorkerAtATimeAndAnotherAfterTheJoin)
{
    platform::Thread thread;
    platform::Event release(true);
    ASSERT_TRUE(thread.Start("LoadGameObjects", [&] { release.Wait(Forever); }));
    // The first worker is still held by release, so the same object refuses a second one until the
    // join.
    EXPECT_FALSE(thread.Start("ChangeVideoMode", [] {}));
    release.Set();
    thread.Join();

    bool secondRan = false;
    ASSERT_TRUE(thread.Start("ChangeVideoMode", [&] { secondRan = true; }));
    thread.Join();
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(thread.Name(), "ChangeVideoMode");
    EXPECT_TRUE(thread.HasEnded());
}

TEST(Thread, JoinWithoutStartDoesNothing)
{
    platform::Thread thread;
    thread.Join();
    EXPECT_FALSE(thread.HasEnded());
}

TEST(Event, StartsAsAskedAndZeroTimeoutOnlyLooks)
{
    platform::Event clear(true);
    EXPECT_FALSE(clear.Wait(0));
    platform::Event set(true, true);
    EXPECT_TRUE(set.Wait(0));
}

TEST(Event, ManualResetStaysSetUntilReset)
{
    platform::Event event(true);
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, AutomaticResetIsConsumedByOneWait)
{
    platform::Event event(false);
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, WaitTimesOutWhenNobodySetsIt)
{
    platform::Event event(false);
    EXPECT_FALSE(event.Wait(10));
}

TEST(Event, WaitWakesWhenAnotherThreadSetsIt)
{
    platform::Event started(true);
    platform::Event event(false);
    platform::Thread thread;
    ASSERT_TRUE(thread.Start("Setter", [&] {
        // Whether Set comes before or during the main thread's wait, that wait succeeds, because
        // the event stays set until a wait consumes it.
        started.Wait(Forever);
        event.Set();
    }));
    started.Set();
    EXPECT_TRUE(event.Wait(Forever));
    thread.Join();
}

} // namespace
