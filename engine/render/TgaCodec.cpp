/*
 * Translates between TGA files and the engine's pixel block, in which row 0 is the bottom row and
 * red comes first, while the file puts blue first. Read goes from header to size checks, loads all
 * that follows, unpacks run-length packets into a second block and only then creates the image and
 * converts into it row by row. Write goes the other way and always stores raw pixels. Working
 * memory comes from the image's own memory manager through TemporaryBlock, so it is given back
 * even when a FileError ends Read early.
 */
#include "engine/render/TgaCodec.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace VantorEngine {

namespace {

// A block lent by the memory manager for the length of one operation.
class TemporaryBlock {
public:
    TemporaryBlock(MemoryManager* memoryManager, uint32_t size)
        : memoryManager(memoryManager), data(static_cast<uint8_t*>(memoryManager->Allocate(size, true)))
    {}
    // Never raises, as a destructor must: the memory manager logs its fatal errors.
    ~TemporaryBlock()
    {
        try {
            memoryManager->Free(data);
        } catch (const Error&) {}
    }
    // A copy would free the same block a second time.
    TemporaryBlock(const TemporaryBlock&) = delete;
    TemporaryBlock& operator=(const TemporaryBlock&) = delete;

    MemoryManager* memoryManager;
    uint8_t* data;
};

constexpr uint32_t TgaHeaderSize = 18;

// Put together byte by byte, low byte first, so neither the host's byte order nor the alignment of
// the address matters: 0x34 0x12 gives 0x1234.
uint16_t Little16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

// The header, an image ID and colour map that are skipped (a colour map is
// never applied: 8-bit pixels are grey values), then the pixels, raw or in
// run-length packets. Everything the header declares is checked against the
// bytes that are there before any pixel is produced.
void TgaCodec::Read(FileBinary& file, Image& image, const std::string& name)
{
    // What is wrong follows the format error, as the decoder's word follows
    // that of a JPEG file.
    const auto damaged = [&name](const std::string& what) { return FileError(Image::FormatError(name, what)); };
    const auto bytes = [](uint64_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); };

    uint8_t header[TgaHeaderSize];
    int32_t got = 0;
    file.Read(TgaHeaderSize, header, &got);
    if (got < static_cast<int32_t>(TgaHeaderSize))
        throw damaged("the header ends after " + bytes(static_cast<uint32_t>(std::max(got, 0))) + " of " +
                      std::to_string(TgaHeaderSize));
    const uint32_t idLength = header[0];
    // Only this bit of the image type is looked at: type 10 (8 + 2) is run-length, type 2 is raw.
    // How a pixel is laid out follows from the depth alone.
    const bool runLength = (header[2] & 8) != 0;
    const uint32_t mapLength = Little16(header + 5);
    const uint32_t mapEntryBits = header[7];
    const uint32_t newWidth = Little16(header + 12);
    const uint32_t newHeight = Little16(header + 14);
    const uint32_t depth = header[16];
    const bool topFirst = (header[17] & 32) != 0;

    const std::string size = std::to_string(newWidth) + " x " + std::to_string(newHeight);
    if (newWidth < 1 || newHeight < 1)
        throw damaged("a picture of " + size + " pixels");
    // The products below are 32-bit and rely on this bound: 32768 x 32768 pixels of 4 bytes would
    // already reach 2^32 and wrap to 0.
    if (newWidth > Image::MaxSide || newHeight > Image::MaxSide)
        throw damaged("a picture of " + size + " pixels, more than " + std::to_string(Image::MaxSide) + " on a side");
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        throw damaged("pixels of " + std::to_string(depth) + " bits; 8, 16, 24 or 32 are read");

    // The map length counts entries, not bytes: 256 entries of 24 bits take 768 bytes.
    const uint32_t skipped = idLength + mapLength * mapEntryBits / 8;
    // The minimum keeps the difference from wrapping should the position lie past the end.
    const uint32_t remaining = static_cast<uint32_t>(file.size) - std::min<uint32_t>(file.size, file.position);
    if (skipped > remaining)
        throw damaged("the image ID and colour map take " + bytes(skipped) + ", the file holds " +
                      std::to_string(remaining) + " after the header");
    const uint32_t dataSize = remaining - skipped;
    const uint32_t pixelBytes = depth / 8;
    const uint32_t pixelCount = newWidth * newHeight;
    const uint32_t imageBytes = pixelCount * pixelBytes;
    const std::string ofPixels = " of the " + size + " pixels";
    if (!runLength && dataSize < imageBytes)
        throw damaged("the pixels end after " + bytes(dataSize) + " of " + std::to_string(imageBytes));
    // A run-length packet of one byte and one pixel gives at most 128 pixels.
    if (runLength && uint64_t(dataSize) * 128 < uint64_t(pixelCount) * (pixelBytes + 1))
        throw damaged(bytes(dataSize) + " of run-length packets cannot hold the " + size + " pixels");

    file.Seek(static_cast<int32_t>(skipped), 2);
    // Bytes that follow the pixels are loaded too, but never looked at.
    TemporaryBlock data(image.memoryManager, std::max<uint32_t>(dataSize, 1));
    file.Read(static_cast<int32_t>(dataSize), data.data);

