#include "platform/process/ChildProcesses.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProcessStat.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

bool Ended(pid_t id)
{
    return !TestSupport::ReadProcessStat(id).Live();
}

bool WaitUntilEnded(pid_t id)
{
    TestSupport::Deadline deadline(std::chrono::minutes(1));
    while (!Ended(id) && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Ended(id);
}

// Starts a child that starts a child of its own, which idles until it is
// killed; the child idles too, or exits at once when it leaves its child to
// the system. The child's id, and the grandchild's in grandchild; -1 when
// either could not start.
pid_t StartChildWithChild(bool childStays, pid_t& grandchild)
{
    grandchild = -1;
    int toParent[2];
    if (pipe(toParent) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        const pid_t own = fork();
        if (own == 0) {
            for (;;)
                pause();
        }
        (void)!write(toParent[1], &own, sizeof own);
        if (!childStays)
            _exit(0);
        for (;;)
            pause();
    }
    close(toParent[1]);
    if (child < 0 || read(toParent[0], &grandchild, sizeof grandchild) != ssize_t(sizeof grandchild))
        grandchild = -1;
    close(toParent[0]);
    if (child > 0 && grandchild <= 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

// A process that runs beside this one but is none of its descendants: its
// parent exits at once, and the system adopts it.
pid_t StartOrphan()
{
    pid_t orphan = -1;
    const pid_t helper = StartChildWithChild(false, orphan);
    if (helper < 0)
        return -1;
    int status = 0;
    waitpid(helper, &status, 0);
    return orphan;
}

} // namespace

// A child that started a child of its own, and one that has already exited
// and waits to be reaped: the two live ones are killed, the grandchild too,
// though the kernel hands it to the system once its parent is gone; the
// exited one is not counted. A process this one started but gave away to the
// system is no longer its own and keeps running.
TEST(ChildProcesses, EndsEveryLiveDescendantAndOnlyThose)
{
    const pid_t orphan = StartOrphan();
    ASSERT_GT(orphan, 0);
    const TestSupport::ProcessStat orphanBefore = TestSupport::ReadProcessStat(orphan);
    ASSERT_TRUE(orphanBefore.Live());
    ASSERT_NE(orphanBefore.parent, getpid());

    pid_t grandchild = -1;
    const pid_t child = StartChildWithChild(true, grandchild);
    ASSERT_GT(child, 0);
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

    const TestSupport::ProcessStat orphanAfter = TestSupport::ReadProcessStat(orphan);
    EXPECT_TRUE(orphanAfter.Live() && orphanAfter.started == orphanBefore.started);
    if (orphanAfter.Live() && orphanAfter.started == orphanBefore.started)
        kill(orphan, SIGKILL);
}

namespace {

// How the program that ends its tree goes without a pin for some of it.
struct PinlessCase {
    const char* name;
    // What opening a process descriptor fails with, for every process; 0
    // where it is not made to fail.
    int error;
    // The descriptors the program has left free before it ends its tree; -1
    // for as many as it may have.
    int freeDescriptors;
};

// Leaves the process exactly so many free descriptors: it may have a few
// more than it has open, and has them all but that many open. False when
// that could not be arranged.
bool LeaveFreeDescriptors(int count)
{
    const int first = open("/dev/null", O_RDONLY);
    if (first < 0)
        return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    // Room for what is open now; the rest is filled below.
    limit.rlim_cur = static_cast<rlim_t>(first) + 64;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    int last = first;
    for (int copy; (copy = dup(first)) >= 0;)
        last = copy;
    if (errno != EMFILE || last - first < count)
        return false;
    for (int i = 0; i < count; ++i)
        close(last - i);
    return true;
}

} // namespace

// A descendant that cannot be pinned is still ended, by its id after its
// parent is checked once more, and the grandchild with its parent: where the
// kernel has no process descriptors, where none is left for a pin (the
// program has used up its own, or the system all of them), and where the
// program has so few left that a pin takes the last one, so that the check
// after pinning cannot be read (two free: every pin; three: the
// grandchild's). With one free or none at all, the tree is read with the
// descriptors the program set aside when it started. Run in a program of its
// own, which sets them aside as the programs do, and for which opening a
// process descriptor fails as given, or whose descriptors are used up.
TEST(ChildProcesses, EndsTheTreeAllTheSameWhereAPinCannotBeHad)
{
    const PinlessCase cases[] = {
        {"without process descriptors", ENOSYS, -1},
        {"no descriptor left for the program", EMFILE, -1},
        {"no descriptor left in the system", ENFILE, -1},
        {"no descriptor free", 0, 0},
        {"one descriptor free", 0, 1},
        {"two descriptors free", 0, 2},
        {"three descriptors free", 0, 3},
    };
    for (const PinlessCase& c : cases) {
        SCOPED_TRACE(c.name);
        int toParent[2];
        ASSERT_EQ(pipe(toParent), 0);
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            platform::ChildProcesses::KeepDescriptorsInReserve();
            if (c.error != 0) {
                sock_filter rules[] = {
                    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(c.error)),
                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                };
                sock_fprog filter{sizeof rules / sizeof rules[0], rules};
                if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
                    _exit(100);
            }
            pid_t ids[2] = {-1, -1};
            ids[0] = StartChildWithChild(true, ids[1]);
            if (ids[0] < 0)
                _exit(102);
            (void)!write(toParent[1], ids, sizeof ids);
            close(toParent[1]);
            if (c.freeDescriptors >= 0 && !LeaveFreeDescriptors(c.freeDescriptors))
                _exit(103);
            _exit(platform::ChildProcesses::EndAll());
        }
        close(toParent[1]);
        pid_t ids[2] = {-1, -1};
        const ssize_t size = read(toParent[0], ids, sizeof ids);
        close(toParent[0]);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(size, ssize_t(sizeof ids)) << "the program stopped at " << WEXITSTATUS(status);
        EXPECT_EQ(WEXITSTATUS(status), 2);
        for (const pid_t id : ids) {
            EXPECT_TRUE(WaitUntilEnded(id)) << id << " still runs";
            if (!Ended(id))
                kill(id, SIGKILL);
        }
    }
}

