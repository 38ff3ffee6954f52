#pragma once
// Turns one sound file into a stream of PCM bytes for a sound buffer: the
// format, the next bytes on request and a rewind to the first sample. The
// PCM is little-endian; 8-bit data is unsigned (silence 0x80), 16-bit data
// signed (silence 0).
#include <cstdint>
#include <string>

namespace VantorEngine {

class FileBinary;
class FileManager;
class Log;
class MemoryManager;

class SoundFileReader {
public:
    // Every sound file lies below this folder.
    static const char* const SoundsFolder;

    // Takes an already open file (owned from here on), else opens SoundsFolder
    // + name through the file manager for reading; the file manager's
    // FileError passes to the caller.
    SoundFileReader(Log* log, MemoryManager* memoryManager, FileManager* fileManager, const std::string& name,
                    FileBinary* file = nullptr);
    // Releases the file. A format reader whose constructor throws leaves the
    // file to this, which releases it before the error reaches the caller.
    virtual ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // Back to the first sample.
    virtual void Rewind() = 0;
    // Delivers up to count bytes of PCM into destination; end tells that the
    // source has no more data. A request of 0 bytes gives 0 bytes and end.
    virtual void Read(void* destination, uint32_t count, uint32_t& got, bool& end) = 0;

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    std::string name;
    std::string path;
    FileBinary* file = nullptr;
    uint32_t dataSize = 0;
    uint32_t channels = 0;
    uint32_t bitsPerSample = 0;
    uint32_t sampleRate = 0;

protected:
    // For the placeholder, which has no file.
    SoundFileReader(Log* log, MemoryManager* memoryManager, FileManager* fileManager);
    // Deletes the file once; later calls do nothing.
    void ReleaseFile();
    // Throws the FileError of a file this reader cannot read, with the reason.
    [[noreturn]] void Fail(const char* reason) const;
};

} // namespace VantorEngine
