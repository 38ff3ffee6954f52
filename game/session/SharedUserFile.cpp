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
#include "platform/folders/HostPath.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace Corvalid {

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
    // Earlier copies kept aside stay: the first free name is taken.
    std::string suffix = "." + problem.kind;
    std::error_code error;
    for (int number = 2; fs::exists(host + suffix, error) && number < 1000; ++number)
        suffix = "." + problem.kind + "." + std::to_string(number);
    bool moved = false;
    if (!fs::exists(host + suffix, error)) {
        fs::rename(host, host + suffix, error);
        moved = !error;
    }
    if (problem.kind == "unreadable") {
        const std::string said = what + " \"" + host + "\" is not readable (" + problem.reason + ")";
        if (moved)
            log->SaveError(host, said + "; kept as \"" + host + suffix + "\", " + fresh);
        else
            log->SaveError(host, said + " nor could it be moved aside; it is kept as it is and " + unsaved);
        return moved;
    }
    if (moved) {
        log->Warning(what + " \"" + host + "\" could not be read (" + problem.kind + "); kept as \"" + host + suffix +
                     "\", " + fresh);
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