namespace {

// Where the harness steps in while the process it traces runs EndAll, and
// hands the id of its one descendant to a process that is not the program's.
enum class Moment {
    // As the descendant, just read, is pinned.
    Pin,
    // Once it is pinned and checked, as the tree is read on; the newcomer
    // has a child of its own, which the next pass over the tree finds, and
    // which must not count as the descendant's.
    AfterPin,
    // As the descendant, read and pinned, is killed.
    Kill,
};

struct RaceCase {
    const char* name;
    Moment moment;
};

// What the harness inside the namespace sends back.
struct RaceOutcome {
    bool namespaceMade = false;
    char failure[128] = {};
    long descendant = 0;
    long newcomer = 0;
    int ended = -1;
    // The newcomer and its child, if it has one.
    bool newcomersSurvived = false;
};

void Fail(RaceOutcome& outcome, const char* what)
{
    std::snprintf(outcome.failure, sizeof outcome.failure, "%s (%s)", what, std::strerror(errno));
}

// A number where ptrace takes a pointer-sized argument.
void* Word(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Whether the traced program has come to the moment; called at each of its
// system call stops, entry and exit.
class MomentWatch {
public:
    MomentWatch(Moment moment, long descendant) : moment(moment), descendant(descendant) {}

    bool Reached(const __ptrace_syscall_info& call)
    {
        const bool entry = call.op == PTRACE_SYSCALL_INFO_ENTRY;
        const uint64_t number = call.entry.nr;
        const uint64_t* arguments = call.entry.args;
        const bool pinning = entry && number == SYS_pidfd_open && long(arguments[0]) == descendant;
        switch (moment) {
        case Moment::Pin:
            return pinning;
        case Moment::AfterPin:
            if (pinning) {
                pinned = true;
                return false;
            }
            return pinned && entry && number == SYS_getdents64;
        case Moment::Kill:
            return entry && arguments[1] == SIGKILL &&
                   ((number == SYS_kill && long(arguments[0]) == descendant) || number == SYS_pidfd_send_signal);
        }
        return false;
    }

private:
    Moment moment;
    long descendant;
    bool pinned = false;
};

extern "C" void EndCalmly(int)
{
    _exit(0);
}

// Idles until asked to end; with a child first, when withChild.
[[noreturn]] void Idle(bool withChild, int toHarness)
{
    if (withChild) {
        const pid_t child = fork();
        if (child == 0) {
            for (;;)
                pause();
        }
        (void)!write(toHarness, &child, sizeof child);
    }
    for (;;)
        pause();
}

// Ends the descendant, waits until the system has reaped it, and starts a
// process of the harness's own that gets the same id; -1 when it cannot.
pid_t HandOverId(long descendant, bool withChild, pid_t& newcomersChild, RaceOutcome& outcome)
{
    kill(static_cast<pid_t>(descendant), SIGKILL);
    TestSupport::Deadline deadline(std::chrono::seconds(30));
    while (TestSupport::ReadProcessStat(descendant).Exists() && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The id may be freed a moment after the process leaves /proc.
    while (!deadline.Passed()) {
        const int lastId = open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
        const std::string previous = std::to_string(descendant - 1);
        const bool set = lastId >= 0 && write(lastId, previous.data(), previous.size()) == ssize_t(previous.size());
        if (lastId >= 0)
            close(lastId);
        if (!set) {
            Fail(outcome, "cannot set the next process id");
            return -1;
        }
        int fromNewcomer[2];
        if (pipe(fromNewcomer) != 0) {
            Fail(outcome, "pipe");
            return -1;
        }
        const pid_t newcomer = fork();
        if (newcomer == 0)
            Idle(withChild && getpid() == descendant, fromNewcomer[1]);
        close(fromNewcomer[1]);
        if (newcomer == descendant && withChild &&
            read(fromNewcomer[0], &newcomersChild, sizeof newcomersChild) != ssize_t(sizeof newcomersChild)) {
            Fail(outcome, "the newcomer's child did not start");
            return -1;
        }
        close(fromNewcomer[0]);
        if (newcomer == descendant)
            return newcomer;
        kill(newcomer, SIGKILL);
        waitpid(newcomer, nullptr, 0);
    }
    Fail(outcome, "the id of the ended descendant was never free again");
    return -1;
}

// Asks a process of the harness to end; true when it was still there to do
// so. A kill sent to it before goes first.
bool EndsCalmly(pid_t id)
{
    int status = 0;
    kill(id, SIGUSR1);
    return waitpid(id, &status, 0) == id && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs as the first process of a namespace of its own, where no process but
// its own is started, so that an id is handed on exactly when it says.
// A program that has one child runs EndAll under trace; at the moment, the
// child ends, is reaped and its id goes to a process that is not the
// program's.
void RunRace(Moment moment, RaceOutcome& outcome)
{
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
        Fail(outcome, "cannot mount the namespace's /proc");
        return;
    }
    // The harness's own processes are copies of this one.
    signal(SIGUSR1, EndCalmly);

    int toHarness[2];
    if (pipe(toHarness) != 0) {
        Fail(outcome, "pipe");
        return;
    }
    const pid_t program = fork();
    if (program == 0) {
        // Its children are reaped by the system as they end.
        signal(SIGCHLD, SIG_IGN);
        const pid_t descendant = fork();
        if (descendant == 0) {
            for (;;)
                pause();
        }
        (void)!write(toHarness[1], &descendant, sizeof descendant);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        _exit(platform::ChildProcesses::EndAll());
    }
    close(toHarness[1]);
    pid_t descendant = -1;
    if (program < 0 || read(toHarness[0], &descendant, sizeof descendant) != ssize_t(sizeof descendant)) {
        Fail(outcome, "the program did not start");
        return;
    }
    outcome.descendant = descendant;

    int status = 0;
    if (waitpid(program, &status, 0) != program || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, program, nullptr, Word(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) != 0 ||
        ptrace(PTRACE_SYSCALL, program, nullptr, nullptr) != 0) {
        Fail(outcome, "cannot trace the program");
        return;
    }
    MomentWatch watch(moment, descendant);
    pid_t newcomer = -1;
    pid_t newcomersChild = -1;
    for (;;) {
        if (waitpid(program, &status, 0) != program) {
            Fail(outcome, "lost the program");
            return;
        }
        if (WIFEXITED(status)) {
            outcome.ended = WEXITSTATUS(status);
            break;
        }
        if (WIFSIGNALED(status)) {
            Fail(outcome, "the program was killed");
            return;
        }
        int passOn = WSTOPSIG(status);
        if (passOn == (SIGTRAP | 0x80)) {
            passOn = 0;
            __ptrace_syscall_info call{};
            if (newcomer < 0 && ptrace(PTRACE_GET_SYSCALL_INFO, program, Word(sizeof call), &call) > 0 &&
                watch.Reached(call)) {
                newcomer = HandOverId(descendant, moment == Moment::AfterPin, newcomersChild, outcome);
                if (newcomer < 0)
                    return;
                outcome.newcomer = newcomer;
            }
        }
        ptrace(PTRACE_SYSCALL, program, nullptr, Word(passOn));
    }
    if (newcomer < 0) {
        Fail(outcome, "EndAll never came to the moment");
        return;
    }
    // The newcomer's child passes to this process as the newcomer ends.
    outcome.newcomersSurvived = EndsCalmly(newcomer);
    if (newcomersChild > 0)
        outcome.newcomersSurvived = EndsCalmly(newcomersChild) && outcome.newcomersSurvived;
}

void PrintTo(const RaceCase& race, std::ostream* out)
{
    *out << race.name;
}

class ChildProcessesRace : public testing::TestWithParam<RaceCase> {};

} // namespace

// A descendant that ends and is reaped while EndAll reads the tree, or
// before it signals, hands its id on; the process that takes the id is not
// this program's and is never hit. Shown in a process-id namespace of its
// own, which takes a privileged user.
TEST_P(ChildProcessesRace, NeverHitsAProcessThatTookTheIdOfAnEndedDescendant)
{
    int fromHarness[2];
    ASSERT_EQ(pipe(fromHarness), 0);
    const pid_t outer = fork();
    ASSERT_GE(outer, 0);
    if (outer == 0) {
        close(fromHarness[0]);
        RaceOutcome outcome;
        if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
            (void)!write(fromHarness[1], &outcome, sizeof outcome);
            _exit(0);
        }
        outcome.namespaceMade = true;
        const pid_t first = fork();
        if (first == 0) {
            // Whatever happens, this copy of the test never goes back to it.
            try {
                RunRace(GetParam().moment, outcome);
            } catch (const std::exception& error) {
                std::snprintf(outcome.failure, sizeof outcome.failure, "%s", error.what());
            } catch (...) {
                std::snprintf(outcome.failure, sizeof outcome.failure, "the harness threw");
            }
            (void)!write(fromHarness[1], &outcome, sizeof outcome);
            _exit(0);
        }
        if (first < 0) {
            Fail(outcome, "cannot start the namespace");
            (void)!write(fromHarness[1], &outcome, sizeof outcome);
        }
        close(fromHarness[1]);
        waitpid(first, nullptr, 0);
        _exit(0);
    }
    close(fromHarness[1]);
    RaceOutcome outcome;
    const ssize_t size = read(fromHarness[0], &outcome, sizeof outcome);
    close(fromHarness[0]);
    waitpid(outer, nullptr, 0);
    ASSERT_EQ(size, ssize_t(sizeof outcome)) << "the harness ended without an outcome";
    if (!outcome.namespaceMade)
        GTEST_SKIP() << "cannot make a process-id namespace here";
    ASSERT_STREQ(outcome.failure, "");
    ASSERT_EQ(outcome.newcomer, outcome.descendant);

    EXPECT_EQ(outcome.ended, 0) << "signalled a process that is not a descendant";
    EXPECT_TRUE(outcome.newcomersSurvived)
        << "killed the process that took the id " << outcome.newcomer << " or its child";
}

INSTANTIATE_TEST_SUITE_P(ChildProcesses, ChildProcessesRace,
                         testing::Values(RaceCase{"BeforeItIsPinned", Moment::Pin},
                                         RaceCase{"OnceItIsPinned", Moment::AfterPin},
                                         RaceCase{"BeforeItIsKilled", Moment::Kill}),
                         [](const testing::TestParamInfo<RaceCase>& race) { return std::string(race.param.name); });
