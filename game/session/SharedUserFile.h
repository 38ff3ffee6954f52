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

    // Why a file was not read. `kind` is also the ending of the name it is
    // kept aside under: "unreadable" when it could not be opened at all (the
    // system's reason in `reason`), "newer" when its header names a higher
    // version of its format, else "damaged" (it was read and found broken).
    struct Problem {
        std::string kind;
        std::string reason;
    };

    // Reads the typed file at `path` (below the file manager's base) with
    // `readBody` after its checked header. A file that is there but cannot be
    // opened is left for KeepAside to report; a broken one logs its error.
    static ReadResult Read(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                           const char* magic, int32_t version,
                           const std::function<void(VantorEngine::FileBinary&)>& readBody, Problem& problem);

    // Writes the typed file at `path` with `writeBody` after its header,
    // beside the old one and renamed over it. A failure is logged as
    // "Failed to save <what> ...", its message kept in `saveError`, and false
    // returned; nothing is thrown.
    static bool Write(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                      const char* magic, int32_t version,
                      const std::function<void(VantorEngine::FileBinary&)>& writeBody, const std::string& what,
                      std::string& saveError);

    // Renames a file that was not read to "<name>.<kind>" (then ".2", ".3"
    // ...), with a warning naming `what` ("Profile list") and `fresh` ("a new
    // list is written"). A folder, pipe or device in the file's place is
    // renamed the same way. When `path` is a symbolic link (or a chain of
    // them) to a file, that file is renamed in its own folder and the link
    // stays, so that the fresh file is written where it leads; a link to
    // anything else is renamed itself, leaving what it leads to untouched.
    // False, with an error line, when it could not be moved: the caller must
    // then leave the file alone. A file that could not be opened is said once
    // on standard error as well, with the system's reason and the name it is
    // kept under, since nothing in it is damaged. A path through a link
    // another user owns is never moved: that is said, and false returned.
    static bool KeepAside(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                          const Problem& problem, const std::string& what, const std::string& fresh,
                          const std::string& unsaved);

    // Why the file at `path` cannot be read: the system's reason ("Permission
    // denied"), or a folder or something else that is no file in its place;
    // empty when it can be read or when nothing is there.
    static std::string NotReadableReason(const VantorEngine::FileManager& fileManager, const std::string& path);

    // The error's message with the system's reason when it has one.
    static std::string Explained(const VantorEngine::Error& error);

    // The host path of a file below the file manager's base.
    static std::string HostPath(const VantorEngine::FileManager& fileManager, const std::string& path);
};

} // namespace Corvalid
