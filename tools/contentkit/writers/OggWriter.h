#pragma once
// Encodes 16-bit PCM into an Ogg Vorbis file with the reference encoder
// (variable bit rate at a given quality). The stream's serial number is fixed,
// so the same samples always give the same bytes. Files built with different
// serial numbers can be concatenated into one chained file.
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

class OggWriter {
public:
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    // Encoder quality from -0.1 (smallest) to 1.0 (best).
    float quality = 0.4f;
    // The logical stream's serial number: each link of a chained file needs its own.
    int serialNumber = 0x53414C54;

    // The whole file for interleaved samples. Throws std::invalid_argument
    // for channels other than 1 or 2 or samples that are not whole frames,
    // std::runtime_error when the encoder refuses the settings.
    std::string Build(const std::vector<int16_t>& samples) const;
    bool Save(const std::string& hostPath, const std::vector<int16_t>& samples) const;
};

} // namespace ContentKit
