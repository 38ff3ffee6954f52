/*
 * Hands out at most PlaceholderBytes of constant samples per pass, counting them in position until
 * Rewind zeroes it.
 */
#include "engine/audio/SoundFileReaderEMP.h"

#include <algorithm>
#include <cstring>

namespace VantorEngine {

SoundFileReaderEMP::SoundFileReaderEMP(Log* log, MemoryManager* memoryManager, FileManager* fileManager)
    : SoundFileReader(log, memoryManager, fileManager)
{
    dataSize = PlaceholderBytes;
    bitsPerSample = 8;
    channels = 1;
    sampleRate = 22050;
}

void SoundFileReaderEMP::Rewind()
{
    position = 0;
}

void SoundFileReaderEMP::Read(void* destination, uint32_t count, uint32_t& got, bool& end)
{
    const uint32_t n = std::min(PlaceholderBytes - position, count);
    position += n;
    // Unsigned 8-bit samples rest at 0x80; zero bytes would be a full negative swing instead.
    std::memset(destination, 0x80, n);
    got = n;
    end = count == 0 || position == PlaceholderBytes;
}

} // namespace VantorEngine
