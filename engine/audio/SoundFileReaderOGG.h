#pragma once
// Reads Ogg Vorbis files through the vorbisfile decoder, whose file access
// runs over the reader's FileBinary. The output is always 16 bits per sample.
// A chained file is read link after link while the channel count stays that
// of the first link; a link that changes it ends the sound, with a warning.
#include "engine/audio/SoundFileReader.h"

struct OggVorbis_File;

namespace VantorEngine {

class SoundFileReaderOGG : public SoundFileReader {
public:
    // A decoder that keeps answering errors ends the read after this many in a row.
    static constexpr int MaxSuccessiveErrors = 64;

    // Over the given open file (owned from here on), else the named one:
    // opens the decoder and reads the stream's format and length; throws
    // FileError (after clearing the decoder and releasing the file) when the
    // stream cannot be decoded.
    SoundFileReaderOGG(Log* log, MemoryManager* memoryManager, FileManager* fileManager, const std::string& name,
                       FileBinary* file = nullptr);
    ~SoundFileReaderOGG() override;

    void Rewind() override;
    void Read(void* destination, uint32_t count, uint32_t& got, bool& end) override;

    OggVorbis_File* state = nullptr;
    // The leading links of the chain that share the first link's channel
    // count: the sound is these links, and ends where another count begins.
    long playableLinks = 0;

private:
    void Open();
    void ReleaseState();
};

} // namespace VantorEngine
