#include "platform/process/ChildProcesses.h"
#include "tests/support/Deadline.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The state letter of a process ('Z' once it has exited), 0 when it is gone.
char StateOf(pid_t id)
{
    std::ifstream file("/proc/" + std::to_string(id) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string::size_type nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() ? stat[nameEnd + 2] : 0;
}

bool Ended(pid_t id)
{
    const char state = StateOf(id);
    return state == 0 || state == 'Z' || state == 'X';
}

bool WaitUntilEnded(pid_t id)
{
    TestSupport::Deadline deadline(std::chrono::minutes(1));
    while (!Ended(id) && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Ended(id);
}

} // namespace

// A child that started a child of its own, and one that has already exited
// and waits to be reaped: the two live ones are killed, the grandchild too,
// though the kernel hands it to the system once its parent is gone; the
// exited one is not counted.
TEST(ChildProcesses, EndsEveryLiveDescendantAndOnlyThose)
{
    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            for (;;)
                pause();
        }
        (void)!write(toParent[1], &grandchild, sizeof grandchild);
        for (;;)
            pause();
    }
    close(toParent[1]);
    pid_t grandchild = -1;
    ASSERT_EQ(read(toParent[0], &grandchild, sizeof grandchild), ssize_t(sizeof grandchild));
    close(toParent[0]);
    ASSERT_GT(grandchild, 0);

    const pid_t exited = fork();
    ASSERT_GE(exited, 0);
    if (exited == 0)
        _exit(0);
    ASSERT_TRUE(WaitUntilEnded(exited));
    ASSERT_FALSE(Ended(child));
    ASSERT_FALSE(Ended(grandchild));

    EXPECT_EQ(platform::ChildProcesses::EndAll(), 2);

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(WaitUntilEnded(grandchild)) << "the grandchild " << grandchild << " still runs";
    if (!Ended(grandchild))
        kill(grandchild, SIGKILL);
    ASSERT_EQ(waitpid(exited, &status, 0), exited);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Nothing left to end.
    EXPECT_EQ(platform::ChildProcesses::EndAll(), 0);
}
