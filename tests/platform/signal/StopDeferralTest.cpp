// A stop from the terminal (SIGTSTP) while the program holds the X server
// waits until it lets go, in a child process of the test's own.
#include "platform/signal/StopDeferral.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProcessStat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The child's state as /proc tells it ('S': waiting), once it settles there
// or the time is up.
char WaitForState(pid_t child, char wanted)
{
    TestSupport::Deadline deadline(std::chrono::seconds(60));
    char state = 0;
    while ((state = TestSupport::ReadProcessStat(child).state) != wanted && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return state;
}

TEST(StopDeferralTest, AStopFromTheTerminalWhileTheServerIsHeldComesWhenItIsLetGo)
{
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        platform::StopDeferral::Install();
        platform::StopDeferral::HoldBegins();
        // Taken by the handler before kill returns: the stop waits.
        kill(getpid(), SIGTSTP);
        if (write(toParent[1], "s", 1) != 1 || read(toChild[0], &byte, 1) != 1)
            _exit(2);
        // Stops here, until continued.
        platform::StopDeferral::HoldEnds();
        // Not held: a stop comes at once.
        kill(getpid(), SIGTSTP);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(toParent[0], &byte, 1), 1);
    // Waiting in its read, not stopped.
    EXPECT_EQ(WaitForState(child, 'S'), 'S');
    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    // Stopped as it lets the server go, then at once when nothing is held.
    int status = -1;
    for (int stop = 0; stop < 2; ++stop) {
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << status;
        kill(child, SIGCONT);
    }
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
