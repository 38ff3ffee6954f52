#pragma once
// Writes pack archives ("VTPAK", version 100): a header, the entry names, one
// directory record per name and the entries' bytes. Names are paths relative to
// the installation folder with backslashes ("data\\models\\ship.mlf").
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

class PackWriter {
public:
    static constexpr int32_t Version = 100;
    static constexpr std::size_t MaxNameLength = 254;

    // Adds an entry. Throws std::invalid_argument for an empty name, a name
    // longer than 254 characters, a name containing a zero byte, or a name
    // already added (names are compared without regard to case, as the reader
    // lower-cases them).
    void Add(const std::string& name, std::string bytes);

    std::size_t EntryCount() const { return entries.size(); }

    // The whole archive. Throws std::length_error when it would not fit the
    // format's 32-bit sizes.
    std::string Build() const;

    // Writes the archive to a host path through a file beside it that is
    // renamed over the target, so a failure never leaves half a pack. Returns
    // false when the file cannot be written.
    bool Write(const std::string& hostPath) const;

private:
    struct Entry {
        std::string name;
        std::string bytes;
    };
    std::vector<Entry> entries;
};

// Packs every file below a host folder, names relative to that folder with
// backslashes, in sorted order. Returns the number of files packed, or -1 when
// the folder cannot be read or the pack cannot be written.
int PackFolder(const std::string& hostFolder, const std::string& packHostPath);

} // namespace ContentKit
