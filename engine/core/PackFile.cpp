/*
 * Mounts an archive of many files and serves them by name. The constructor checks the archive and
 * turns its directory into an ordered map from name to offset and size; lookups and listings then
 * use the map alone, and only reading contents goes back to the file, which stays open until
 * Close. Names are lowercased when indexed and when asked for, so case does not matter.
 */
#include "engine/core/PackFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "platform/folders/HostPath.h"

#include <cstring>

namespace VantorEngine {

namespace {

const char PackMagic[5] = {'V', 'T', 'P', 'A', 'K'};

// Assembled by shifts, so neither the machine's byte order nor alignment matters: bytes 0, 1, 0, 0
// give 256.
uint32_t LittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace

PackFile::PackFile(const std::string& path, Log* log, MemoryManager* memoryManager)
    : log(log), memoryManager(memoryManager)
{
    log->Message("...Pack file " + platform::ToShownPath(path) + " found...");
    try {
        Index(path);
    } catch (const FileError& error) {
        // The message goes on the same line as the "......" before it.
        log->blankLines = false;
        log->Message("......");
        log->Error(error.message);
        log->blankLines = true;
        // The destructor does not run for a failed constructor, so the open file has to be
        // released here.
        Close();
        throw Error("");
    }
}

PackFile::~PackFile()
{
    Close();
}

void PackFile::Close()
{
    delete file;
    // Reset so that a second Close deletes nothing.
    file = nullptr;
    entries.clear();
}

// Layout: the header, a 32-bit count, all the names, then for each name in the same order 8 bytes,
// offset before size.
void PackFile::Index(const std::string& path)
{
    file = new FileBinary(nullptr, log, memoryManager, path, false, false, false, 0);

    FileHeader header;
    file->Read(sizeof header, &header);
    // The stored total must equal the real length, so a truncated or extended pack is refused.
    if (std::memcmp(header.magic, PackMagic, sizeof PackMagic) != 0 ||
        header.totalSize != static_cast<uint32_t>(file->size))
        throw FileError("Incorrect pack file format");
    if (header.version != Version)
        throw FileError("Incorrect pack file version, current is " + std::to_string(Version));

    uint32_t count = 0;
    file->Read(sizeof count, &count);
    log->Message("......It contains " + std::to_string(count) + " files...");

    // Every name takes at least its length byte, so a count larger than the
    // file is cut short by a failed read long before it could run away.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        file->ReadString(name);
        ToLower(name);
        names.push_back(std::move(name));
    }

    // Kept in 64 bits: 536870912 entries need 4294967296 bytes, which would wrap to 0 in 32.
    // Comparing with what is left of the file comes before the allocation, so a damaged count
    // cannot ask for a huge buffer.
    const uint64_t directorySize = 8ull * count;
    if (directorySize > static_cast<uint64_t>(file->size - file->position))
        throw FileError("Failed to read " + std::to_string(directorySize) + " bytes from \"" +
                        platform::ToShownPath(path) + "\" file");
    std::vector<uint8_t> directory(static_cast<size_t>(directorySize));
    if (directorySize > 0)
        file->Read(static_cast<int32_t>(directorySize), directory.data());

    // An entry reaching past the end of the archive could never be read: the
    // pack is damaged and is refused at mounting, not at the first open.
    const uint64_t packSize = static_cast<uint64_t>(file->size);
    for (uint32_t i = 0; i < count; ++i) {
        PackEntry entry;
        entry.offset = LittleEndian32(&directory[8 * i]);
        entry.size = LittleEndian32(&directory[8 * i + 4]);
        // Summed in 64 bits, since offset 4294967295 plus size 2 would wrap to 1 and pass.
        if (static_cast<uint64_t>(entry.offset) + entry.size > packSize)
            throw FileError("Incorrect pack file format");
        entries.emplace(names[i], entry);
    }
}

bool PackFile::Contains(const std::string& name) const
{
    return entries.count(ToLowerCopy(name)) != 0;
}

bool PackFile::GetSize(const std::string& name, uint32_t& size) const
{
    const auto found = entries.find(ToLowerCopy(name));
    if (found == entries.end())
        return false;
    size = found->second.size;
    return true;
}

// The destination must hold the whole entry, whose size GetSize tells. An unknown name leaves it
// untouched, and an empty entry succeeds without writing. Calls must not overlap, as they share
// one file position.
bool PackFile::Read(void* destination, const std::string& name)
{
    const auto found = entries.find(ToLowerCopy(name));
    if (found == entries.end())
        return false;
    file->Seek(static_cast<int32_t>(found->second.offset), 0);
    if (found->second.size > 0)
        file->Read(static_cast<int32_t>(found->second.size), destination);
    return true;
}

void PackFile::List(std::vector<std::string>& list, const std::string& mask, const std::string& folder) const
{
    std::string prefix = folder;
    // The closing backslash keeps folder "data" from matching "database\x".
    if (prefix.empty() || prefix.back() != '\\')
        prefix += '\\';
    ToLower(prefix);
    std::string pattern = ToLowerCopy(mask);
    // With its first star removed the mask is a plain substring: "*.txt" finds ".txt" anywhere
    // after the folder, subfolders included, and "*" leaves an empty pattern that matches every
    // name there.
    const size_t star = pattern.find('*');
    if (star != std::string::npos)
        pattern.erase(star, 1);

    // Names below the folder form one run of the ordered map.
    for (auto it = entries.lower_bound(prefix); it != entries.end(); ++it) {
        const std::string& name = it->first;
        if (name.compare(0, prefix.size(), prefix) != 0)
            break;
        if (name.find(pattern, prefix.size()) != std::string::npos)
            list.push_back(name);
    }
}

} // namespace VantorEngine
