#include "engine/core/FileBinary.h"

#include "engine/core/FileError.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/StringUtils.h"
#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace VantorEngine {

namespace {

// Relative engine paths lie below the program's folder; the host sees slashes.
std::string OpeningPath(const std::string& path)
{
    const std::string full = platform::IsAbsolutePath(path) ? path : GetExecutableDirectory() + "\\" + path;
    return platform::ToHostPath(full);
}

// One byte holds the stored count, the terminating zero included.
constexpr size_t LongestStoredString = 254;

} // namespace

FileBinary::FileBinary(const void* source, Log* log, MemoryManager* memoryManager, const std::string& path, bool write,
                       bool forceMemory, bool fromMemory, int32_t sourceSize)
    : log(log), memoryManager(memoryManager), path(path), writing(write)
{
    if (write) {
        file = std::fopen(OpeningPath(path).c_str(), "wb");
        if (!file)
            FailOpen(errno);
        return;
    }

    if (fromMemory) {
        size = std::max<int32_t>(sourceSize, 0);
        data = static_cast<uint8_t*>(memoryManager->Allocate(static_cast<uint32_t>(size), true));
        if (size > 0)
            std::memcpy(data, source, static_cast<size_t>(size));
        return;
    }

    // Only a regular file is read, checked on the stream it is read from: a
    // pipe or a device in its place (now or put there after a look) is said
    // as what it is and never blocks the reader.
    std::string reason;
    file = platform::OpenFileToRead(OpeningPath(path), reason);
    if (!file)
        throw FileError("Failed to open \"" + platform::ToShownPath(path) + "\" file", reason);
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (length < 0 || length > std::numeric_limits<int32_t>::max()) {
        // A file too long for the 32-bit size of the formats.
        Release();
        throw FileError("Failed to open \"" + platform::ToShownPath(path) + "\" file");
    }
    size = static_cast<int32_t>(length);

    if (forceMemory || size <= MemoryLimit) {
        data = static_cast<uint8_t*>(memoryManager->Allocate(static_cast<uint32_t>(size), true));
        const size_t got = std::fread(data, 1, static_cast<size_t>(size), file);
        std::fclose(file);
        file = nullptr;
        if (got != static_cast<size_t>(size)) {
            Release();
            FailRead(static_cast<int32_t>(length));
        }
    }
}

FileBinary::FileBinary(Log* log, MemoryManager* memoryManager, const std::string& path, std::FILE* borrowedStream)
    : log(log), memoryManager(memoryManager), path(path), file(borrowedStream), writing(true), borrowed(true)
{}

FileBinary::~FileBinary()
{
    // A destructor must not raise: a fatal error of the memory manager has
    // been logged, and raised during the unwinding of another it would end
    // the program before that one is reported.
    try {
        Release();
    } catch (const Error&) {}
}

void FileBinary::Release()
{
    if (data) {
        memoryManager->Free(data);
        data = nullptr;
    }
    if (file) {
        if (!borrowed)
            std::fclose(file);
        file = nullptr;
    }
}

void FileBinary::FailOpen(int error) const
{
    throw FileError("Failed to open \"" + platform::ToShownPath(path) + "\" file", std::strerror(error));
}

void FileBinary::FailRead(int32_t count) const
{
    throw FileError("Failed to read " + std::to_string(count) + " bytes from \"" + platform::ToShownPath(path) +
                    "\" file");
}

void FileBinary::Read(int32_t count, void* destination, int32_t* gotCount)
{
    const int32_t available = std::max<int32_t>(0, std::min<int32_t>(count, size - position));
    int32_t copied = available;
    if (available > 0) {
        if (data) {
            std::memcpy(destination, data + position, static_cast<size_t>(available));
        } else {
            copied = file ? static_cast<int32_t>(std::fread(destination, 1, static_cast<size_t>(available), file)) : 0;
        }
    }
    position += copied;
    if (gotCount)
        *gotCount = copied;
    // With gotCount the caller asked how much there was: a stream that
    // delivers less than the file's size promised (the file was cut short, or
    // the disk failed) reports the shorter count like the end of the file.
    // Without it, any short read is an error.
    if (!gotCount && copied < count)
        FailRead(count);
}

void FileBinary::Write(const void* source, int32_t count)
{
    if (count <= 0)
        return;
    const size_t written = file ? std::fwrite(source, 1, static_cast<size_t>(count), file) : 0;
    position += static_cast<int32_t>(written);
    size = std::max(size, position);
    if (written < static_cast<size_t>(count))
        throw FileError("Failed to write " + std::to_string(count) + " bytes from \"" + platform::ToShownPath(path) +
                            "\" file",
                        file && errno != 0 ? std::strerror(errno) : "");
}

void FileBinary::ReadString(std::string& text)
{
    uint8_t count = 0;
    Read(1, &count);
    std::vector<char> bytes(count);
    if (count > 0)
        Read(count, bytes.data());
    text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
}

void FileBinary::ReadWString(std::u16string& text)
{
    uint8_t count = 0;
    Read(1, &count);
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2);
    if (count > 0)
        Read(count * 2, bytes.data());
    text.clear();
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == u'\0')
            break;
        text += unit;
    }
}

void FileBinary::WriteWString(const std::u16string& text)
{
    // The count byte cannot say more than 255 units: longer text is cut.
    const size_t length = std::min(text.size(), LongestStoredString);
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + 2 * (length + 1));
    bytes.push_back(static_cast<uint8_t>(length + 1));
    for (size_t i = 0; i < length; ++i) {
        bytes.push_back(static_cast<uint8_t>(text[i] & 0xFF));
        bytes.push_back(static_cast<uint8_t>(text[i] >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool FileBinary::Seek(int32_t offset, int origin)
{
    int64_t target = position;
    bool inside = true;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        if (offset > size) {
            target = 0;
            inside = false;
        } else {
            target = static_cast<int64_t>(size) - offset;
        }
        break;
    case 2:
        target = static_cast<int64_t>(position) + offset;
        break;
    default:
        return false;
    }
    if (target < 0) {
        target = 0;
        inside = false;
    } else if (target > size) {
        target = size;
        inside = false;
    }
    position = static_cast<int32_t>(target);
    if (file)
        std::fseek(file, position, SEEK_SET);
    return inside;
}

} // namespace VantorEngine
