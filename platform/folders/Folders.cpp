#include "platform/folders/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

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
    if (hostPath.empty())
        return false;
    std::error_code error;
    fs::create_directories(hostPath, error);
    return fs::is_directory(hostPath, error);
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
    const auto kindReason = [](mode_t mode) -> std::string {
        if (S_ISDIR(mode))
            return "a folder stands in its place";
        if (!S_ISREG(mode))
            return "it is not a file";
        return std::string();
    };
    struct stat status;
    if (stat(hostPath.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : std::string(std::strerror(errno));
    std::string reason = kindReason(status.st_mode);
    if (!reason.empty())
        return reason;
    // Not blocking: should a pipe take the file's place after the look above,
    // the open still returns at once and the second look tells it.
    const int descriptor = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return errno == ENOENT ? std::string() : std::string(std::strerror(errno));
    if (fstat(descriptor, &status) == 0)
        reason = kindReason(status.st_mode);
    close(descriptor);
    return reason;
}

} // namespace platform
