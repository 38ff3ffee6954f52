/*
 * Writes the bytes to a temporary file and renames it over the target, removing it if writing or
 * renaming fails.
 */
#include "tools/contentkit/writers/AtomicFile.h"

#include <filesystem>
#include <fstream>

namespace ContentKit {

bool WriteFileAtomically(const std::string& hostPath, const std::string& bytes)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(hostPath);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
    }
    const fs::path temporary = target.string() + ".writing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    // The stream closed with its scope above, before the rename. Both names share a folder, so the
    // rename stays within one file system.
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace ContentKit
