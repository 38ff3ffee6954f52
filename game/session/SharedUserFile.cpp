#include "game/session/SharedUserFile.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/Folders.h"
#include "platform/folders/ForeignLink.h"
#include "platform/folders/HostPath.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace Corvalid {

namespace {

// The regular file a chain of symbolic links starting at hostPath leads to,
// with its folder's real name; empty when hostPath is no link or the chain
// ends in anything but a regular file (a folder, a pipe, nothing, a ring).
std::string LinkedFile(const std::string& hostPath)
{
    namespace fs = std::filesystem;
    // As many links in a row as the system itself follows.
    constexpr int MostLinks = 40;
    fs::path current = hostPath;
    for (int links = 0; links <= MostLinks; ++links) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(current, error);
        if (error)
            return std::string();
        if (status.type() == fs::file_type::regular) {
            if (links == 0)
                return std::string();
            // The folder's real name: a relative link's text may climb out
            // of a folder that is itself reached through a link.
            const fs::path folder = fs::canonical(current.parent_path(), error);
            return (error ? current : folder / current.filename()).string();
        }
        if (status.type() != fs::file_type::symlink)
            return std::string();
        const fs::path text = fs::read_symlink(current, error);
        if (error)
            return std::string();
        // Relative link texts count from the link's own folder.
        current = text.is_absolute() ? text : current.parent_path() / text;
    }
    return std::string();
}

} // namespace

SharedUserFile::ReadResult SharedUserFile::Read(VantorEngine::Log* log, VantorEngine::FileManager* fileManager,
                                                const std::string& path, const char* magic, int32_t version,
                                                const std::function<void(VantorEngine::FileBinary&)>& readBody,
                                                Problem& problem)
{
    if (!VantorEngine::FileExists(fileManager->FullPath(path)))
        return ReadResult::Missing;
    // A file the user may not read is whole as far as anyone knows: it is
    // not called damaged, and KeepAside says why it was not read.
    problem.reason = NotReadableReason(*fileManager, path);
    if (!problem.reason.empty()) {
        problem.kind = "unreadable";
        return ReadResult::Unreadable;
    }
    GameTools::CheckedFile checked(fileManager, magic, version);
    try {
        checked.Open(0, path);
        readBody(*checked.File());
        checked.Close();
        return ReadResult::Read;
    } catch (const VantorEngine::FileError& error) {
        checked.Close();
        log->Error(error.message);
    }

    // A file of our own format with a higher version comes from a newer
    // program: it is told apart so that nobody mistakes it for damage.
    problem.kind = "damaged";
    try {
        std::unique_ptr<VantorEngine::FileBinary> raw(fileManager->OpenBinary(path, false, false));
        VantorEngine::FileHeader header{};
        int32_t got = 0;
        raw->Read(static_cast<int32_t>(sizeof header), &header, &got);
        if (got == static_cast<int32_t>(sizeof header) && std::memcmp(header.magic, magic, 5) == 0 &&
            header.version > version)
            problem.kind = "newer";
    } catch (const VantorEngine::FileError&) {}
    return ReadResult::Unreadable;
}

bool SharedUserFile::Write(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                           const char* magic, int32_t version,
                           const std::function<void(VantorEngine::FileBinary&)>& writeBody, const std::string& what,
                           std::string& saveError)
{
    GameTools::CheckedFile checked(fileManager, magic, version);
    try {
        checked.Open(1, path);
        writeBody(*checked.File());
        checked.Close();
    } catch (const VantorEngine::Error& error) {
        try {
            checked.Close();
        } catch (const VantorEngine::Error&) {}
        saveError = error.message;
        log->SaveError(HostPath(*fileManager, path),
                       "Failed to save " + what + " \"" + HostPath(*fileManager, path) + "\": " + Explained(error));
        return false;
    }
    saveError.clear();
    return true;
}

bool SharedUserFile::KeepAside(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                               const Problem& problem, const std::string& what, const std::string& fresh,
                               const std::string& unsaved)
{
    namespace fs = std::filesystem;
    const std::string host = HostPath(*fileManager, path);
    // A link another user owns is not followed: neither it nor what it
    // leads to is moved, and nothing is written in their place.
    const std::string foreign = platform::ForeignLinkReason(host);
    if (!foreign.empty()) {
        log->SaveError(host,
                       what + " \"" + host + "\" is not read (" + foreign + "); it is left as it is and " + unsaved);
        return false;
    }
    // A link stays: the file it leads to is what was not read, and the fresh
    // file is written through the link. A link that leads to no file (a
    // folder, a device, a ring) is moved aside itself: what it leads to may
    // not be ours, and stays untouched.
    const std::string linkedFile = LinkedFile(host);
    const std::string moved = linkedFile.empty() ? host : linkedFile;
    // Earlier copies kept aside stay: the first free name is taken.
    const auto taken = [](const std::string& name) {
        std::error_code error;
        return fs::symlink_status(name, error).type() != fs::file_type::not_found;
    };
    std::string suffix = "." + problem.kind;
    for (int number = 2; taken(moved + suffix) && number < 1000; ++number)
        suffix = "." + problem.kind + "." + std::to_string(number);
    bool done = false;
    if (!taken(moved + suffix)) {
        std::error_code error;
        fs::rename(moved, moved + suffix, error);
        done = !error;
    }
    const std::string keptAs = (linkedFile.empty() ? std::string() : "the file it leads to, \"" + moved + "\", is ") +
                               "kept as \"" + moved + suffix + "\", " + fresh;
    if (problem.kind == "unreadable") {
        const std::string said = what + " \"" + host + "\" is not readable (" + problem.reason + ")";
        if (done)
            log->SaveError(host, said + "; " + keptAs);
        else
            log->SaveError(host, said + " nor could it be moved aside; it is kept as it is and " + unsaved);
        return done;
    }
    if (done) {
        log->Warning(what + " \"" + host + "\" could not be read (" + problem.kind + "); " + keptAs);
        return true;
    }
    log->Error(what + " \"" + host + "\" could not be read (" + problem.kind +
               ") nor moved aside; it is left as it is and " + unsaved);
    return false;
}

std::string SharedUserFile::NotReadableReason(const VantorEngine::FileManager& fileManager, const std::string& path)
{
    return platform::UnreadableReason(HostPath(fileManager, path));
}

std::string SharedUserFile::Explained(const VantorEngine::Error& error)
{
    const auto* fileError = dynamic_cast<const VantorEngine::FileError*>(&error);
    return fileError ? fileError->Explained() : error.message;
}

std::string SharedUserFile::HostPath(const VantorEngine::FileManager& fileManager, const std::string& path)
{
    return platform::ToHostPath(VantorEngine::MakeAbsolutePath(fileManager.FullPath(path)));
}

} // namespace Corvalid
