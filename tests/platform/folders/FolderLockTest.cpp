#include "platform/folders/FolderLock.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(FolderLock, OneHolderAtATimeAndReleasedWithTheObject)
{
    TestSupport::TempFolder temp;
    {
        platform::FolderLock first(temp.Path());
        ASSERT_TRUE(first.Held());
        EXPECT_FALSE(platform::FolderLock::TryLock(temp.Path()).Held());
    }
    EXPECT_TRUE(platform::FolderLock::TryLock(temp.Path()).Held());
}

TEST(FolderLock, AWaitingWriterGoesOnOnceTheHolderLetsGo)
{
    TestSupport::TempFolder temp;
    std::atomic<bool> acquired{false};
    std::thread waiter;
    {
        platform::FolderLock holder(temp.Path());
        waiter = std::thread([&] {
            platform::FolderLock lock(temp.Path());
            acquired = lock.Held();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(acquired);
    }
    waiter.join();
    EXPECT_TRUE(acquired);
}

TEST(FolderLock, AMissingFolderGivesNoLockAndNoWait)
{
    TestSupport::TempFolder temp;
    platform::FolderLock lock(temp.File("missing"));
    EXPECT_FALSE(lock.Held());
}

} // namespace
