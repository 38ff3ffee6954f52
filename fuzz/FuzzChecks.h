// Checks the fuzz targets run on what a reader accepted.
#pragma once

#include "engine/audio/SoundFileReader.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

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

// Touches every pixel, so a pixel block shorter than the image is found.
inline void TouchEveryPixel(const VantorEngine::Image& image)
{
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < image.DataSize(); ++i)
        sum = static_cast<uint8_t>(sum + image.pixels[i]);
}
