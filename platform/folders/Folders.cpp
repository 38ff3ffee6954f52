#include "platform/folders/Folders.h"

#include "platform/folders/ForeignLink.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The seams are set by tests while other threads may be asking for folders.
std::mutex overrideMutex;
std::string programFolderOverride;
std::string commonAppDataOverride;
std::string userConfigOverride;
// The installation's folders, below which every link is followed.
std::vector<std::vector<std::string>> installationFolders;

std::string ReadOverride(const std::string& value)
{
    std::lock_guard<std::mutex> lock(overrideMutex);
    return value;
}

void SetOverride(std::string& value, const std::string& hostPath)
{
    std::lock_guard<std::mutex> lock(overrideMutex);
    value = hostPath;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    // No HOME in the environment (a service, a stripped shell): ask the user database.
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return HomeFolder() + "/" + fallbackBelowHome;
}

// The owner and group of a folder of another user's, in which the running
// program may make files for that user (it is root); false otherwise.
bool AnotherUsersFolder(const std::string& folderHostPath, uid_t& owner, gid_t& group)
{
    if (geteuid() != 0)
        return false;
    struct stat status;
    if (stat(folderHostPath.empty() ? "." : folderHostPath.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid == geteuid())
        return false;
    owner = status.st_uid;
    group = status.st_gid;
    return true;
}

std::string FolderOfPath(const std::string& hostPath)
{
    const size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

bool Below(const std::vector<std::string>& folder, const std::vector<std::string>& names)
{
    return !folder.empty() && folder.size() < names.size() && std::equal(folder.begin(), folder.end(), names.begin());
}

// Whether the path lies below one of the installation's folders, and not
// below the user's data or configuration folder, which always hold the
// user's files (whatever folder a registry names as the installation).
bool BelowInstallation(const std::string& hostPath)
{
    const std::vector<std::string> names = PathNames(hostPath);
    if (hostPath.empty() || hostPath[0] != '/')
        return false;
    bool below = false;
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        for (const std::vector<std::string>& folder : installationFolders)
            below = below || Below(folder, names);
    }
    return below && !Below(PathNames(CommonAppDataFolder()), names) && !Below(PathNames(UserConfigFolder()), names);
}

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string ProgramPath()
{
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}

std::string ProgramFolder()
{
    std::string folder = ReadOverride(programFolderOverride);
    if (!folder.empty())
        return WithoutTrailingSeparator(folder);
    static const std::string real = [] {
        const std::string exe = ProgramPath();
        const auto slash = exe.find_last_of('/');
        if (slash == std::string::npos)
            return fs::current_path().string();
        return slash == 0 ? std::string("/") : exe.substr(0, slash);
    }();
    return real;
}

std::string CommonAppDataFolder()
{
    std::string folder = ReadOverride(commonAppDataOverride);
    return folder.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : WithoutTrailingSeparator(folder);
}

std::string UserConfigFolder()
{
    std::string folder = ReadOverride(userConfigOverride);
    return folder.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config") : WithoutTrailingSeparator(folder);
}

bool CreateFolder(const std::string& hostPath)
{
    std::string reason;
    return CreateFolder(hostPath, reason);
}

bool CreateFolder(const std::string& hostPath, std::string& reason)
{
    reason.clear();
    if (hostPath.empty()) {
        reason = "the path is empty";
        return false;
    }
    std::error_code error;
    fs::create_directories(hostPath, error);
    std::error_code kindError;
    if (fs::is_directory(hostPath, kindError))
        return true;
    reason = error ? error.message() : kindError ? kindError.message() : "it is not a folder";
    return false;
}

bool CreatePrivateFolder(const std::string& hostPath, std::string* reason)
{
    if (hostPath.empty()) {
        if (reason)
            *reason = "no folder";
        return false;
    }
    // Nothing is made where another user's link leads.
    const std::string foreign = ForeignLinkReason(hostPath);
    if (!foreign.empty()) {
        if (reason)
            *reason = foreign;
        return false;
    }
    // Folder by folder from the top: only those missing are made, each for
    // the user alone, as the user's data folders are meant to be, and each
    // for the owner of the folder it is made in.
    int code = 0;
    for (size_t at = hostPath.find('/', 1);; at = hostPath.find('/', at + 1)) {
        const std::string folder = hostPath.substr(0, at);
        if (mkdir(folder.c_str(), S_IRWXU) == 0) {
            const int made = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (made >= 0) {
                GiveToFolderOwner(made, FolderOfPath(folder));
                close(made);
            }
        } else if (errno != EEXIST) {
            code = errno;
        }
        if (at == std::string::npos)
            break;
    }
    struct stat status;
    const bool there = stat(hostPath.c_str(), &status) == 0;
    if (there && S_ISDIR(status.st_mode))
        return true;
    if (reason)
        *reason = there ? std::string("it is not a folder") : std::strerror(code != 0 ? code : errno);
    return false;
}

bool GiveToFolderOwner(int descriptor, const std::string& folderHostPath)
{
    uid_t owner = 0;
    gid_t group = 0;
    if (!AnotherUsersFolder(folderHostPath, owner, group))
        return true;
    struct stat made;
    if (fstat(descriptor, &made) != 0)
        return false;
    // The owner first: a change of owner clears the set-id bits. Where the
    // system refuses even root (a share that maps root to nobody), the made
    // thing stays the program's, and still private.
    if (fchown(descriptor, owner, group) != 0 && errno != EPERM)
        return false;
    return fchmod(descriptor, S_ISDIR(made.st_mode) ? S_IRWXU : S_IRUSR | S_IWUSR) == 0;
}

std::string AnotherUsersFolderReason(const std::string& folderHostPath)
{
    struct stat status;
    if (stat(folderHostPath.c_str(), &status) != 0 || status.st_uid == geteuid() ||
        access(folderHostPath.c_str(), W_OK | X_OK) == 0)
        return std::string();
    return "\"" + folderHostPath + "\" belongs to another user (" + UserName(status.st_uid) + ")";
}

void FollowLinksBelow(const std::string& folderHostPath)
{
    std::vector<std::string> names = PathNames(folderHostPath);
    if (folderHostPath.empty() || folderHostPath[0] != '/' || names.empty())
        return;
    std::lock_guard<std::mutex> lock(overrideMutex);
    if (std::find(installationFolders.begin(), installationFolders.end(), names) == installationFolders.end())
        installationFolders.push_back(std::move(names));
}

bool DeleteFolder(const std::string& hostPath)
{
    if (hostPath.empty())
        return false;
    std::error_code error;
    fs::remove_all(hostPath, error);
    return !fs::exists(fs::symlink_status(hostPath, error));
}

void OverrideProgramFolder(const std::string& hostPath)
{
    SetOverride(programFolderOverride, hostPath);
}
void OverrideCommonAppDataFolder(const std::string& hostPath)
{
    SetOverride(commonAppDataOverride, hostPath);
}
void OverrideUserConfigFolder(const std::string& hostPath)
{
    SetOverride(userConfigOverride, hostPath);
}

std::string UnreadableReason(const std::string& hostPath)
{
    std::string reason;
    if (std::FILE* file = OpenFileToRead(hostPath, reason))
        std::fclose(file);
    return reason;
}

std::FILE* OpenFileToRead(const std::string& hostPath, std::string& reason)
{
    const auto kindReason = [](mode_t mode) -> std::string {
        if (S_ISDIR(mode))
            return "a folder stands in its place";
        if (!S_ISREG(mode))
            return "it is not a file";
        return std::string();
    };
    const auto missingOr = [](int code) {
        return code == ENOENT || code == ENOTDIR ? std::string() : std::string(std::strerror(code));
    };
    // A link another user owns is not followed on the way to the user's
    // files; the installation's links are its installer's.
    reason = BelowInstallation(hostPath) ? std::string() : ForeignLinkReason(hostPath);
    if (!reason.empty())
        return nullptr;
    // A look first: what is no file is never opened (opening another's pipe
    // would wake its writer).
    struct stat status;
    if (stat(hostPath.c_str(), &status) != 0) {
        reason = missingOr(errno);
        return nullptr;
    }
    reason = kindReason(status.st_mode);
    if (!reason.empty())
        return nullptr;
    // Not blocking: should a pipe take the file's place after the look above,
    // the open still returns at once, and the look at what was opened tells it.
    const int descriptor = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        reason = missingOr(errno);
        return nullptr;
    }
    if (fstat(descriptor, &status) != 0)
        reason = std::strerror(errno);
    else
        reason = kindReason(status.st_mode);
    const int flags = reason.empty() ? fcntl(descriptor, F_GETFL) : 0;
    if (reason.empty() && (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0))
        reason = std::strerror(errno);
    std::FILE* file = reason.empty() ? fdopen(descriptor, "rb") : nullptr;
    if (!file) {
        if (reason.empty())
            reason = std::strerror(errno);
        close(descriptor);
    }
    return file;
}

