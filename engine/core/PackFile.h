#pragma once
// One mounted pack archive ("VTPAK", version 100): its directory is read once
// at mounting and the archive stays open (or wholly in memory when it is at
// most 8 MiB) until the pack is deleted. Entry names are kept lower case.
//
// All reads of one pack share one file position: two threads must not read
// entries of the same pack at once.
#include "engine/core/PackEntry.h"

#include <map>
#include <string>
#include <vector>

namespace VantorEngine {

class FileBinary;
class Log;
class MemoryManager;

class PackFile {
public:
    static constexpr int32_t Version = 100;

    // Opens and indexes the archive. A pack that cannot be used is logged and
    // throws Error with an empty message.
    PackFile(const std::string& path, Log* log, MemoryManager* memoryManager);
    ~PackFile();
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;

    void Close();

    bool Contains(const std::string& name) const;
    bool GetSize(const std::string& name, uint32_t& size) const;
    // Copies the entry's bytes (destination holds its size). False when the
    // name is not in the pack; a failed read throws FileError.
    bool Read(void* destination, const std::string& name);
    // Appends every entry name below the folder whose remaining name contains
    // the mask without its first '*', in name order.
    void List(std::vector<std::string>& list, const std::string& mask, const std::string& folder) const;

    Log* log;
    MemoryManager* memoryManager;
    FileBinary* file = nullptr;
    std::map<std::string, PackEntry> entries;

private:
    void Index(const std::string& path);
};

} // namespace VantorEngine