    // Declared outside the branch because filePixels points into this block until the rows are
    // converted.
    std::unique_ptr<TemporaryBlock> decoded;
    const uint8_t* filePixels = data.data;
    if (runLength) {
        decoded = std::make_unique<TemporaryBlock>(image.memoryManager, imageBytes);
        const uint8_t* in = data.data;
        const uint8_t* inEnd = data.data + dataSize;
        uint8_t* out = decoded->data;
        uint32_t produced = 0;
        while (produced < pixelCount) {
            if (in >= inEnd)
                throw damaged("the run-length packets end after " + std::to_string(produced) + ofPixels);
            // The high bit tells the kind and the low seven bits hold the count less one. In 24
            // bits, 0x82 is followed by one pixel of 3 bytes to be repeated 3 times, and 0x02 by 3
            // separate pixels, 9 bytes.
            const uint8_t packet = *in++;
            // A last packet that runs past the picture is cut at its end.
            const uint32_t count = std::min<uint32_t>((packet & 127u) + 1, pixelCount - produced);
            const uint32_t needed = (packet & 128u) ? pixelBytes : count * pixelBytes;
            // Compares lengths instead of advancing the pointer first, so it never passes the end
            // of the block.
            if (static_cast<uint32_t>(inEnd - in) < needed)
                throw damaged("the run-length packets end inside the packet after " + std::to_string(produced) +
                              ofPixels);
            if (packet & 128u) {
                for (uint32_t i = 0; i < count; ++i, out += pixelBytes)
                    std::memcpy(out, in, pixelBytes);
            } else {
                std::memcpy(out, in, needed);
                out += needed;
            }
            in += needed;
            // The count was cut to what is left, so produced ends exactly at pixelCount and out
            // never leaves the imageBytes allocated.
            produced += count;
        }
        filePixels = decoded->data;
    }

    // 16-bit pixels are widened to four channels, their top bit becoming the alpha.
    const uint32_t imageDepth = depth == 16 ? 32 : depth;
    // Every check on the file has passed by now, so a damaged one is refused before the image is
    // created anew.
    image.Create(image.log, image.memoryManager, newWidth, newHeight, imageDepth, true);
    // The length of a row in the file, which differs from the image's RowSize() when 16-bit pixels
    // are widened.
    const uint32_t rowBytes = newWidth * pixelBytes;
    for (uint32_t row = 0; row < newHeight; ++row) {
        const uint8_t* in = filePixels + row * rowBytes;
        uint8_t* out = image.pixels + (newHeight - 1 - row) * image.RowSize();
        for (uint32_t x = 0; x < newWidth; ++x, in += pixelBytes) {
            switch (depth) {
            case 8:
                *out++ = in[0];
                break;
            case 16: {
                // Five bits a channel, red highest. The shift by 3 leaves the low bits zero, so a
                // full channel becomes 248, not 255: 0xFC00 gives 248, 0, 0 with alpha 255.
                const uint32_t v = Little16(in);
                *out++ = static_cast<uint8_t>(((v >> 10) & 31) << 3);
                *out++ = static_cast<uint8_t>(((v >> 5) & 31) << 3);
                *out++ = static_cast<uint8_t>((v & 31) << 3);
                *out++ = (v & 0x8000) ? 255 : 0;
                break;
            }
            default:
                *out++ = in[2];
                *out++ = in[1];
                *out++ = in[0];
                if (depth == 32)
                    *out++ = in[3];
                break;
            }
        }
    }
    // The rows were reversed on the way in; a file that stored the bottom row
    // first is put back so that row 0 is the bottom row in both cases.
    if (!topFirst)
        image.FlipVertical();
}

void TgaCodec::Write(const Image& image, FileBinary& file)
{
    const bool grey = image.bitsPerPixel == 8;
    // Fields not set below stay zero, among them the length of the image ID, so the colour map or
    // the pixels follow the header directly.
    uint8_t header[TgaHeaderSize] = {};
    header[1] = grey ? 1 : 0;
    header[2] = grey ? 1 : 2;
    if (grey) {
        header[5] = 0;
        header[6] = 1; // 256 entries
        header[7] = 24;
    }
    // Low byte first, as Little16 reads it back: 640 is stored as 0x80, 0x02.
    header[12] = static_cast<uint8_t>(image.width);
    header[13] = static_cast<uint8_t>(image.width >> 8);
    header[14] = static_cast<uint8_t>(image.height);
    header[15] = static_cast<uint8_t>(image.height >> 8);
    header[16] = static_cast<uint8_t>(image.bitsPerPixel);
    // The same bit Read tests for top row first; it must agree with the descending row loops
    // below.
    header[17] = 32;
    file.Write(header, TgaHeaderSize);

    if (grey) {
        uint8_t map[768];
        // Entry i is the grey i, so the stored indices are the grey values themselves and Read can
        // skip the map without loss.
        for (int i = 0; i < 256; ++i)
            map[i * 3] = map[i * 3 + 1] = map[i * 3 + 2] = static_cast<uint8_t>(i);
        file.Write(map, sizeof map);
        // The test comes before the decrement, so the unsigned counter runs from height - 1 down
        // to 0 and an empty image writes no row.
        for (uint32_t row = image.height; row-- > 0;)
            file.Write(image.pixels + row * image.RowSize(), static_cast<int32_t>(image.RowSize()));
    } else {
        // The channels must be swapped and the image is const, so the rows are built in a block of
        // their own and written at once.
        TemporaryBlock block(image.memoryManager, image.DataSize());
        const uint32_t step = image.BytesPerPixel();
        uint8_t* out = block.data;
        for (uint32_t row = image.height; row-- > 0;) {
            const uint8_t* in = image.pixels + row * image.RowSize();
            for (uint32_t x = 0; x < image.width; ++x, in += step, out += step) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                if (step == 4)
                    out[3] = in[3];
            }
        }
        file.Write(block.data, static_cast<int32_t>(image.DataSize()));
    }
}

} // namespace VantorEngine
