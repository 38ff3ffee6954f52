#include "platform/folders/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FolderLock::FolderLock(const std::string& hostPath) : FolderLock(hostPath, true) {}

FolderLock::FolderLock(const std::string& hostPath, bool wait)
{
    descriptor = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    int result;
    do {
        result = ::flock(descriptor, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

FolderLock FolderLock::TryLock(const std::string& hostPath)
{
    return FolderLock(hostPath, false);
}

FolderLock::~FolderLock()
{
    // Closing the last descriptor of the open folder releases the lock.
    if (descriptor >= 0)
        ::close(descriptor);
}

} // namespace platform
