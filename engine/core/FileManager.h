#pragma once
// The engine's one door to data files. Files are opened by a path relative to
// the base folder (the installation folder) and come from a loose file on disk
// or, when there is none, from the first mounted pack that holds the name. The
// packs of the pack folder are mounted once, at construction, in sorted name
// order.
//
// Paths are narrow strings with backslashes. Names in packs are lower case
// with single backslashes; forward slashes are never translated for packs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {

class FileBinary;
class FileTextual;
class Log;
class MemoryManager;
class PackFile;

class FileManager {
public:
    // An empty base folder means the program's folder; the packs are the
    // "*.pak" files of baseFolder\packFolder (of baseFolder itself when
    // packFolder is empty) and of its matching sub-folders.
    FileManager(Log* log, MemoryManager* memoryManager, const std::string& baseFolder, const std::string& packFolder);
    ~FileManager();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // A new file the caller deletes. Writing creates the folders on the way
    // (CreateFoldersFor) and truncates; reading prefers the loose file, then
    // the packs. Throws FileError when the file cannot be opened.
    FileBinary* OpenBinary(const std::string& path, bool write, bool forceMemory);
    FileTextual* OpenTextual(const std::string& path, bool write);
    bool Exists(const std::string& path) const;
    // Looks the name up in the packs in mount order; the first that holds it
    // gives its size and, with a destination, its bytes.
    bool FindInPacks(const std::string& name, uint32_t* size, void* destination) const;
    // Appends the files of the folder that match the mask, from disk (as full
    // paths) and from every pack (as stored names), each name once.
    void ListFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list) const;

    // The host path a loose file of that name has (or would have) on disk:
    // resolved as for opening, packs aside. Files saved the safe way are
    // written there.
    std::string HostPath(const std::string& path) const;
    // Where a file missing both on disk and in the packs was looked for, as
    // shown to the user: the base folder as it is on disk, then the path's
    // own names. A folder that only differs in case (the packs' "Data"
    // beside a missing "data") is not named in its place.
    std::string MissingShownPath(const std::string& path) const;
    // Removes a loose file; nothing happens when there is none.
    void RemoveFile(const std::string& path) const;

    // path itself when absolute, else baseFolder\path.
    std::string FullPath(const std::string& path) const;

    Log* log;
    MemoryManager* memoryManager;
    std::string baseFolder;
    std::vector<std::unique_ptr<PackFile>> packs;
};

// Free path functions over the disk. A relative path lies below the program's folder.
bool FileExists(const std::string& path);
// Creates the folder named by the text before each backslash, from the left;
// the text after the last backslash is a file name. Failures are ignored.
void CreateDirectories(const std::string& path);
// Makes the folders a file at the path is written into, as CreateDirectories
// does. A folder that cannot be made, with nothing standing in its place,
// throws FileError "Failed to create "FOLDER" folder" with the system's
// reason: opening the file below it would only fail as missing, which hides
// why. (What stands in a folder's place is said by the opening itself.)
void CreateFoldersFor(const std::string& path);
// Deletes a folder with everything in it; failures are ignored.
void DeleteFolder(const std::string& path);
// Appends folder\name for every file of the folder matching the mask ('*' and
// '?', ignoring case), and recursively the files of matching sub-folders, in
// name order. A missing folder gives nothing.
void ListFolder(const std::string& folder, const std::string& mask, std::vector<std::string>& list);
// The path itself when it is absolute, else below the program's folder.
std::string MakeAbsolutePath(const std::string& path);

} // namespace VantorEngine
