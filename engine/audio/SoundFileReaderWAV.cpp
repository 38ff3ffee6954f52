/*
 * Parses the chunk layout once, in the constructor, and afterwards serves raw sample bytes from
 * the data chunk. ReadLayout fills in the format fields, dataSize and dataOffset, using FindChunk
 * for both searches. Read then counts remaining down, and Rewind resets that counter together with
 * the file position. Read continues from wherever the file stands, so nothing else may move the
 * file between calls.
 */
#include "engine/audio/SoundFileReaderWAV.h"

#include "engine/core/FileBinary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace VantorEngine {

namespace {

constexpr int32_t FirstChunkOffset = 12;

uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t U16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

SoundFileReaderWAV::SoundFileReaderWAV(Log* log, MemoryManager* memoryManager, FileManager* fileManager,
                                       const std::string& name, FileBinary* file)
    : SoundFileReader(log, memoryManager, fileManager, name, file)
{
    // Any failure, the file's own read errors included, leaves the
    // constructor through the base's destructor, which releases the file.
    ReadLayout();
}

void SoundFileReaderWAV::ReadLayout()
{
    uint8_t header[12];
    file->Read(12, header);
    if (std::memcmp(header, "RIFF", 4) != 0 || U32(header + 4) == 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        Fail("no RIFF header");

    uint32_t size = 0;
    if (!FindChunk("fmt ", 16, size))
        Fail("no format chunk");
    uint8_t format[16];
    file->Read(16, format);
    const uint16_t tag = U16(format);
    channels = U16(format + 2);
    sampleRate = U32(format + 4);
    bitsPerSample = U16(format + 14);
    if (tag != 1 || channels > 2 || (bitsPerSample != 8 && bitsPerSample != 16))
        Fail("no format chunk");
    // The file stands 16 bytes into the chunk, so size - 16 is what is left of it; FindChunk's
    // minimum of 16 keeps that from wrapping.
    if (int64_t(file->position) + (size - 16) > file->size)
        Fail("no format chunk");

    if (!FindChunk("data", 0, size))
        Fail("no data chunk");
    dataSize = size;
    remaining = size;
    dataOffset = file->position;
}

bool SoundFileReaderWAV::FindChunk(const char* identifier, uint32_t minimumSize, uint32_t& size)
{
    // Each search restarts at the first chunk, so the format and data chunks may come in either
    // order.
    file->Seek(FirstChunkOffset, 0);
    for (;;) {
        uint8_t chunk[8];
        file->Read(8, chunk);
        size = U32(chunk + 4);
        // A chunk with the right identifier but too small a size is passed over, and the walk goes
        // on.
        if (std::memcmp(chunk, identifier, 4) == 0 && size >= minimumSize)
            return true;
        // A chunk of odd size is followed by one pad byte, which belongs to it.
        const int64_t next = int64_t(file->position) + size + (size & 1);
        if (next >= file->size)
            return false;
        file->Seek(int32_t(next), 0);
    }
}

void SoundFileReaderWAV::Rewind()
{
    remaining = dataSize;
    file->Seek(dataOffset, 0);
}

void SoundFileReaderWAV::Read(void* destination, uint32_t count, uint32_t& got, bool& end)
{
    got = 0;
    if (count == 0) {
        end = true;
        return;
    }
    // The file's Read takes a signed 32-bit count, hence the third limit.
    const uint32_t n = std::min({remaining, count, uint32_t(INT32_MAX)});
    remaining -= n;
    int32_t read = 0;
    if (n > 0)
        file->Read(int32_t(n), destination, &read);
    got = uint32_t(read);
    // A short read means the file ends before the size its data chunk claims; zeroing remaining
    // ends the pass here.
    if (got < n)
        remaining = 0;
    end = remaining == 0;
}

} // namespace VantorEngine
