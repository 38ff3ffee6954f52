#pragma once
// The silent placeholder that stands in for a sound file that is missing,
// unreadable or of an unknown type: eight bytes of 8-bit silence per pass.
#include "engine/audio/SoundFileReader.h"

namespace VantorEngine {

class SoundFileReaderEMP : public SoundFileReader {
public:
    static constexpr uint32_t PlaceholderBytes = 8;

    SoundFileReaderEMP(Log* log, MemoryManager* memoryManager, FileManager* fileManager);

    void Rewind() override;
    void Read(void* destination, uint32_t count, uint32_t& got, bool& end) override;

    uint32_t position = 0;
};

} // namespace VantorEngine
