#include "platform/folders/FolderLock.h"

#include "platform/seam/ChildProgram.h"
#include "platform/time/Time.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds NoWait{0};
// A bound no wait of these tests reaches unless it never ends.
constexpr milliseconds Unbounded = std::chrono::minutes(10);

std::string LockFile(const TestSupport::TempFolder& temp)
{
    return temp.File(platform::FolderLock::LockFileName);
}

// Another process holding a lock (flock(1) on a descriptor of the path) until
// it is ended: the shell becomes the sleep that keeps the descriptor, so
// ending the child ends the lock. Holding() is true once this process can no
// longer take the folder's lock.
class OtherProcessHolding {
public:
    OtherProcessHolding(const TestSupport::TempFolder& temp, const std::string& path)
        : child("/bin/sh", {"-c", "exec 9<\"$0\" && /usr/bin/flock 9 && exec /bin/sleep 600", path},
                temp.File("flock-output.txt"))
    {}
    bool Holding(const TestSupport::TempFolder& temp)
    {
        TestSupport::Deadline deadline(std::chrono::minutes(1));
        while (child.Running() && !deadline.Passed()) {
            if (!platform::FolderLock::TryLock(temp.Path()).Held())
                return true;
            std::this_thread::sleep_for(milliseconds(10));
        }
        return false;
    }

private:
    platform::ChildProgram child;
};

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(FolderLock, OneHolderAtATimeAndReleasedWithTheObject)
{
    TestSupport::TempFolder temp;
    {
        platform::FolderLock first(temp.Path(), NoWait);
        ASSERT_TRUE(first.Held()) << first.Reason();
        EXPECT_TRUE(first.Reason().empty());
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
        platform::FolderLock holder(temp.Path(), NoWait);
        waiter = std::thread([&] {
            platform::FolderLock lock(temp.Path(), Unbounded);
            acquired = lock.Held();
        });
        std::this_thread::sleep_for(milliseconds(50));
        EXPECT_FALSE(acquired);
    }
    waiter.join();
    EXPECT_TRUE(acquired);
}

TEST(FolderLock, AMissingFolderGivesNoLockAndNoWait)
{
    TestSupport::TempFolder temp;
    platform::FolderLock lock(temp.File("missing"), Unbounded);
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Reason().find("No such file or directory"), std::string::npos) << lock.Reason();
}

// A lock another process keeps: the wait for it ends after its bound, or as
// soon as the program is asked to end, without the lock either way. A lock
// that is free is taken even then.
TEST(FolderLock, AWaitForAnotherProcessEndsAfterItsBoundOrOnTheRequestToEnd)
{
    TestSupport::TempFolder temp;
    {
        platform::FolderLock made(temp.Path(), NoWait);
        ASSERT_TRUE(made.Held()) << made.Reason();
    }
    OtherProcessHolding other(temp, LockFile(temp));
    ASSERT_TRUE(other.Holding(temp));

    auto start = std::chrono::steady_clock::now();
    {
        platform::FolderLock lock(temp.Path(), milliseconds(300));
        EXPECT_FALSE(lock.Held());
        EXPECT_GE(MillisecondsSince(start), 300);
        EXPECT_EQ(lock.Reason().rfind("another program has held it for ", 0), 0u) << lock.Reason();
    }

    std::atomic<bool> askedToEnd{false};
    std::thread asker([&] {
        std::this_thread::sleep_for(milliseconds(200));
        askedToEnd = true;
    });
    start = std::chrono::steady_clock::now();
    {
        platform::FolderLock lock(temp.Path(), Unbounded, [&] { return askedToEnd.load(); });
        EXPECT_FALSE(lock.Held());
        EXPECT_TRUE(askedToEnd);
        EXPECT_EQ(lock.Reason(), "the program is asked to end");
    }
    asker.join();
    EXPECT_LT(MillisecondsSince(start), std::chrono::duration_cast<milliseconds>(Unbounded).count());

    TestSupport::TempFolder free;
    platform::FolderLock taken(free.Path(), Unbounded, [] { return true; });
    EXPECT_TRUE(taken.Held()) << taken.Reason();
}

// A program that locks the folder itself (as this one once did, and as any
// user who may read the folder can) keeps nobody from the lock.
TEST(FolderLock, ALockOnTheFolderItselfDoesNotBlock)
{
    TestSupport::TempFolder temp;
    OtherProcessHolding other(temp, temp.Path());
    // flock(1) has the folder once a lock of the folder's own is refused.
    TestSupport::Deadline deadline(std::chrono::minutes(1));
    while (std::system(("/usr/bin/flock -n '" + temp.Path() + "' true").c_str()) == 0 && !deadline.Passed())
        std::this_thread::sleep_for(milliseconds(10));
    ASSERT_FALSE(deadline.Passed());
    platform::FolderLock lock(temp.Path(), NoWait);
    EXPECT_TRUE(lock.Held()) << lock.Reason();
}

