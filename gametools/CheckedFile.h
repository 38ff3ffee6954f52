#pragma once
// The game's own binary files (the magics beginning with "CV"): the 13-byte
// file header in front of a body that the owner reads or writes through the
// open FileBinary. Reading checks magic, size and version; writing puts the
// header in front and fills in the real size on Close.
//
// A file is written beside its target (the name followed by ".new") and only
// put in place by Close, once every byte has reached the disk. A crash, a kill
// or a full disk while writing therefore leaves the previous file as it was:
// profiles, the profile list and the high scores are never half written. A
// target that may not be written (made read-only) is not opened for writing.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class SafeFileWriter;
}

namespace VantorEngine {
class FileBinary;
class FileManager;
} // namespace VantorEngine

namespace GameTools {

class CheckedFile {
public:
    // Only the first five characters of the magic are kept.
    CheckedFile(VantorEngine::FileManager* fileManager, const char* magic, int32_t version);
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Mode 0 reads, any other mode writes. Closes an open file first. Reading
    // throws FileError when the file cannot be opened or its header is not
    // this format's: the file then stays attached until Close. Writing throws
    // FileError when the file beside the target cannot be made or the target
    // exists and may not be written.
    void Open(int32_t openMode, const std::string& name);
    // Reading: releases the file. Writing: stamps the size into the header and
    // puts the file in place; throws FileError when the last bytes cannot be
    // written or the file cannot be put in place, and then leaves the previous
    // file untouched. After a failed write (which threw FileError to the owner)
    // the new file is dropped without a further error. Nothing happens when no
    // file is open. Owners call it before deleting the object, also on their
    // error paths.
    void Close();

    // The open file, null while closed; the owner must not delete it.
    VantorEngine::FileBinary* File() const { return file; }

private:
    void WriteHeader(VantorEngine::FileBinary& target, uint32_t totalSize) const;
    void CheckHeader();
    void FinishWriting();

    VantorEngine::FileManager* fileManager;
    char magic[5];
    int32_t version;
    VantorEngine::FileBinary* file = nullptr;
    // While writing: puts the file written beside the target in its place.
    std::unique_ptr<platform::SafeFileWriter> writer;
    int32_t mode = 0;
    std::string name;
};

} // namespace GameTools
