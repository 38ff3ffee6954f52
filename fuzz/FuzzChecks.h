// Checks the fuzz targets run on what a reader accepted.
#pragma once

#include "engine/audio/SoundFileReader.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

#include <sanitizer/asan_interface.h>

// Reads a sound in pieces until its end, or at most maxReads pieces (a stream
// may claim hours of samples); no read may report more than it was asked for.
inline void ReadSoundPieces(VantorEngine::SoundFileReader& reader, uint32_t pieceSize, int maxReads)
{
    std::vector<uint8_t> piece(pieceSize);
    for (int reads = 0; reads < maxReads; ++reads) {
        uint32_t got = 0;
        bool end = false;
        reader.Read(piece.data(), pieceSize, got, end);
        if (got > pieceSize)
            __builtin_trap();
        if (end)
            break;
    }
}

// Every byte of the pixel block must be addressable, so a pixel block shorter
// than the image is found. The sanitizer's own region check reads its shadow
// memory rather than each pixel.
inline void TouchEveryPixel(const VantorEngine::Image& image)
{
    const uint32_t size = image.DataSize();
    if (size > 0 && (!image.pixels || __asan_region_is_poisoned(image.pixels, size)))
        __builtin_trap();
}
