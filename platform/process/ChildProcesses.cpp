#include "platform/process/ChildProcesses.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

// More than this program ever starts; a tree beyond it loses its deepest
// members, which the kernel then hands to the system to reap.
constexpr int MaxProcesses = 256;
// Descendants started while the tree is read are found on a further pass.
constexpr int MaxPasses = 8;

// Reading the tree takes two descriptors at once: the process folder, and the
// stat line of one process in it. A pin where none is left over is done
// without (see AddIfChildOfTree).
constexpr int ReservedDescriptors = 2;
// Lock-free, so that a signal handler may take them.
std::atomic<int> reserved[ReservedDescriptors] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler takes the reserve");

struct DirectoryEntry {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// The processes found so far. A process id alone names whatever process holds
// it at the moment it is used: one of ours that ends and is reaped while the
// tree is read can hand its id to a process that is none of ours. So each
// process is pinned by a process descriptor as it is found, and signalled
// through it: once a pinned process has been reaped, a signal through its
// pin reaches nobody, whoever holds its id by then.
struct Tree {
    long ids[MaxProcesses];
    // The pin of each process; -1 for this process, for all of them where
    // the kernel has no process descriptors, and for one that could not be
    // pinned for lack of descriptors (the program has used up its own, or the
    // system all of them).
    int pins[MaxProcesses];
    int count = 0;
    bool pinsAvailable = true;
};

// A decimal number that is the whole of the text; -1 otherwise.
long ParseNumber(const char* text)
{
    if (!*text)
        return -1;
    long value = 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9' || value > 100000000)
            return -1;
        value = value * 10 + (*text - '0');
    }
    return value;
}

// What LiveParentOf gives when no descriptor was left to read with.
constexpr long NoDescriptorLeft = -2;

bool LackOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE;
}

// "/proc/<id>/stat" into path.
void StatPath(long id, char (&path)[64])
{
    char digits[24];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + id % 10);
        id /= 10;
    } while (id > 0 && length < static_cast<int>(sizeof digits));
    const char prefix[] = "/proc/";
    const char suffix[] = "/stat";
    size_t at = 0;
    for (const char* c = prefix; *c; ++c)
        path[at++] = *c;
    while (length > 0)
        path[at++] = digits[--length];
    for (const char* c = suffix; *c; ++c)
        path[at++] = *c;
    path[at] = '\0';
}

// The parent of a live process, from its stat line: the state follows the
// name, which ends at the last ')', and the parent's id follows the state.
// -1 for a process that is gone or has already exited (a zombie, which
// nothing can end any more); NoDescriptorLeft when the line could not be
// opened for lack of descriptors.
long LiveParentOf(long id)
{
    char path[64];
    StatPath(id, path);
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return LackOfDescriptors(errno) ? NoDescriptorLeft : -1;
    char stat[512];
    const ssize_t size = read(file, stat, sizeof stat - 1);
    close(file);
    if (size <= 0)
        return -1;
    stat[size] = '\0';
    const char* nameEnd = nullptr;
    for (const char* c = stat; *c; ++c)
        if (*c == ')')
            nameEnd = c;
    if (!nameEnd || nameEnd[1] != ' ' || !nameEnd[2] || nameEnd[3] != ' ')
        return -1;
    const char state = nameEnd[2];
    if (state == 'Z' || state == 'X')
        return -1;
    long parent = 0;
    const char* c = nameEnd + 4;
    if (*c < '0' || *c > '9')
        return -1;
    for (; *c >= '0' && *c <= '9'; ++c)
        parent = parent * 10 + (*c - '0');
    return parent;
}

int IndexOf(const Tree& tree, long id)
{
    for (int i = 0; i < tree.count; ++i)
        if (tree.ids[i] == id)
            return i;
    return -1;
}

// Whether the process behind a pin has not yet been reaped, so that its id
// still names it. Signal 0 checks without sending anything; a process that
// may not be signalled is still there.
bool PinnedStillHere(int pin)
{
    return syscall(SYS_pidfd_send_signal, pin, 0, nullptr, 0) == 0 || errno == EPERM;
}

// Whether a process id names a process in the tree that is still the one
// found there.
bool StillInTree(const Tree& tree, long id)
{
    const int index = IndexOf(tree, id);
    if (index < 0)
        return false;
    return tree.pins[index] < 0 || PinnedStillHere(tree.pins[index]);
}

// Whether the process now holding an id is a live child of a process in the
// tree that is still the one found there.
bool ChildOfTree(const Tree& tree, long id)
{
    return StillInTree(tree, LiveParentOf(id));
}

