#pragma once
// Reads RIFF WAVE files with PCM data of 8 or 16 bits in one or two channels.
#include "engine/audio/SoundFileReader.h"

namespace VantorEngine {

class SoundFileReaderWAV : public SoundFileReader {
public:
    // Over the given open file (owned from here on), else the named one:
    // checks the RIFF header and finds the format and data chunks; throws
    // FileError (after releasing the file) when the file is not one it reads.
    SoundFileReaderWAV(Log* log, MemoryManager* memoryManager, FileManager* fileManager, const std::string& name,
                       FileBinary* file = nullptr);

    void Rewind() override;
    void Read(void* destination, uint32_t count, uint32_t& got, bool& end) override;

    // File position of the first sample.
    int32_t dataOffset = 0;
    // Bytes left in the current pass.
    uint32_t remaining = 0;

private:
    void ReadLayout();
    // Walks the chunks from the first one for the identifier; true with the
    // file placed after the chunk's header and its size in size.
    bool FindChunk(const char* identifier, uint32_t minimumSize, uint32_t& size);
};

} // namespace VantorEngine
