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
// them; a new file gets the default mode. Run by root in another user's
// folder, the new file is that user's from the start, mode 600 unless it
// replaces a file of theirs (see GiveToFolderOwner), and a file of root's
// there is replaced by one of that user's. A folder where only another user
// may make files refuses the save with that said. A link another user owns (on the
// way to the target or in its chain) is never followed: Begin fails, and
// the link and what it leads to are left as they are.
//
// The file beside is made afresh by Begin: whatever stands at its name (a
// file of any owner, a link, a pipe) is removed first, never written through,
// and a folder there makes Begin fail and is left. The file is then written,
// synced and given its mode through the one descriptor Begin created; it is
// renamed by its name once a look at that name shows it still is the file
// Begin created. A target whose name leaves no room for the ".new" within
// the file system's longest name cannot be saved, and Begin says so.
// Writers hand their bytes to Write or to Stream(), never to a stream of
// their own. Paths are host paths.
#include "platform/folders/Folders.h"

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

    // Checks that the target may be replaced, creates its folder and makes
    // the file beside it afresh. False, with the reason in Error(), when the
    // target may not be written, the folder cannot be made, or what stands
    // beside cannot be removed (a folder, or no permission), or the name is
    // too long for the file beside.
    bool Begin();
    // Appends bytes to the file beside the target (Begin runs first when it
    // has not).
    bool Write(const void* bytes, size_t count);
    // The file beside as a stream, for writers that need one (seeking back
    // included); null before Begin. The writer owns it: Commit flushes and
    // closes it, and nobody else may.
    std::FILE* Stream() const { return stream; }
    // Flushes and syncs the file beside the target, gives it the replaced
    // file's mode and owner, renames it over the target and syncs the folder.
    // False, with the reason in Error() and the target untouched, when any
    // step fails, or when something else has taken the file's name since
    // Begin.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Abandon();

    // The path given; the file replaced is the one its links lead to, and
    // the file beside it is named after that one.
    const std::string& TargetPath() const { return target; }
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
    // Removes what a save cut short (a crash, a kill) left beside the target,
    // where Begin would make the file: Removed, Nothing, Folder (left as it
    // is) or Failed with the system's reason; Nothing where the name is too
    // long for any file to stand there, and through a link another user owns,
    // where nothing is looked at. leftoverPath gets the name.
    static Removal RemoveLeftover(const std::string& targetHostPath, std::string& leftoverPath, std::string& reason);

private:
    bool Fail(const std::string& what, int code);
    bool CloseStream(bool sync);
    // Whether the name beside still is the file Begin created.
    bool StillOurs() const;

    std::string target;
    std::string destination;
    std::string temporary;
    std::string error;
    std::FILE* stream = nullptr;
    // The file Begin created, as the system knows it.
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool begun = false;
    bool committed = false;
};

} // namespace platform
