#pragma once
// Replaces a file so that it is never left half written: the new bytes go to
// a file beside the target (its name followed by ".new"), which is flushed and
// synced to the disk, then renamed over the target, and the folder is synced
// so that the rename itself survives a crash. Until Commit the target is as
// it was; a failure anywhere leaves it so and removes the file beside it.
//
// A target that exists and may not be written (the user made it read-only) is
// left alone: a rename needs only the folder's permission, so without this
// check a read-only file would be replaced anyway.
//
// A target that is a symbolic link (or a chain of them) stays a link: the file
// it finally leads to is replaced, with the new file made beside that one. A
// link that leads nowhere gets its file where it points when that folder is
// there; otherwise Begin fails and the link is left as it is. The replaced
// file's mode is kept, and its owner and group where the process may set
// them; a new file gets the default mode.
//
// Writers either hand their bytes to Write, or fill TemporaryPath() with a
// stream of their own and close it before Commit. Paths are host paths.
#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

class SafeFileWriter {
public:
    explicit SafeFileWriter(const std::string& targetHostPath);
    // Removes the file beside the target unless Commit put it in place.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Checks that the target may be replaced and creates its folder. False,
    // with the reason in Error(), when the target may not be written or the
    // folder cannot be made.
    bool Begin();
    // Appends bytes to the file beside the target (created by the first call).
    bool Write(const void* bytes, size_t count);
    // Flushes and syncs the file beside the target, renames it over the
    // target and syncs the folder. False, with the reason in Error() and the
    // target untouched, when any step fails.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Abandon();

    // The path given; the file replaced is the one its links lead to, and
    // the file beside it is named after that one (known once Begin is done).
    const std::string& TargetPath() const { return target; }
    const std::string& TemporaryPath() const { return temporary; }
    // Why the last step failed; after a successful Commit, empty unless the
    // folder could not be synced (the file itself is then in place).
    const std::string& Error() const { return error; }

    // Creates the folder when it is missing and checks that a file can be
    // made in it. False, with the reason in reason, when it cannot.
    static bool PrepareFolder(const std::string& folderHostPath, std::string* reason = nullptr);
    // Begin, Write and Commit in one call.
    static bool Save(const std::string& targetHostPath, const std::string& bytes, std::string* reason = nullptr);
    // True when a file exists at the path and may not be written: the process
    // lacks the permission, or the file has no write permission for anyone
    // (which even a process that may write anything respects here).
    static bool IsWriteProtected(const std::string& hostPath);

private:
    bool Fail(const std::string& what, int code);
    bool CloseStream(bool sync);

    std::string target;
    std::string destination;
    std::string temporary;
    std::string error;
    std::FILE* stream = nullptr;
    bool begun = false;
    bool committed = false;
};

} // namespace platform
