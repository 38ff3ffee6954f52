#pragma once
// An advisory lock on the files of a folder, held from construction to
// destruction. Two programs that write the same files in one folder take it
// around each read-modify-write, so that neither works from a copy the other
// has just replaced. Only programs that ask for the lock wait for it.
//
// The lock is taken on a file of the folder's own (LockFileName), which is
// the user's alone: it is made with mode 600, never opened through a link,
// and refused when it is not a regular file of the running user. No other
// user can open it, so no other user can hold the lock and keep the user's
// programs waiting. In the user's own folder, another user's lock file (one
// a run as root left) is removed and made anew. Run by root in another
// user's folder, the lock file is that user's, so that root's run and the
// user's programs share it; nothing is made or locked through a link
// another user owns.
//
// The wait runs on the platform's clock (platform/time), which a test may
// move itself.
#include <chrono>
#include <functional>
#include <string>

namespace platform {

class FolderLock {
public:
    // The lock file's name in the folder.
    static constexpr const char* LockFileName = ".lock";

    // Waits until the lock is ours, for at most the given time, and no
    // longer once stop (when given) answers true: it is asked between tries.
    // Without the lock (the folder does not exist, the lock file is not the
    // user's, the wait ended) Held() is false and Reason() tells why.
    FolderLock(const std::string& folderHostPath, std::chrono::milliseconds longest,
               const std::function<bool()>& stop = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return descriptor >= 0; }
    // Why the lock is not held; empty while it is.
    const std::string& Reason() const { return reason; }
    // True when the lock was not held because the wait reached its bound.
    bool WaitRanOut() const { return waitRanOut; }
    // What was done to another user's lock file on the way, for the log;
    // empty when nothing was.
    const std::string& Replaced() const { return replaced; }

    // Takes the lock only when no other holder has it; Held() tells.
    static FolderLock TryLock(const std::string& folderHostPath);

private:
    int descriptor = -1;
    std::string reason;
    std::string replaced;
    bool waitRanOut = false;
};

} // namespace platform