// What stands at the lock file's name: the lock is taken only on a regular
// file of the user's own, which is never reached through a link and which
// nobody else may open.
TEST(FolderLock, TheLockFileIsARegularFileOfTheUsersAloneNeverALink)
{
    struct Case {
        const char* what;
        const char* setUp; // shell line run in the folder
        bool held;
        const char* reason; // what the reason holds when not held
    };
    const bool root = geteuid() == 0;
    const Case cases[] = {
        {"missing", "true", true, ""},
        {"open to all", "touch .lock && chmod 666 .lock", true, ""},
        {"link to a file", "echo kept > target && chmod 600 target && ln -s target .lock", false,
         "it is a symbolic link"},
        {"link to nothing", "ln -s target .lock", false, "it is a symbolic link"},
        {"folder", "mkdir .lock", false, "Is a directory"},
        {"pipe", "mkfifo .lock", false, "is not a file"},
        // In the user's own folder another user's lock file is made anew.
        {"another user's", "touch .lock && chmod 600 .lock && chown 65534:65534 .lock", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's" && !root) {
            std::printf("skipped (needs root to give a file away): %s\n", c.what);
            continue;
        }
        TestSupport::TempFolder temp;
        ASSERT_EQ(std::system(("cd '" + temp.Path() + "' && " + c.setUp).c_str()), 0);
        const std::string target = temp.Read("target");
        {
            platform::FolderLock lock(temp.Path(), NoWait);
            EXPECT_EQ(lock.Held(), c.held) << lock.Reason();
            EXPECT_NE(lock.Reason().find(c.reason), std::string::npos) << lock.Reason();
        }
        if (c.held) {
            struct stat status {};
            ASSERT_EQ(lstat(LockFile(temp).c_str(), &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_mode & 07777, 0600u);
            EXPECT_EQ(status.st_uid, geteuid());
        }
        // What a link leads to is neither made nor changed.
        EXPECT_EQ(temp.Read("target"), target);
        if (target.empty())
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp.File("target"))));
        else
            EXPECT_EQ(fs::status(temp.File("target")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
}

// Another user may lock a folder he may read, but never the lock file.
// Needs root, to run flock(1) as the unprivileged account "nobody".
TEST(FolderLock, AnotherUserCannotTakeTheLock)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TestSupport::TempFolder temp;
    fs::permissions(temp.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    {
        platform::FolderLock made(temp.Path(), NoWait);
        ASSERT_TRUE(made.Held()) << made.Reason();
    }
    const auto asNobody = [](const std::string& path) {
        return std::system(
            ("setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/flock -n '" + path + "' true 2>/dev/null")
                .c_str());
    };
    EXPECT_EQ(asNobody(temp.Path()), 0) << "nobody may lock the folder itself";
    EXPECT_NE(asNobody(LockFile(temp)), 0) << "nobody took the lock file";
}

// The bound of a wait is kept on the program's clock: on the test's manual
// clock, which only the wait's own sleeps move, a wait for a lock another
// process keeps ends exactly at its bound, however busy the machine is.
TEST(FolderLock, AWaitEndsExactlyAtItsBoundOnTheProgramsClock)
{
    TestSupport::TempFolder temp;
    {
        platform::FolderLock made(temp.Path(), NoWait);
        ASSERT_TRUE(made.Held()) << made.Reason();
    }
    OtherProcessHolding other(temp, LockFile(temp));
    ASSERT_TRUE(other.Holding(temp));
    platform::SetManualClock(true);
    for (const long long bound : {0LL, 10LL, 2500LL, 10000LL}) {
        const uint32_t before = platform::TickCount();
        platform::FolderLock lock(temp.Path(), milliseconds(bound));
        EXPECT_FALSE(lock.Held());
        EXPECT_TRUE(lock.WaitRanOut());
        EXPECT_EQ(lock.Reason(), "another program has held it for " + std::to_string(bound) + " ms");
        EXPECT_EQ(platform::TickCount() - before, static_cast<uint32_t>(bound));
    }
    platform::SetManualClock(false);
}

// Runs the check as the unprivileged account "nobody" in a child process;
// its exit status (0 when every step held, else the step that did not).
int AsNobody(const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        _exit(check());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 101;
    return WEXITSTATUS(status);
}

uid_t OwnerOf(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_uid : static_cast<uid_t>(-1);
}

// A lock file of another user's in the user's own folder (left by a run as
// root, or made by another account where anyone may make files) is one the
// user's programs cannot take: it is made anew, as the owner of a folder
// may, and that is said. Needs root, to be the user "nobody" and the others.
TEST(FolderLock, AnotherUsersLockFileInTheUsersOwnFolderIsMadeAnew)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the user and to give files away";
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t lockOwner;
        mode_t lockMode;
    };
    const Case cases[] = {
        {"root's, left by a run as root", 0700, 0, 0600},
        {"root's, open to all", 0700, 0, 0644},
        {"another account's, in a folder anyone may write", 01777, 2, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder temp;
        ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
        const std::string folder = temp.File("usersdata");
        fs::create_directories(folder);
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        const std::string lock = folder + "/" + platform::FolderLock::LockFileName;
        ASSERT_EQ(std::system(("touch '" + lock + "'").c_str()), 0);
        ASSERT_EQ(chown(lock.c_str(), c.lockOwner, c.lockOwner), 0);
        ASSERT_EQ(chmod(lock.c_str(), c.lockMode), 0);
        const int step = AsNobody([&] {
            platform::FolderLock taken(folder, NoWait);
            if (!taken.Held())
                return 1;
            if (taken.Replaced().find("belonged to another user (") == std::string::npos)
                return 2;
            struct stat status {};
            if (lstat(lock.c_str(), &status) != 0 || status.st_uid != 65534 || (status.st_mode & 07777) != 0600)
                return 3;
            platform::FolderLock again(folder, NoWait);
            return again.Held() || !again.Replaced().empty() ? 4 : 0;
        });
        EXPECT_EQ(step, 0) << "1: not held, 2: not said, 3: not the user's own, 4: taken twice or made anew again";
        EXPECT_EQ(OwnerOf(lock), 65534u);
    }
}

