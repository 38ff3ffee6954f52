#include "engine/core/FileManager.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/PackFile.h"
#include "engine/core/StringUtils.h"
#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

namespace VantorEngine {

namespace fs = std::filesystem;

namespace {

// Pack names are lower case with single backslashes: any run of backslashes
// in the asked name becomes one.
std::string PackName(const std::string& name)
{
    std::string prepared;
    prepared.reserve(name.size());
    for (char c : ToLowerCopy(name)) {
        if (c == '\\' && !prepared.empty() && prepared.back() == '\\')
            continue;
        prepared += c;
    }
    return prepared;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The wildcards of a folder search: '*' any run of characters, '?' any one
// character, letters compared ignoring case.
bool MatchesMask(const std::string& name, const std::string& mask)
{
    size_t n = 0, m = 0;
    size_t starMask = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

// Case-insensitive name order, then byte order: the order of a folder listing
// on a file system that ignores case, whatever the host's own order is.
bool NameOrder(const std::string& a, const std::string& b)
{
    const std::string lowerA = ToLowerCopy(a);
    const std::string lowerB = ToLowerCopy(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

bool IsFullPath(const std::string& path)
{
    return platform::IsAbsolutePath(path);
}

} // namespace

FileManager::FileManager(Log* log, MemoryManager* memoryManager, const std::string& baseFolder,
                         const std::string& packFolder)
    : log(log), memoryManager(memoryManager), baseFolder(baseFolder)
{
    log->Message("Initialization of File Manager...");
    if (this->baseFolder.empty())
        this->baseFolder = GetExecutableDirectory();
    // The installation's data may be linked in from elsewhere by whoever
    // installed it: those links are followed for anyone who runs the
    // program, while the user's own files are read through no link of
    // another user.
    platform::FollowLinksBelow(platform::ToHostPath(MakeAbsolutePath(this->baseFolder)));
    const std::string folder = packFolder.empty() ? this->baseFolder : this->baseFolder + "\\" + packFolder;

    // Mounted in sorted name order, so which pack wins a name held twice does
    // not depend on the order in which the file system lists them.
    std::vector<std::string> paths;
    ListFolder(folder, "*.pak", paths);
    std::stable_sort(paths.begin(), paths.end(), NameOrder);
    for (const std::string& path : paths) {
        try {
            packs.push_back(std::make_unique<PackFile>(path, log, memoryManager));
        } catch (const Error&) {
            // The pack has logged why it is left out.
        }
    }
}

FileManager::~FileManager() = default;

std::string FileManager::FullPath(const std::string& path) const
{
    return IsFullPath(path) ? path : baseFolder + "\\" + path;
}

FileBinary* FileManager::OpenBinary(const std::string& path, bool write, bool forceMemory)
{
    const std::string full = FullPath(path);
    if (write) {
        CreateFoldersFor(full);
        return new FileBinary(nullptr, log, memoryManager, full, true, false, false, 0);
    }

    uint32_t size = 0;
    if (!FileExists(full) && FindInPacks(path, &size, nullptr)) {
        // The entry is copied into a pooled block, which the file copies again;
        // the block goes back whether the pack read succeeds or throws.
        struct Block {
            MemoryManager* owner;
            void* data;
            ~Block() { owner->Free(data); }
        } block{memoryManager, memoryManager->Allocate(size, true)};
        FindInPacks(path, nullptr, block.data);
        return new FileBinary(block.data, log, memoryManager, full, false, false, true, static_cast<int32_t>(size));
    }
    return new FileBinary(nullptr, log, memoryManager, full, false, forceMemory, false, 0);
}

FileTextual* FileManager::OpenTextual(const std::string& path, bool write)
{
    FileBinary* raw = OpenBinary(path, write, false);
    try {
        return new FileTextual(log, memoryManager, raw, write ? 1 : 0);
    } catch (...) {
        delete raw;
        throw;
    }
}

bool FileManager::Exists(const std::string& path) const
{
    if (FileExists(FullPath(path)))
        return true;
    return FindInPacks(path, nullptr, nullptr);
}

bool FileManager::FindInPacks(const std::string& name, uint32_t* size, void* destination) const
{
    const std::string prepared = PackName(name);
    for (const auto& pack : packs) {
        uint32_t entrySize = 0;
        if (!pack->GetSize(prepared, entrySize))
            continue;
        if (size)
            *size = entrySize;
        if (destination)
            pack->Read(destination, prepared);
        return true;
    }
    return false;
}

void FileManager::ListFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list) const
{
    const std::string diskFolder =
        folder.find(':') != std::string::npos || IsFullPath(folder) ? folder : baseFolder + "\\" + folder;
    ListFolder(diskFolder, mask, list);
    for (const auto& pack : packs)
        pack->List(list, mask, folder);

    // The first of names equal ignoring case stays; the rest and every empty
    // name go.
    std::unordered_set<std::string> seen;
    std::vector<std::string> kept;
    kept.reserve(list.size());
    for (std::string& name : list) {
        if (name.empty() || !seen.insert(ToLowerCopy(name)).second)
            continue;
        kept.push_back(std::move(name));
    }
    list = std::move(kept);
}

std::string FileManager::HostPath(const std::string& path) const
{
    return platform::ToHostPath(MakeAbsolutePath(FullPath(path)));
}

std::string FileManager::MissingShownPath(const std::string& path) const
{
    if (IsFullPath(path))
        return platform::ToShownPath(path);
    std::string below = path;
    std::replace(below.begin(), below.end(), '\\', '/');
    return platform::ToShownPath(MakeAbsolutePath(baseFolder)) + "/" + below;
}

void FileManager::RemoveFile(const std::string& path) const
{
    std::remove(platform::ToHostPath(MakeAbsolutePath(FullPath(path))).c_str());
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return fs::exists(platform::ToHostPath(MakeAbsolutePath(path)), error);
}

void CreateDirectories(const std::string& path)
{
    const std::string full = MakeAbsolutePath(path);
    for (size_t at = full.find('\\'); at != std::string::npos; at = full.find('\\', at + 1)) {
        if (at > 0)
            platform::CreateFolder(platform::ToHostPath(full.substr(0, at)));
    }
}

void CreateFoldersFor(const std::string& path)
{
    const std::string full = MakeAbsolutePath(path);
    for (size_t at = full.find('\\'); at != std::string::npos; at = full.find('\\', at + 1)) {
        if (at == 0)
            continue;
        const std::string host = platform::ToHostPath(full.substr(0, at));
        std::string reason;
        if (platform::CreateFolder(host, reason))
            continue;
        std::error_code error;
        if (fs::exists(fs::symlink_status(host, error)))
            return;
        throw FileError("Failed to create \"" + platform::ToShownPath(full.substr(0, at)) + "\" folder", reason);
    }
}

void DeleteFolder(const std::string& path)
{
    // The path goes to the platform as a string of any length: no fixed buffer.
    platform::DeleteFolder(platform::ToHostPath(MakeAbsolutePath(path)));
}

void ListFolder(const std::string& folder, const std::string& mask, std::vector<std::string>& list)
{
    std::error_code error;
    fs::directory_iterator it(platform::ToHostPath(MakeAbsolutePath(folder)), error);
    if (error)
        return;
    struct Found {
        std::string name;
        bool isFolder;
    };
    std::vector<Found> found;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == "." || name == ".." || !MatchesMask(name, mask))
            continue;
        std::error_code kindError;
        found.push_back({name, it->is_directory(kindError)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return NameOrder(a.name, b.name); });

    const std::string prefix = !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
    for (const Found& entry : found) {
        if (entry.isFolder)
            ListFolder(prefix + entry.name, mask, list);
        else
            list.push_back(prefix + entry.name);
    }
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (path.find(':') != std::string::npos || platform::IsAbsolutePath(path))
        return path;
    return GetExecutableDirectory() + "\\" + path;
}

} // namespace VantorEngine
