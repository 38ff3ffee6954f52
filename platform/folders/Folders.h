#pragma once
// The host folders the engine needs: the program's own folder, the shared
// application-data folder, the user's configuration folder, and creating and
// deleting folders. Paths here are host paths (forward slashes).
#include <string>

namespace platform {

// Folder of the running executable, without a trailing separator.
std::string ProgramFolder();
// Full host path of the running executable.
std::string ProgramPath();
// $XDG_DATA_HOME, else ~/.local/share.
std::string CommonAppDataFolder();
// $XDG_CONFIG_HOME, else ~/.config.
std::string UserConfigFolder();

// Creates a folder with every missing folder above it; true when it exists afterwards.
bool CreateFolder(const std::string& hostPath);
// Deletes a folder with everything in it; true when it is gone afterwards.
bool DeleteFolder(const std::string& hostPath);

// Why the file at the path (links followed) cannot be read as a regular file:
// empty when it can, or when nothing is there; "a folder stands in its place"
// for a folder; "it is not a file" for a device, a pipe or a socket, which is
// never opened (a pipe would block the reader); otherwise the system's reason
// ("Permission denied").
std::string UnreadableReason(const std::string& hostPath);

// Test seams: make the functions above answer with a folder of the test's own.
// An empty string restores the real value.
void OverrideProgramFolder(const std::string& hostPath);
void OverrideCommonAppDataFolder(const std::string& hostPath);
void OverrideUserConfigFolder(const std::string& hostPath);

} // namespace platform