// Root working in another user's folder (a root shell that kept the user's
// HOME) makes the lock file that user's, mode 600, and takes it: the user's
// programs then take the same file. A lock file root left there earlier is
// given to the user too, so that the user's programs do not make it anew
// while root's run holds it. A link of the user's in place of the folder leads
// nowhere: no lock file is made where it points.
TEST(FolderLock, RootInAnotherUsersFolderTakesTheUsersOwnLockFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    for (const bool leftByRoot : {false, true}) {
        SCOPED_TRACE(leftByRoot ? "root's lock file there" : "no lock file there");
        TestSupport::TempFolder temp;
        ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
        const std::string folder = temp.File("usersdata");
        fs::create_directories(folder);
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
        const std::string lock = folder + "/" + platform::FolderLock::LockFileName;
        if (leftByRoot) {
            ASSERT_EQ(std::system(("touch '" + lock + "' && chmod 644 '" + lock + "'").c_str()), 0);
        }
        {
            platform::FolderLock taken(folder, NoWait);
            ASSERT_TRUE(taken.Held()) << taken.Reason();
            EXPECT_TRUE(taken.Replaced().empty()) << taken.Replaced();
            struct stat status {};
            ASSERT_EQ(lstat(lock.c_str(), &status), 0);
            EXPECT_EQ(status.st_uid, 65534u);
            EXPECT_EQ(status.st_mode & 07777, 0600u);
            EXPECT_EQ(AsNobody([&] { return platform::FolderLock::TryLock(folder).Held() ? 1 : 0; }), 0)
                << "the user took the lock root holds";
        }
        EXPECT_EQ(AsNobody([&] { return platform::FolderLock::TryLock(folder).Held() ? 0 : 1; }), 0)
            << "the user could not take the lock after root";
    }

    TestSupport::TempFolder temp;
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    fs::create_directories(temp.File("roots"));
    fs::create_directories(temp.File("home"));
    fs::create_symlink(temp.File("roots"), temp.File("home/usersdata"));
    ASSERT_EQ(lchown(temp.File("home/usersdata").c_str(), 65534, 65534), 0);
    platform::FolderLock refused(temp.File("home/usersdata"), NoWait);
    EXPECT_FALSE(refused.Held());
    EXPECT_NE(refused.Reason().find("a link owned by another user (nobody), which is not followed"),
              std::string::npos)
        << refused.Reason();
    EXPECT_TRUE(fs::is_empty(temp.File("roots")));
}

} // namespace
