/*
 * Holds named byte blocks in memory and lays them out as one archive, which can also be filled
 * from a folder tree. Add keeps names unique without regard to case, and Build works out the
 * offsets first because the directory precedes the data. PackFolder collects and sorts paths,
 * passes each file through Add, then writes the result.
 */
#include "tools/contentkit/writers/PackWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace ContentKit {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

void PackWriter::Add(const std::string& name, std::string bytes)
{
    if (name.empty() || name.size() > MaxNameLength || name.find('\0') != std::string::npos) {
        throw std::invalid_argument("pack entry name is empty, too long or holds a zero byte: " + name);
    }
    const std::string key = Lower(name);
    for (const Entry& entry : entries) {
        if (Lower(entry.name) == key) {
            throw std::invalid_argument("pack entry added twice: " + name);
        }
    }
    entries.push_back({name, std::move(bytes)});
}

std::string PackWriter::Build() const
{
    // Layout: header (13), count (4), names, directory (8 per entry), data.
    uint64_t dataOffset = 13 + 4;
    // Entries "a" with 3 bytes and "bc" with 5 give 17 + 3 + 4 = 24 after the names and 40 after
    // the directory, so the data starts at 40, the second entry at 43, and the total is 48.
    for (const Entry& entry : entries) {
        dataOffset += 1 + entry.name.size() + 1;
    }
    dataOffset += 8 * entries.size();
    uint64_t total = dataOffset;
    for (const Entry& entry : entries) {
        total += entry.bytes.size();
    }
    // Past this test the narrowing casts below lose nothing, since each offset and size is at most
    // total.
    if (total > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("pack archive larger than 4 GiB");
    }

    ByteWriter out;
    out.Header(static_cast<uint32_t>(total), "VTPAK", Version);
    out.U32(static_cast<uint32_t>(entries.size()));
    for (const Entry& entry : entries) {
        out.NarrowString(entry.name);
    }
    uint64_t offset = dataOffset;
    for (const Entry& entry : entries) {
        out.U32(static_cast<uint32_t>(offset));
        out.U32(static_cast<uint32_t>(entry.bytes.size()));
        offset += entry.bytes.size();
    }
    for (const Entry& entry : entries) {
        out.Bytes(entry.bytes);
    }
    return out.Take();
}

bool PackWriter::Write(const std::string& hostPath) const
{
    return WriteFileAtomically(hostPath, Build());
}

int PackFolder(const std::string& hostFolder, const std::string& packHostPath)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(hostFolder, error)) {
        return -1;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(hostFolder, error), end; it != end && !error; it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        return -1;
    }
    // Directory iteration has no specified order; sorting makes the entry order repeatable.
    std::sort(files.begin(), files.end());

    PackWriter writer;
    for (const fs::path& file : files) {
        std::string name = fs::relative(file, hostFolder).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // An empty file passes, because inserting nothing sets the fail bit on bytes, not on in. A
        // file that could not be opened ends the packing with -1.
        if (!in) {
            return -1;
        }
        // Exceptions from Add and Build leave this function, for example when two paths differ
        // only in case.
        writer.Add(name, bytes.str());
    }
    return writer.Write(packHostPath) ? static_cast<int>(writer.EntryCount()) : -1;
}

} // namespace ContentKit
