#include "platform/folders/FolderLock.h"

#include "platform/folders/Folders.h"
#include "platform/folders/ForeignLink.h"
#include "platform/time/Time.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a wait sleeps between two tries.
constexpr uint32_t TryEveryMs = 10;

// Milliseconds on the program's clock (the test's own, while it runs one).
uint64_t NowMs()
{
    return CounterValue() / (CounterFrequency() / 1000);
}

// Whose lock file the running user's programs take: their own, and in a
// folder of another user's that root works in, that user's.
bool TakenOwner(const struct stat& lockFile, const struct stat& folder)
{
    return lockFile.st_uid == geteuid() || (geteuid() == 0 && lockFile.st_uid == folder.st_uid);
}

// Opens the lock file of the folder, making it when it is missing: the
// user's own regular file, for the user alone. -1 with the reason otherwise.
// A lock file of another user's in the user's own folder (left by a run as
// root, or by another account where anyone may make files) is removed and
// made anew, as the owner of a folder may, and replaced says so.
int OpenLockFile(const std::string& folderPath, const std::string& path, std::string& reason, std::string& replaced)
{
    // Not where another user's link leads: nothing is made or locked there.
    const std::string foreign = ForeignLinkReason(path);
    if (!foreign.empty()) {
        reason = "\"" + path + "\" is not taken: " + foreign;
        return -1;
    }
    struct stat folder;
    if (stat(folderPath.c_str(), &folder) != 0) {
        reason = "\"" + path + "\" cannot be opened: " + std::string(std::strerror(errno));
        return -1;
    }
    struct stat there;
    if (folder.st_uid == geteuid() && lstat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode) &&
        !TakenOwner(there, folder)) {
        if (unlink(path.c_str()) == 0 || errno == ENOENT)
            replaced = "\"" + path + "\" belonged to another user (" + UserName(there.st_uid) +
                       "); the user's programs could not take it, and it is made anew";
    }
    // Not through a link, and without waiting on whatever else stands there.
    const int flags = O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int descriptor = open(path.c_str(), flags, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        const int code = errno;
        reason = "\"" + path + "\" cannot be opened: " +
                 (code == ELOOP ? std::string("it is a symbolic link") : std::string(std::strerror(code)));
        return -1;
    }
    // Made now, or left by an earlier run of the same user: in another
    // user's folder that root works in, the lock file is that user's, so
    // that the user's programs and root's run take the same file.
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        !GiveToFolderOwner(descriptor, folderPath)) {
        reason = "\"" + path + "\" cannot be given to the owner of its folder: " + std::string(std::strerror(errno));
    } else if (fstat(descriptor, &status) != 0) {
        reason = "\"" + path + "\" cannot be examined: " + std::string(std::strerror(errno));
    } else if (!S_ISREG(status.st_mode)) {
        reason = "\"" + path + "\" is not a file";
    } else if (!TakenOwner(status, folder)) {
        reason = "\"" + path + "\" belongs to another user";
    } else if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && fchmod(descriptor, S_IRUSR | S_IWUSR) != 0) {
        // Whoever may open the file may hold the lock: it stays the user's alone.
        reason = "\"" + path + "\" cannot be made private: " + std::string(std::strerror(errno));
    } else {
        return descriptor;
    }
    close(descriptor);
    return -1;
}

} // namespace

FolderLock::FolderLock(const std::string& folderHostPath, std::chrono::milliseconds longest,
                       const std::function<bool()>& stop)
{
    const int opened = OpenLockFile(folderHostPath, folderHostPath + "/" + LockFileName, reason, replaced);
    if (opened < 0)
        return;
    // Tried without blocking, again and again: a wait on the system's lock
    // could not end on the program's request to end, nor after a time.
    const uint64_t start = NowMs();
    const uint64_t bound = longest.count() > 0 ? static_cast<uint64_t>(longest.count()) : 0;
    for (;;) {
        if (flock(opened, LOCK_EX | LOCK_NB) == 0) {
            descriptor = opened;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            reason = "the lock cannot be taken: " + std::string(std::strerror(errno));
            break;
        }
        if (stop && stop()) {
            reason = "the program is asked to end";
            break;
        }
        const uint64_t waited = NowMs() - start;
        if (waited >= bound) {
            reason = "another program has held it for " + std::to_string(waited) + " ms";
            waitRanOut = true;
            break;
        }
        SleepMilliseconds(TryEveryMs);
    }
    close(opened);
}

FolderLock FolderLock::TryLock(const std::string& folderHostPath)
{
    return FolderLock(folderHostPath, std::chrono::milliseconds(0));
}

FolderLock::~FolderLock()
{
    // Closing the last descriptor of the open file releases the lock.
    if (descriptor >= 0)
        close(descriptor);
}

} // namespace platform
