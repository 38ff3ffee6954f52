#pragma once
// Writes RIFF WAVE files of PCM data: 8-bit unsigned or 16-bit signed
// samples, one or two channels, any rate. Extra chunks may be placed before
// the format chunk and between it and the data chunk; every chunk of odd size
// is followed by its pad byte, as the format requires.
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

class WavWriter {
public:
    struct Chunk {
        std::string id; // four characters
        std::string bytes;
    };

    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;
    std::vector<Chunk> chunksBeforeFormat;
    std::vector<Chunk> chunksBeforeData;

    // The whole file around the PCM bytes. Throws std::invalid_argument for a
    // format the engine's reader refuses (channels other than 1 or 2, bits
    // other than 8 or 16), a chunk id that is not four characters, or PCM
    // bytes that are not whole sample frames.
    std::string Build(const std::string& pcm) const;
    // Writes the file to a host path (see WriteFileAtomically); false on failure.
    bool Save(const std::string& hostPath, const std::string& pcm) const;
};

// Little-endian bytes of 16-bit samples.
std::string Pcm16(const std::vector<int16_t>& samples);
// Unsigned 8-bit bytes of 16-bit samples (the high byte, offset by 0x80).
std::string Pcm8(const std::vector<int16_t>& samples);

} // namespace ContentKit
