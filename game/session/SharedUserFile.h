#pragma once
// The two lists the game and the screensaver share in the user-data folder
// (the profile list and the high-score table) are read and, when they cannot
// be read, kept aside the same way: a file is never overwritten blindly.
// Those lists and the profiles are all saved through Write.
#include <cstdint>
#include <functional>
#include <string>

namespace VantorEngine {
class Error;
class FileBinary;
class FileManager;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class SharedUserFile {
public:
    enum class ReadResult { Read, Missing, Unreadable };

    // Reads the typed file at `path` (below the file manager's base) with
    // `readBody` after its checked header. An unreadable file logs its error
    // and sets `problem` to "newer" when its header names a higher version of
    // this format, else to "damaged".
    static ReadResult Read(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                           const char* magic, int32_t version,
                           const std::function<void(VantorEngine::FileBinary&)>& readBody, std::string& problem);

    // Writes the typed file at `path` with `writeBody` after its header,
    // beside the old one and renamed over it. A failure is logged as
    // "Failed to save <what> ...", its message kept in `saveError`, and false
    // returned; nothing is thrown.
    static bool Write(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                      const char* magic, int32_t version,
                      const std::function<void(VantorEngine::FileBinary&)>& writeBody, const std::string& what,
                      std::string& saveError);

    // Renames an unreadable file to "<name>.<problem>" (then ".2", ".3" ...),
    // with a warning naming `what` ("Profile list") and `fresh` ("a new list
    // is written"). False, with an error line, when it could not be moved: the
    // caller must then leave the file alone.
    static bool KeepAside(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                          const std::string& problem, const std::string& what, const std::string& fresh,
                          const std::string& unsaved);

    // The error's message with the system's reason when it has one.
    static std::string Explained(const VantorEngine::Error& error);

    // The host path of a file below the file manager's base.
    static std::string HostPath(const VantorEngine::FileManager& fileManager, const std::string& path);
};

} // namespace Corvalid
