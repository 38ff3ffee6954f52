#pragma once
// Writes TGA pictures in every variant the engine reads: 8 bits (grey, with
// or without a colour map, which the engine skips), 16 bits (5-5-5 with one
// alpha bit), 24 and 32 bits; raw or run-length; rows bottom-up or top-down.
#include "tools/contentkit/pictures/Picture.h"

#include <cstdint>
#include <string>

namespace ContentKit {

struct TgaOptions {
    uint32_t bits = 24; // 8, 16, 24 or 32
    bool runLength = false;
    bool topFirst = false;       // rows stored from the top row down
    std::string imageId;         // at most 255 bytes, skipped by readers
    uint16_t colorMapLength = 0; // 8 bits only: a grey colour map of this many entries
    uint8_t colorMapEntryBits = 24;
};

// The file's bytes. An 8-bit file takes a grey (1-channel) picture; the
// others take 3 or 4 channels (16 bits: the alpha bit is set from alpha 128 up,
// and for 3 channels). Throws std::invalid_argument for anything the engine
// would refuse (sizes 0 or above its limit, other depths, channel counts).
std::string WriteTga(const Picture& picture, const TgaOptions& options);
bool SaveTga(const std::string& hostPath, const Picture& picture, const TgaOptions& options);

} // namespace ContentKit
