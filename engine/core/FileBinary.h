#pragma once
// The binary file through which every file of the system is read or written.
// A file opened for reading is held whole in a memory block when it is at
// most 8 MiB (or when asked to), otherwise it is read from the open stream;
// a file opened for writing is always a stream. The file manager creates
// these; the caller deletes them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

namespace VantorEngine {

class Log;
class MemoryManager;

class FileBinary {
public:
    // Files up to this size are read whole into memory at open.
    static constexpr int32_t MemoryLimit = 8388608;

    // Three modes: write (create or truncate the file), fromMemory (copy
    // sourceSize bytes of source, a pack entry) or read from disk. A relative
    // path lies below the program's folder. Throws FileError when the file
    // cannot be opened or read.
    FileBinary(const void* source, Log* log, MemoryManager* memoryManager, const std::string& path, bool write,
               bool forceMemory, bool fromMemory, int32_t sourceSize);
    // Writes to a stream its owner opened and closes: this file never closes
    // it. path is only named in messages.
    FileBinary(Log* log, MemoryManager* memoryManager, const std::string& path, std::FILE* borrowedStream);
    virtual ~FileBinary();
    FileBinary(const FileBinary&) = delete;
    FileBinary& operator=(const FileBinary&) = delete;

    // Copies what there is of count bytes and advances position by it. With
    // gotCount the number copied is stored there and a short read is no error
    // (the end of the file, or a stream that delivers less than the file's size
    // promised); without it, a short read throws FileError after copying.
    void Read(int32_t count, void* destination, int32_t* gotCount = nullptr);
    // Writes count bytes; throws FileError when fewer were written.
    void Write(const void* source, int32_t count);
    // One value of a plain type as its bytes lie in memory (the formats are
    // little-endian, as is the host): a number, a fixed array or a packed
    // record. Reading throws FileError, like Read without gotCount, when the
    // file ends before the value; writing throws like Write.
    template <typename T>
    void Read(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "only plain values are stored");
        Read(static_cast<int32_t>(sizeof(T)), &value);
    }
    template <typename T>
    void Write(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "only plain values are stored");
        Write(&value, static_cast<int32_t>(sizeof(T)));
    }
    // A string stored as one byte n (zero included) and n bytes; the text ends
    // at the first zero of those n bytes.
    void ReadString(std::string& text);
    // The same with n UTF-16 units, little-endian.
    void ReadWString(std::u16string& text);
    // Stores at most 254 units of the text, then its zero.
    void WriteWString(const std::u16string& text);
    // Origin 0: from the start; 1: counted back from the end; 2: relative.
    // The position is kept within [0, size]; the result is false when it had
    // to be moved there.
    bool Seek(int32_t offset, int origin);

    Log* log;
    MemoryManager* memoryManager;
    std::string path;
    std::FILE* file = nullptr;
    bool writing;
    int32_t size = 0;
    int32_t position = 0;
    uint8_t* data = nullptr;

private:
    // "Failed to open" the file, with the system's reason for the error code.
    [[noreturn]] void FailOpen(int error) const;
    [[noreturn]] void FailRead(int32_t count) const;
    void Release();

    bool borrowed = false;
};

} // namespace VantorEngine
