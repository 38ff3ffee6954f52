#pragma once
// An advisory lock on a folder, held from construction to destruction. Two
// programs that write the same files in one folder take it around each
// read-modify-write, so that neither works from a copy the other has just
// replaced. Only programs that ask for the lock wait for it.
#include <string>

namespace platform {

class FolderLock {
public:
    // Waits until the folder's exclusive lock is ours. A folder that cannot be
    // opened (it does not exist yet) gives no lock: Held() is then false and
    // the caller goes on unlocked.
    explicit FolderLock(const std::string& hostPath);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return descriptor >= 0; }

    // Takes the lock only when no other holder has it; Held() tells.
    static FolderLock TryLock(const std::string& hostPath);

private:
    FolderLock(const std::string& hostPath, bool wait);

    int descriptor = -1;
};

} // namespace platform
