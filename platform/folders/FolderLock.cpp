#include "platform/folders/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a wait sleeps between two tries.
constexpr std::chrono::milliseconds TryEvery{10};

// Opens the lock file of the folder, making it when it is missing: the
// user's own regular file, for the user alone. -1 with the reason otherwise.
int OpenLockFile(const std::string& path, std::string& reason)
{
    // Not through a link, and without waiting on whatever else stands there.
    const int descriptor =
        open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        const int code = errno;
        reason = "\"" + path + "\" cannot be opened: " +
                 (code == ELOOP ? std::string("it is a symbolic link") : std::string(std::strerror(code)));
        return -1;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        reason = "\"" + path + "\" cannot be examined: " + std::string(std::strerror(errno));
    } else if (!S_ISREG(status.st_mode)) {
        reason = "\"" + path + "\" is not a file";
    } else if (status.st_uid != geteuid()) {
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
    const int opened = OpenLockFile(folderHostPath + "/" + LockFileName, reason);
    if (opened < 0)
        return;
    // Tried without blocking, again and again: a wait on the system's lock
    // could not end on the program's request to end, nor after a time.
    const auto start = std::chrono::steady_clock::now();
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
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= longest) {
            reason = "another program has held it for " +
                     std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) + " ms";
            break;
        }
        std::this_thread::sleep_for(TryEvery);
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
