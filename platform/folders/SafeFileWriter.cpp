#include "platform/folders/SafeFileWriter.h"

#include <cerrno>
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

} // namespace

SafeFileWriter::SafeFileWriter(const std::string& targetHostPath)
    : target(targetHostPath), temporary(targetHostPath + ".new")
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
    error.clear();
    committed = false;
    if (IsWriteProtected(target)) {
        error = "\"" + target + "\" may not be written: it is read-only";
        return false;
    }
    const std::string folder = FolderOf(target);
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (!std::filesystem::is_directory(folder)) {
        error = "cannot create the folder \"" + folder + "\"";
        if (code)
            error += ": " + code.message();
        return false;
    }
    begun = true;
    return true;
}

bool SafeFileWriter::Write(const void* bytes, size_t count)
{
    if (!begun && !Begin())
        return false;
    if (!stream) {
        stream = std::fopen(temporary.c_str(), "wb");
        if (!stream)
            return Fail("cannot create \"" + temporary + "\"", errno);
    }
    if (count > 0 && std::fwrite(bytes, 1, count, stream) != count)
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

bool SafeFileWriter::Commit()
{
    if (!begun)
        return Fail(error.empty() ? "nothing was written for \"" + target + "\"" : error, 0);
    // Every byte reaches the disk before the rename makes the file the target.
    if (stream) {
        if (!CloseStream(true))
            return Fail("cannot write \"" + temporary + "\"", errno);
    } else if (!SyncPath(temporary, O_RDONLY)) {
        return Fail("cannot write \"" + temporary + "\"", errno);
    }
    // The target may have been made read-only while the new file was written.
    if (IsWriteProtected(target))
        return Fail("\"" + target + "\" may not be written: it is read-only", 0);
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return Fail("cannot replace \"" + target + "\"", errno);
    committed = true;
    begun = false;
    // The rename lives in the folder: sync it so that it is not lost either.
    if (!SyncPath(FolderOf(target), O_RDONLY | O_DIRECTORY)) {
        error = "cannot sync the folder of \"" + target + "\": " + std::string(std::strerror(errno));
        return true;
    }
    return true;
}

void SafeFileWriter::Abandon()
{
    CloseStream(false);
    if (begun && !committed)
        unlink(temporary.c_str());
    begun = false;
}

bool SafeFileWriter::PrepareFolder(const std::string& folderHostPath, std::string* reason)
{
    std::string why;
    std::error_code code;
    if (folderHostPath.empty()) {
        why = "no folder";
    } else {
        std::filesystem::create_directories(folderHostPath, code);
        if (!std::filesystem::is_directory(folderHostPath)) {
            why = code ? code.message() : std::string("it cannot be created");
        } else {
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
