#pragma once
// The host folders the engine needs: the program's own folder, the shared
// application-data folder, the user's configuration folder, and creating and
// deleting folders. Paths here are host paths (forward slashes).
#include <cstdio>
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
// The same, with the system's reason ("Permission denied") when it fails.
bool CreateFolder(const std::string& hostPath, std::string& reason);
// The same for the user's own data: each folder it makes may be entered by
// the user alone (mode 700), while folders that exist keep their mode. A
// folder made in a folder of another user is given to that user (see
// GiveToFolderOwner). Nothing is made through a link another user owns:
// false with ForeignLinkReason's reason. False, with the system's reason
// when reason is given, when it is not there after.
bool CreatePrivateFolder(const std::string& hostPath, std::string* reason = nullptr);

// A program run by root over another user's folder (a root shell that kept
// that user's HOME) makes its files and folders in that user's folders:
// what it makes there is that user's, as if the user had made it. The file
// or folder just made, open at descriptor, in the folder given, gets the
// folder's owner and group and the mode 600 (a file) or 700 (a folder).
// Nothing changes where the folder is the running user's, or for a program
// that may not give files away (anyone but root). False, with errno, only
// when the mode cannot be set.
bool GiveToFolderOwner(int descriptor, const std::string& folderHostPath);
// Why nothing can be made in the folder: "\"FOLDER\" belongs to another user
// (root)" when another user owns it and the running user may not make files
// in it; empty otherwise, the system's own reasons being left to the caller.
std::string AnotherUsersFolderReason(const std::string& folderHostPath);
// Deletes a folder with everything in it; true when it is gone afterwards.
bool DeleteFolder(const std::string& hostPath);

// Why the file at the path (links followed) cannot be read as a regular file:
// empty when it can, or when nothing is there; "a folder stands in its place"
// for a folder; "it is not a file" for a device, a pipe or a socket, which is
// never opened (a pipe would block the reader); the reason ForeignLinkReason
// gives for a path through a link another user owns, which is not followed
// (below an installation folder such links are followed, see
// FollowLinksBelow); otherwise the system's reason ("Permission denied").
std::string UnreadableReason(const std::string& hostPath);
// Names a folder of the program's installation, its data: the links below
// it are followed whoever owns them, as whoever installed the program made
// them (data linked in from elsewhere). Files elsewhere, the user's, are
// read only through links of the running user or root.
void FollowLinksBelow(const std::string& folderHostPath);
// Opens the regular file at the path (links followed) for reading, and only
// such a file: what UnreadableReason tells is checked on the descriptor the
// file is then read from, so that nothing put in its place after the check
// (a pipe would block the reader for ever) is ever read. Null, with the
// reason as UnreadableReason gives it (empty when nothing is there), when it
// cannot be opened.
std::FILE* OpenFileToRead(const std::string& hostPath, std::string& reason);

// What RemoveNonFolder found at a path.
enum class Removal { Nothing, Removed, Folder, Failed };
// Removes whatever stands at the path itself, never following it: a file of
// any owner, a link, a pipe, a socket. A folder is left as it is. Failed
// carries the system's reason ("Operation not permitted").
Removal RemoveNonFolder(const std::string& hostPath, std::string& reason);
// Makes a new empty file at the path and opens it for writing, whatever stood
// there: what RemoveNonFolder removes goes first, and the file is then
// created, never opened where something else stands (a link is not followed,
// another's file not reused). Mode 600 when ownerOnly, else the user's
// default; in a folder of another user that user's, with mode 600 (see
// GiveToFolderOwner). -1 with the reason when it cannot be made, a folder there
// included; the caller closes the descriptor.
int CreateFreshFile(const std::string& hostPath, bool ownerOnly, std::string& reason);
// The same as a stream ("wb"), in the user's default mode.
std::FILE* CreateFreshStream(const std::string& hostPath, std::string& reason);

// Test seams: make the functions above answer with a folder of the test's own.
// An empty string restores the real value.
void OverrideProgramFolder(const std::string& hostPath);
void OverrideCommonAppDataFolder(const std::string& hostPath);
void OverrideUserConfigFolder(const std::string& hostPath);

} // namespace platform