// Pins the process holding id, if it is a live child of the tree, and adds
// it to the tree.
void AddIfChildOfTree(Tree& tree, long id)
{
    if (!ChildOfTree(tree, id))
        return;
    int pin = -1;
    if (tree.pinsAvailable) {
        pin = static_cast<int>(syscall(SYS_pidfd_open, id, 0));
        if (pin < 0) {
            // Kernels before process descriptors, or a sandbox that forbids
            // them: the tree is then kept by id alone. With no descriptor
            // left for this one, it alone is kept by id, as there: its
            // parent is checked once more straight before it is killed. Any
            // other failure (the process has gone) leaves it out.
            if (errno == ENOSYS || errno == EPERM)
                tree.pinsAvailable = false;
            else if (!LackOfDescriptors(errno))
                return;
        } else {
            // Checked again once pinned: had the process read a moment ago
            // been reaped and its id taken before the pin, the pin would
            // hold the newcomer. A process keeps its id until it is reaped,
            // so what the id names now is what was pinned, or the pin
            // reaches nobody. Where the pin took the last descriptor, the
            // check cannot be read: the pin is given back, which leaves a
            // descriptor to read the rest of the tree with, and the process
            // is kept by id.
            const long parent = LiveParentOf(id);
            if (parent == NoDescriptorLeft) {
                close(pin);
                pin = -1;
            } else if (!StillInTree(tree, parent)) {
                close(pin);
                return;
            }
        }
    }
    tree.ids[tree.count] = id;
    tree.pins[tree.count] = pin;
    ++tree.count;
}

// Adds to the tree every live process whose parent is already in it; true
// when one was added.
bool AddChildrenOfTree(Tree& tree)
{
    const int folder = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const int before = tree.count;
    alignas(DirectoryEntry) char entries[4096];
    for (;;) {
        const long size = syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (size <= 0)
            break;
        for (long at = 0; at < size;) {
            const DirectoryEntry* entry = reinterpret_cast<const DirectoryEntry*>(entries + at);
            at += entry->length;
            const long id = ParseNumber(entry->name);
            if (id > 0 && tree.count < MaxProcesses && IndexOf(tree, id) < 0)
                AddIfChildOfTree(tree, id);
        }
    }
    close(folder);
    return tree.count > before;
}

// Gives up the reserve; how many descriptors that freed.
int FreeReserve()
{
    int freed = 0;
    for (std::atomic<int>& descriptor : reserved) {
        const int held = descriptor.exchange(-1);
        if (held >= 0) {
            close(held);
            ++freed;
        }
    }
    return freed;
}

} // namespace

void ChildProcesses::KeepDescriptorsInReserve()
{
    for (std::atomic<int>& descriptor : reserved) {
        if (descriptor.load() >= 0)
            continue;
        const int held = open("/dev/null", O_RDONLY | O_CLOEXEC);
        int expected = -1;
        if (held >= 0 && !descriptor.compare_exchange_strong(expected, held))
            close(held);
    }
}

int ChildProcesses::EndAll()
{
    // A signal handler must leave errno as the code it interrupted had it.
    const int savedErrno = errno;
    const bool hadReserve = FreeReserve() > 0;
    Tree tree;
    tree.ids[0] = getpid();
    tree.pins[0] = -1;
    tree.count = 1;
    // The whole tree is read before any of it ends: an ended child's own
    // children would go to the system and no longer be found by their parent.
    for (int pass = 0; pass < MaxPasses && AddChildrenOfTree(tree); ++pass) {}
    // Killed, not asked to end: a helper forked from this program carries its
    // handler of the termination signal, which only records the signal, and
    // nothing of it is left to save. The deepest go first, so that without
    // pins each one's parent is still there to be checked straight before
    // it is killed; that narrows the gap in which its id could pass to
    // another process, though it cannot close it.
    int ended = 0;
    for (int i = tree.count - 1; i >= 1; --i) {
        const int pin = tree.pins[i];
        if (pin >= 0) {
            if (syscall(SYS_pidfd_send_signal, pin, SIGKILL, nullptr, 0) == 0)
                ++ended;
            close(pin);
        } else if (ChildOfTree(tree, tree.ids[i]) && kill(static_cast<pid_t>(tree.ids[i]), SIGKILL) == 0) {
            ++ended;
        }
    }
    // A program that goes on running keeps its reserve for the next time.
    if (hadReserve)
        KeepDescriptorsInReserve();
    errno = savedErrno;
    return ended;
}

} // namespace platform
