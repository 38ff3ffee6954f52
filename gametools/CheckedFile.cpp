#include "gametools/CheckedFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "platform/folders/HostPath.h"
#include "platform/folders/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace GameTools {

using VantorEngine::FileBinary;
using VantorEngine::FileError;
using VantorEngine::FileHeader;

CheckedFile::CheckedFile(VantorEngine::FileManager* fileManager, const char* magic, int32_t version)
    : fileManager(fileManager), version(version)
{
    size_t length = 0;
    for (; length < sizeof this->magic && magic[length] != '\0'; ++length)
        this->magic[length] = magic[length];
    for (; length < sizeof this->magic; ++length)
        this->magic[length] = '\0';
}

CheckedFile::~CheckedFile() = default;

void CheckedFile::Open(int32_t openMode, const std::string& fileName)
{
    Close();
    mode = openMode != 0 ? 1 : 0;
    name = fileName;
    if (mode == 1) {
        auto starting = std::make_unique<platform::SafeFileWriter>(fileManager->HostPath(name));
        if (!starting->Begin())
            throw FileError("Failed to open \"" + platform::ToShownPath(name) + "\" file", starting->Error());
        // The body goes to the file the writer made; the writer alone closes it.
        file = new FileBinary(fileManager->log, fileManager->memoryManager, starting->TargetPath(), starting->Stream());
        writer = std::move(starting);
        // The size is not known yet: Close writes the header again.
        WriteHeader(*file, static_cast<uint32_t>(file->size));
    } else {
        file = fileManager->OpenBinary(name, false, false);
        CheckHeader();
    }
}

void CheckedFile::WriteHeader(FileBinary& target, uint32_t totalSize) const
{
    FileHeader header;
    header.totalSize = totalSize;
    std::memcpy(header.magic, magic, sizeof header.magic);
    header.version = version;
    target.Write(&header, sizeof header);
}

void CheckedFile::CheckHeader()
{
    FileHeader header;
    file->Read(sizeof header, &header);
    // The file as it lies on disk, not the name below the installation.
    const std::string shown = platform::ToShownPath(fileManager->HostPath(name));
    const std::string formatError = "Incorrect \"" + shown + "\" file format";
    if (std::memcmp(header.magic, magic, sizeof header.magic) != 0)
        throw FileError(formatError);
    if (header.totalSize != static_cast<uint32_t>(file->size))
        throw FileError(formatError);
    if (header.version != version)
        throw FileError("Incorrect \"" + shown + "\" format version, current is " + std::to_string(version));
}

void CheckedFile::Close()
{
    if (!file)
        return;
    if (mode == 1) {
        FinishWriting();
        return;
    }
    delete file;
    file = nullptr;
}

void CheckedFile::FinishWriting()
{
    std::unique_ptr<FileBinary> closing(file);
    file = nullptr;
    std::unique_ptr<platform::SafeFileWriter> putting = std::move(writer);
    const auto dropNewFile = [&] {
        closing.reset();
        putting.reset();
    };

    // A write that failed has thrown to the owner already; what it left is dropped.
    if (!closing->file || std::ferror(closing->file)) {
        dropNewFile();
        return;
    }

    // The size is the file's length: everything written, header included.
    const uint32_t totalSize = static_cast<uint32_t>(closing->size);
    const std::string writeError = "Failed to write " + std::to_string(totalSize) + " bytes from \"" +
                                   platform::ToShownPath(closing->path) + "\" file";
    try {
        closing->Seek(0, 0);
        WriteHeader(*closing, totalSize);
    } catch (const FileError&) {
        dropNewFile();
        throw;
    }
    // The stream holds back what it buffered: a full disk shows only here.
    if (std::fflush(closing->file) != 0) {
        const int code = errno;
        dropNewFile();
        throw FileError(writeError, code != 0 ? std::strerror(code) : "");
    }
    closing.reset();
    if (!putting->Commit())
        throw FileError(writeError, putting->Error());
}

} // namespace GameTools
