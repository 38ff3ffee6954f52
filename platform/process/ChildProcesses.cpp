#include "platform/process/ChildProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

// More than this program ever starts; a tree beyond it loses its deepest
// members, which the kernel then hands to the system to reap.
constexpr int MaxProcesses = 256;
// Descendants started while the tree is read are found on a further pass.
constexpr int MaxPasses = 8;

struct DirectoryEntry {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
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

// "/proc/<pid>/stat" into path.
void StatPath(const char* pid, char (&path)[64])
{
    const char prefix[] = "/proc/";
    const char suffix[] = "/stat";
    size_t at = 0;
    for (const char* c = prefix; *c; ++c)
        path[at++] = *c;
    for (const char* c = pid; *c && at < sizeof path - sizeof suffix; ++c)
        path[at++] = *c;
    for (const char* c = suffix; *c; ++c)
        path[at++] = *c;
    path[at] = '\0';
}

// The parent of a live process, from its stat line: the state follows the
// name, which ends at the last ')', and the parent's id follows the state.
// -1 for a process that is gone or has already exited (a zombie, which
// nothing can end any more).
long LiveParentOf(const char* pid)
{
    char path[64];
    StatPath(pid, path);
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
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

bool Contains(const long* ids, int count, long id)
{
    for (int i = 0; i < count; ++i)
        if (ids[i] == id)
            return true;
    return false;
}

// Adds to tree every live process whose parent is already in it; true when
// one was added.
bool AddChildrenOfTree(long* tree, int& count)
{
    const int folder = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    bool added = false;
    alignas(DirectoryEntry) char entries[4096];
    for (;;) {
        const long size = syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (size <= 0)
            break;
        for (long at = 0; at < size;) {
            const DirectoryEntry* entry = reinterpret_cast<const DirectoryEntry*>(entries + at);
            at += entry->length;
            const long id = ParseNumber(entry->name);
            if (id <= 0 || Contains(tree, count, id) || count >= MaxProcesses)
                continue;
            const long parent = LiveParentOf(entry->name);
            if (parent > 0 && Contains(tree, count, parent)) {
                tree[count++] = id;
                added = true;
            }
        }
    }
    close(folder);
    return added;
}

} // namespace

int ChildProcesses::EndAll()
{
    long tree[MaxProcesses];
    int count = 0;
    tree[count++] = getpid();
    // The whole tree is read before any of it ends: an ended child's own
    // children would go to the system and no longer be found by their parent.
    for (int pass = 0; pass < MaxPasses && AddChildrenOfTree(tree, count); ++pass) {}
    // Killed, not asked to end: a helper forked from this program carries its
    // handler of the termination signal, which only records the signal, and
    // nothing of it is left to save.
    int ended = 0;
    for (int i = 1; i < count; ++i)
        if (kill(static_cast<pid_t>(tree[i]), SIGKILL) == 0)
            ++ended;
    return ended;
}

} // namespace platform
