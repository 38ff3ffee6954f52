/*
 * Encodes a picture as TGA bytes: an 18-byte header, the image ID, an optional colour map and the
 * pixels. WriteTga first checks the options against the picture, then has FilePixel turn each
 * pixel into its own short byte string. Those strings are written one by one or packed by
 * RunLength, which can compare and copy them without knowing the depth. SaveTga encodes everything
 * before it hands the bytes to WriteFileAtomically.
 */
#include "tools/contentkit/writers/TgaWriter.h"

#include "engine/render/Image.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <cstring>
#include <stdexcept>

namespace ContentKit {

namespace {

// One pixel as the file stores it: blue, green, red (alpha), or 5-5-5 + 1.
std::string FilePixel(const Picture& picture, uint32_t x, uint32_t y, uint32_t bits)
{
    const Rgba c = picture.Get(x, y);
    switch (bits) {
    case 8:
        // Red alone stands for the grey value; WriteTga admits 8 bits only for one-channel
        // pictures.
        return std::string(1, static_cast<char>(c.r));
    case 16: {
        // Each colour keeps its top five bits, with red highest. Red 255, green 128, blue 0 and
        // alpha 255 give 0x7C00 + 0x0200 + 0x8000 = 0xFE00, stored low byte first as 00 FE.
        const uint16_t v =
            static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3) | (c.a >= 128 ? 0x8000 : 0));
        return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    }
    case 24:
        return {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r)};
    default:
        return {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r), static_cast<char>(c.a)};
    }
}

// Run-length packets: runs of two or more equal pixels become repeat packets,
// everything else raw packets, each of at most 128 pixels.
std::string RunLength(const std::vector<std::string>& pixels)
{
    std::string out;
    size_t i = 0;
    while (i < pixels.size()) {
        size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i])
            ++run;
        if (run >= 2) {
            // The high bit marks a repeat and the low seven hold the length less one, which is why
            // a packet ends at 128. Five equal pixels become 0x84 and one pixel.
            out += static_cast<char>(0x80 | (run - 1));
            out += pixels[i];
            i += run;
            continue;
        }
        // The pixel at i is the last or differs from its successor, so it belongs to the raw
        // packet. The packet grows until the next pixel would start a run: A B C C gives 0x01 A B,
        // then 0x81 C.
        size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 &&
               !(i + raw + 1 < pixels.size() && pixels[i + raw] == pixels[i + raw + 1]))
            ++raw;
        out += static_cast<char>(raw - 1);
        for (size_t k = 0; k < raw; ++k)
            out += pixels[i + k];
        i += raw;
    }
    return out;
}

} // namespace

std::string WriteTga(const Picture& picture, const TgaOptions& options)
{
    const uint32_t bits = options.bits;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw std::invalid_argument("TGA depth must be 8, 16, 24 or 32");
    if (picture.width < 1 || picture.height < 1 || picture.width > VantorEngine::Image::MaxSide ||
        picture.height > VantorEngine::Image::MaxSide)
        throw std::invalid_argument("TGA size out of range");
    // The first test works both ways: 8 bits need one channel, and one channel needs 8 bits.
    if ((bits == 8) != (picture.channels == 1) || picture.channels == 2 || picture.channels > 4)
        throw std::invalid_argument("TGA depth does not suit the picture's channels");
    // The header stores this length in a single byte.
    if (options.imageId.size() > 255)
        throw std::invalid_argument("TGA image ID longer than 255 bytes");
    if (options.colorMapLength > 0 && bits != 8)
        throw std::invalid_argument("only 8-bit TGA pictures carry a colour map here");

    const bool mapped = options.colorMapLength > 0;
    ByteWriter out;
    out.U8(static_cast<uint8_t>(options.imageId.size()));
    out.U8(mapped ? 1 : 0);
    // Type 1 is colour-mapped, 2 true colour and 3 grey. Adding 8 marks run-length data, so a
    // packed grey file has type 11.
    const uint8_t type = bits == 8 ? (mapped ? 1 : 3) : 2;
    out.U8(static_cast<uint8_t>(type | (options.runLength ? 8 : 0)));
    out.U16(0);
    out.U16(mapped ? options.colorMapLength : 0);
    out.U8(mapped ? options.colorMapEntryBits : 0);
    out.U16(0);
    out.U16(0);
    out.U16(static_cast<uint16_t>(picture.width));
    out.U16(static_cast<uint16_t>(picture.height));
    out.U8(static_cast<uint8_t>(bits));
    // The value 32 sets the descriptor bit for rows stored from the top down; it must agree with
    // the row order chosen below.
    out.U8(options.topFirst ? 32 : 0);
    out.Bytes(options.imageId);
    if (mapped) {
        // A grey ramp; readers skip length x entry bits / 8 bytes.
        const uint32_t mapBytes = uint32_t(options.colorMapLength) * options.colorMapEntryBits / 8;
        for (uint32_t i = 0; i < mapBytes; ++i)
            out.U8(static_cast<uint8_t>(i / 3));
    }

    std::vector<std::string> pixels;
    pixels.reserve(size_t(picture.width) * picture.height);
    for (uint32_t r = 0; r < picture.height; ++r) {
        // Row 0 of the picture is its bottom row. With four rows stored top first, r = 0 reads row
        // 3.
        const uint32_t y = options.topFirst ? picture.height - 1 - r : r;
        for (uint32_t x = 0; x < picture.width; ++x)
            pixels.push_back(FilePixel(picture, x, y, bits));
    }
    if (options.runLength) {
        out.Bytes(RunLength(pixels));
    } else {
        for (const std::string& pixel : pixels)
            out.Bytes(pixel);
    }
    return out.Take();
}

bool SaveTga(const std::string& hostPath, const Picture& picture, const TgaOptions& options)
{
    return WriteFileAtomically(hostPath, WriteTga(picture, options));
}

} // namespace ContentKit