Removal RemoveNonFolder(const std::string& hostPath, std::string& reason)
{
    reason.clear();
    struct stat status;
    if (lstat(hostPath.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Removal::Nothing;
        reason = std::strerror(errno);
        return Removal::Failed;
    }
    if (S_ISDIR(status.st_mode))
        return Removal::Folder;
    if (unlink(hostPath.c_str()) != 0) {
        if (errno == ENOENT)
            return Removal::Nothing;
        reason = std::strerror(errno);
        return Removal::Failed;
    }
    return Removal::Removed;
}

int CreateFreshFile(const std::string& hostPath, bool ownerOnly, std::string& reason)
{
    switch (RemoveNonFolder(hostPath, reason)) {
    case Removal::Folder:
        reason = "a folder stands in its place";
        return -1;
    case Removal::Failed:
        reason = "what stands there cannot be removed: " + reason;
        return -1;
    case Removal::Nothing:
    case Removal::Removed:
        break;
    }
    // Created here or not at all: whatever appeared since the removal (a
    // link, another's file) makes the open fail instead of being written.
    const int descriptor = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                ownerOnly ? S_IRUSR | S_IWUSR : 0666);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    // Made in another user's folder, it is that user's before anything is
    // written to it.
    if (!GiveToFolderOwner(descriptor, FolderOfPath(hostPath))) {
        reason = "it cannot be given to the owner of its folder: " + std::string(std::strerror(errno));
        close(descriptor);
        unlink(hostPath.c_str());
        return -1;
    }
    return descriptor;
}

std::FILE* CreateFreshStream(const std::string& hostPath, std::string& reason)
{
    const int descriptor = CreateFreshFile(hostPath, false, reason);
    if (descriptor < 0)
        return nullptr;
    std::FILE* stream = fdopen(descriptor, "wb");
    if (!stream) {
        reason = std::strerror(errno);
        close(descriptor);
        unlink(hostPath.c_str());
    }
    return stream;
}

} // namespace platform
