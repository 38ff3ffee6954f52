#include "game/session/UserDataLock.h"

#include "platform/folders/FolderLock.h"
#include "platform/seam/ChildProgram.h"
#include "platform/time/Time.h"
#include "tests/game/session/AppFixture.h"
#include "tests/support/Deadline.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using Corvalid::UserDataLock;
using VantorEngine::LogMessageType;

class UserDataLockTest : public AppTests::AppFixture {
protected:
    void SetUp() override { UserDataLock::WaitAgain(); }
    void TearDown() override
    {
        platform::SetManualClock(false);
        UserDataLock::WaitAgain();
    }
    int Warnings() const
    {
        int count = 0;
        for (const VantorEngine::LogMessage& message : log.FrameMessagesCopy())
            count += message.type == LogMessageType::Warning ? 1 : 0;
        return count;
    }
};

// A program of the user's that keeps the lock (stopped, say): the first
// change waits the full ten seconds for it, on the program's clock, and says
// that it goes on without the lock and will not wait again; the changes after
// it do not wait and say nothing more, and take the lock once it is free.
TEST_F(UserDataLockTest, OnceAWaitHasRunOutTheRunDoesNotWaitAgain)
{
    const std::string folder = UsersDataHost();
    {
        UserDataLock made(&log, UserData());
    }
    ASSERT_TRUE(std::filesystem::exists(folder + "/.lock"));
    auto holder = std::make_unique<platform::ChildProgram>(
        "/bin/sh", std::vector<std::string>{"-c", "exec 9<\"$0\" && /usr/bin/flock 9 && exec /bin/sleep 600",
                                            folder + "/.lock"},
        temp.File("flock-output.txt"));
    TestSupport::Deadline deadline(std::chrono::minutes(1));
    while (platform::FolderLock::TryLock(folder).Held() && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(deadline.Passed()) << "the other program never held the lock";
    log.ClearFrameMessages();

    platform::SetManualClock(true);
    uint32_t before = platform::TickCount();
    {
        UserDataLock first(&log, UserData());
    }
    EXPECT_EQ(platform::TickCount() - before, 10000u);
    EXPECT_TRUE(Logged(LogMessageType::Warning,
                       "The user data in \"" + folder +
                           "\" is changed without its lock (another program has held it for 10000 ms); the rest "
                           "of this run does not wait for it"));
    EXPECT_EQ(Warnings(), 1);
    for (int change = 0; change < 4; ++change) {
        before = platform::TickCount();
        UserDataLock later(&log, UserData());
        EXPECT_EQ(platform::TickCount() - before, 0u);
    }
    EXPECT_EQ(Warnings(), 1);
    platform::SetManualClock(false);

    holder.reset();
    deadline = TestSupport::Deadline(std::chrono::minutes(1));
    while (!platform::FolderLock::TryLock(folder).Held() && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(deadline.Passed()) << "the other program never let go";
    {
        UserDataLock free(&log, UserData());
        EXPECT_FALSE(platform::FolderLock::TryLock(folder).Held()) << "the lock is not held once it is free";
    }
    EXPECT_EQ(Warnings(), 1);
}

} // namespace
