#include "platform/folders/SafeFileWriter.h"

#include "platform/folders/ForeignLink.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Pushes a file's or a folder's data to the disk; false when the system
// reports that it could not.
bool SyncPath(const std::string& path, int flags)
{
    const int descriptor = open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0;
    const int code = errno;
    close(descriptor);
    errno = code;
    return synced;
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Whether the last name of the path is longer than its folder's file system
// takes (the file beside a target whose own name is near that length).
bool NameTooLong(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const long longest = pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
    return static_cast<long>(name.size()) > (longest > 0 ? longest : NAME_MAX);
}

// As many links in a row as the system itself follows.
constexpr int MostLinks = 40;

// Where a chain of symbolic links starting at path ends: the first name that
// is no link, or that is not there (the link then dangles). Relative link
// texts count from the link's own folder. False with the system's reason
// when a link cannot be read or the chain does not end.
bool FollowLinks(const std::string& path, std::string& end, bool& dangling, int& code)
{
    std::string current = path;
    for (int links = 0; links <= MostLinks; ++links) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0) {
            end = current;
            dangling = links > 0 && (errno == ENOENT || errno == ENOTDIR);
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            end = current;
            dangling = false;
            return true;
        }
        std::string text(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t length = readlink(current.c_str(), text.data(), text.size());
            if (length < 0) {
                code = errno;
                return false;
            }
            if (static_cast<size_t>(length) < text.size()) {
                text.resize(static_cast<size_t>(length));
                break;
            }
            text.resize(text.size() * 2);
        }
        current = !text.empty() && text[0] == '/' ? text : FolderOf(current) + "/" + text;
    }
    code = ELOOP;
    return false;
}

// Gives the new file at descriptor the owner, the group and the mode of the
// file it replaces. The owner and group are kept only where the process may
// set them; a mode that cannot be set fails the save, since the file could
// otherwise be open to more people than before. A file the running program
// once left in another user's folder (root's, in the user's folder) goes to
// the user the new file was given to. False with errno set.
bool TakeOwnerAndMode(int descriptor, const struct stat& replaced)
{
    struct stat own;
    if (fstat(descriptor, &own) != 0)
        return false;
    if (!S_ISREG(own.st_mode))
        return true;
    const bool given = own.st_uid != geteuid() && replaced.st_uid == geteuid();
    if (!given && own.st_uid != replaced.st_uid &&
        fchown(descriptor, replaced.st_uid, static_cast<gid_t>(-1)) != 0 && errno != EPERM)
        return false;
    if (!given && own.st_gid != replaced.st_gid &&
        fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid) != 0 && errno != EPERM)
        return false;
    // After the owner: a change of owner clears the set-id bits.
    return fchmod(descriptor, replaced.st_mode & 07777) == 0;
}

} // namespace

SafeFileWriter::SafeFileWriter(const std::string& targetHostPath)
    : target(targetHostPath), destination(targetHostPath), temporary(targetHostPath + ".new")
{}

SafeFileWriter::~SafeFileWriter()
{
    Abandon();
}

bool SafeFileWriter::IsWriteProtected(const std::string& hostPath)
{
    struct stat status;
    if (stat(hostPath.c_str(), &status) != 0)
        return false;
    if (access(hostPath.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        return true;
    return S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool SafeFileWriter::Fail(const std::string& what, int code)
{
    error = what;
    if (code != 0)
        error += ": " + std::string(std::strerror(code));
    Abandon();
    return false;
}

bool SafeFileWriter::Begin()
{
    Abandon();
    error.clear();
    committed = false;
    // A link another user owns is not followed: neither what it leads to nor
    // anything beside it is touched, and the link stays.
    const std::string foreign = ForeignLinkReason(target);
    if (!foreign.empty()) {
        error = "\"" + target + "\" is not written: " + foreign;
        return false;
    }
    // A link stays a link: the file it leads to is the one replaced.
    bool dangling = false;
    int linkCode = 0;
    if (!FollowLinks(target, destination, dangling, linkCode)) {
        error = "cannot follow the link \"" + target + "\": " + std::string(std::strerror(linkCode));
        return false;
    }
    temporary = destination + ".new";
    if (IsWriteProtected(destination)) {
        error = "\"" + destination + "\" may not be written: it is read-only";
        return false;
    }
    const std::string folder = FolderOf(destination);
    // A link that leads nowhere is written where it points only when that
    // folder is there: the link may be meant for a disk not mounted now.
    if (dangling && !std::filesystem::is_directory(folder)) {
        error =
            "\"" + target + "\" is a link to \"" + destination + "\", whose folder \"" + folder + "\" does not exist";
        return false;
    }
    std::string reason;
    if (!CreatePrivateFolder(folder, &reason)) {
        error = "cannot create the folder \"" + folder + "\": " + reason;
        return false;
    }
    // In a folder of another user only that user makes files: said as such,
    // not as whatever the look at the file beside would meet.
    const std::string othersFolder = AnotherUsersFolderReason(folder);
    if (!othersFolder.empty()) {
        error = "\"" + destination + "\" cannot be saved: its folder " + othersFolder;
        return false;
    }
    if (NameTooLong(temporary)) {
        error = "the name of \"" + destination + "\" is too long for the file beside it, \"" + temporary +
                "\", where the new file is made";
        return false;
    }
    // Whatever stands beside goes first: a link would lead the bytes
    // elsewhere, another's file would be read by its owner, a pipe would
    // block the writer. A folder may hold someone's files and is left.
    switch (RemoveNonFolder(temporary, reason)) {
    case Removal::Folder:
        error = "a folder stands at \"" + temporary + "\", where the new file is made: it is left as it is";
        return false;
    case Removal::Failed:
        error = "\"" + temporary + "\" stands where the new file is made and cannot be removed: " + reason;
        return false;
    case Removal::Nothing:
    case Removal::Removed:
        break;
    }
    // While a file that exists is replaced only its owner may read the new
    // one: the new bytes of a private file are never open to others, not
    // even while they are written. Commit gives it the replaced file's mode;
    // a new file keeps the default one.
    struct stat replaced;
    const bool replacing = stat(destination.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    const int descriptor = CreateFreshFile(temporary, replacing, reason);
    if (descriptor < 0) {
        error = "cannot create \"" + temporary + "\": " + reason;
        return false;
    }
    struct stat own;
    if (fstat(descriptor, &own) != 0 || !(stream = fdopen(descriptor, "wb"))) {
        error = "cannot create \"" + temporary + "\": " + std::string(std::strerror(errno));
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    device = own.st_dev;
    inode = own.st_ino;
    begun = true;
    return true;
}

bool SafeFileWriter::Write(const void* bytes, size_t count)
{
    if (!begun && !Begin())
        return false;
    // Pushed out at once: a full disk is said by the write that meets it.
    if ((count > 0 && std::fwrite(bytes, 1, count, stream) != count) || std::fflush(stream) != 0)
        return Fail("cannot write \"" + temporary + "\"", errno);
    return true;
}

bool SafeFileWriter::CloseStream(bool sync)
{
    if (!stream)
        return true;
    bool ok = std::fflush(stream) == 0;
    int code = ok ? 0 : errno;
    if (ok && sync && fsync(fileno(stream)) != 0) {
        ok = false;
        code = errno;
    }
    if (std::fclose(stream) != 0 && ok) {
        ok = false;
        code = errno;
    }
    stream = nullptr;
    errno = code;
    return ok;
}

bool SafeFileWriter::StillOurs() const
{
    struct stat status;
    return lstat(temporary.c_str(), &status) == 0 && static_cast<unsigned long long>(status.st_dev) == device &&
           static_cast<unsigned long long>(status.st_ino) == inode;
}

bool SafeFileWriter::Commit()
{
    if (!begun)
        return Fail(error.empty() ? "nothing was written for \"" + target + "\"" : error, 0);
    // Every byte reaches the disk before the rename makes the file the target.
    if (std::fflush(stream) != 0 || fsync(fileno(stream)) != 0)
        return Fail("cannot write \"" + temporary + "\"", errno);
    // The target may have been made read-only while the new file was written.
    if (IsWriteProtected(destination))
        return Fail("\"" + destination + "\" may not be written: it is read-only", 0);
    // The file replaced keeps its owner and its mode (a private file stays
    // private); a new file has the mode every new file of the user gets.
    struct stat replaced;
    if (stat(destination.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
        !TakeOwnerAndMode(fileno(stream), replaced))
        return Fail("cannot give \"" + temporary + "\" the mode of \"" + destination + "\"", errno);
    if (!CloseStream(false))
        return Fail("cannot write \"" + temporary + "\"", errno);
    // Only the file written here is put in place: should anything else have
    // taken its name, it is neither renamed nor removed.
    if (!StillOurs())
        return Fail("\"" + temporary + "\" is no longer the file written: something else took its place", 0);
    if (std::rename(temporary.c_str(), destination.c_str()) != 0)
        return Fail("cannot replace \"" + destination + "\"", errno);
    committed = true;
    begun = false;
    // The rename lives in the folder: sync it so that it is not lost either.
    if (!SyncPath(FolderOf(destination), O_RDONLY | O_DIRECTORY)) {
        error = "cannot sync the folder of \"" + destination + "\": " + std::string(std::strerror(errno));
        return true;
    }
    return true;
}

void SafeFileWriter::Abandon()
{
    CloseStream(false);
    if (begun && !committed && StillOurs())
        unlink(temporary.c_str());
    begun = false;
}

Removal SafeFileWriter::RemoveLeftover(const std::string& targetHostPath, std::string& leftoverPath,
                                       std::string& reason)
{
    std::string end = targetHostPath;
    bool dangling = false;
    int code = 0;
    reason.clear();
    // Beside a file that a link another user owns leads to, nothing was
    // left by a save: Begin makes nothing there.
    leftoverPath = targetHostPath + ".new";
    if (!ForeignLink(targetHostPath).empty())
        return Removal::Nothing;
    if (!FollowLinks(targetHostPath, end, dangling, code))
        end = targetHostPath;
    leftoverPath = end + ".new";
    reason.clear();
    // No file can stand at a name the file system does not take.
    if (NameTooLong(leftoverPath))
        return Removal::Nothing;
    return RemoveNonFolder(leftoverPath, reason);
}

bool SafeFileWriter::PrepareFolder(const std::string& folderHostPath, std::string* reason)
{
    std::string why;
    if (CreatePrivateFolder(folderHostPath, &why)) {
        // The one sure test of the permissions, the file system and the
        // disk: make a file there and remove it again.
        std::string probe = folderHostPath + "/.write-check-XXXXXX";
        const int descriptor = mkstemp(probe.data());
        if (descriptor < 0) {
            why = std::strerror(errno);
        } else {
            close(descriptor);
            unlink(probe.c_str());
        }
    }
    if (reason)
        *reason = why;
    return why.empty();
}

bool SafeFileWriter::Save(const std::string& targetHostPath, const std::string& bytes, std::string* reason)
{
    SafeFileWriter writer(targetHostPath);
    const bool saved = writer.Begin() && writer.Write(bytes.data(), bytes.size()) && writer.Commit();
    if (reason)
        *reason = writer.Error();
    return saved;
}

} // namespace platform
