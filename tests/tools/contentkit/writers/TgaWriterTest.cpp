// Every TGA variant the writer makes loads through the engine's reader to
// the picture it was made from.
#include "tools/contentkit/writers/TgaWriter.h"

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/pictures/Noise.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using ContentKit::Picture;
using ContentKit::Rgba;
using ContentKit::TgaOptions;

// One set of writer options together with the channel count of the picture it is applied to. The
// two need not agree: a four-channel picture may be stored at 24 bits. The name only labels
// failures.
struct Variant {
    const char* name;
    uint32_t channels;
    TgaOptions options;
};

// What the engine makes of a picture pixel stored at the given depth.
Rgba Expected(const Picture& picture, uint32_t x, uint32_t y, uint32_t bits)
{
    // At 16 bits each colour keeps its top five bits and alpha a single bit, so {9, 99, 199, 200}
    // comes back as {8, 96, 192, 255}. The lost low bits stay zero, which makes full white 248
    // rather than 255.
    Rgba c = picture.Get(x, y);
    if (bits == 16)
        return {uint8_t(c.r & 0xF8), uint8_t(c.g & 0xF8), uint8_t(c.b & 0xF8), uint8_t(c.a >= 128 ? 255 : 0)};
    return c;
}

// The managers hold pointers to the log and the file manager is given the folder's path, so the
// declaration order has to stay as it is.
class TgaWriterTest : public ::testing::Test {
protected:
    TestSupport::TempFolder temp;
    VantorEngine::Log log{"", "kit", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, temp.Path(), ""};
};

TEST_F(TgaWriterTest, EveryVariantRoundTripsThroughTheEngineReader)
{
    auto with = [](uint32_t bits, bool runLength, bool topFirst) {
        TgaOptions options;
        options.bits = bits;
        options.runLength = runLength;
        options.topFirst = topFirst;
        return options;
    };
    TgaOptions mapped = with(8, false, false);
    mapped.colorMapLength = 256;
    // The grey values are still expected back exactly, which 16 entries of 15 bits could not
    // supply. The map and the image ID are there as extra data ahead of the pixels that must not
    // disturb them.
    TgaOptions mappedRle = with(8, true, true);
    mappedRle.colorMapLength = 16;
    mappedRle.colorMapEntryBits = 15;
    mappedRle.imageId = "a picture with a name";
    std::vector<Variant> variants;
    // Sixteen combinations in all. The channel count follows the depth, with four channels for 16
    // bits as well, since that depth keeps one bit of alpha.
    for (uint32_t bits : {8u, 16u, 24u, 32u})
        for (bool runLength : {false, true})
            for (bool topFirst : {false, true})
                variants.push_back({"plain", bits == 8 ? 1u : (bits == 24 ? 3u : 4u), with(bits, runLength, topFirst)});
    variants.push_back({"colour map", 1, mapped});
    variants.push_back({"colour map, ID, run-length", 1, mappedRle});
    variants.push_back({"24 bits from an alpha picture", 4, with(24, true, false)});

    for (const Variant& variant : variants) {
        SCOPED_TRACE(std::string(variant.name) + " bits " + std::to_string(variant.options.bits) +
                     (variant.options.runLength ? " rle" : " raw") + (variant.options.topFirst ? " top" : " bottom"));
        // Noise has runs and changes, so both packet kinds are written; odd
        // sizes put packets across row ends.
        Picture picture = ContentKit::ValueNoise(37, 9, variant.channels, 4, 1, 7, {0, 0, 0, 0}, {255, 255, 255, 255});
        // Guarantees a run of 20 equal pixels in every picture. The values are not multiples of 8,
        // except the alpha, so the rounding at 16 bits shows.
        for (uint32_t x = 0; x < 20; ++x)
            picture.Set(x, 3, {9, 99, 199, 200});
        ASSERT_TRUE(ContentKit::SaveTga(temp.File("p.tga"), picture, variant.options));

        VantorEngine::Image image;
        ASSERT_TRUE(image.Load(&files, &log, &memory, "p.tga"));
        ASSERT_EQ(37u, image.width);
        ASSERT_EQ(9u, image.height);
        const uint32_t bits = variant.options.bits;
        // The engine expands 16-bit pixels to 32 bits, so those are compared over four channels.
        ASSERT_EQ(bits == 16 ? 32u : bits, image.bitsPerPixel);
        for (uint32_t y = 0; y < 9; ++y) {
            for (uint32_t x = 0; x < 37; ++x) {
                const Rgba want = Expected(picture, x, y, bits);
                const uint8_t* got = image.Pixel(x, y);
                const uint8_t wanted[4] = {want.r, want.g, want.b, want.a};
                // Goes by the loaded depth: 8-bit images compare the red value alone, and 24-bit
                // images leave out alpha, which the file never held.
                for (uint32_t c = 0; c < image.BytesPerPixel(); ++c)
                    ASSERT_EQ(wanted[c], got[c]) << "pixel " << x << "," << y << " channel " << c;
            }
        }
    }
}

TEST_F(TgaWriterTest, RunLengthShrinksFlatPictures)
{
    Picture flat(64, 64, 3);
    TgaOptions raw, packed;
    packed.runLength = true;
    // An 18-byte header and 12288 bytes of pixels.
    EXPECT_EQ(18u + 64 * 64 * 3, ContentKit::WriteTga(flat, raw).size());
    // 4096 equal pixels make 32 packets of one count byte and three colour bytes. Each packet
    // spans two rows of 64; packets that stopped at row ends would need twice as many.
    EXPECT_EQ(18u + 32 * 4, ContentKit::WriteTga(flat, packed).size()) << "128 pixels per 4-byte packet";
}

TEST_F(TgaWriterTest, RefusesWhatTheReaderRefuses)
{
    TgaOptions options;
    EXPECT_THROW(ContentKit::WriteTga(Picture(0, 4, 3), options), std::invalid_argument);
    // The picture has only 9000 pixels, so it is the length of the side that is refused, not the
    // area.
    EXPECT_THROW(ContentKit::WriteTga(Picture(9000, 1, 3), options), std::invalid_argument);
    // 15 bits is used for colour map entries above, but it is not accepted as a pixel depth.
    options.bits = 15;
    EXPECT_THROW(ContentKit::WriteTga(Picture(2, 2, 3), options), std::invalid_argument);
    // Eight bits needs a one-channel picture; three channels are refused rather than turned into
    // grey.
    options.bits = 8;
    EXPECT_THROW(ContentKit::WriteTga(Picture(2, 2, 3), options), std::invalid_argument);
}

} // namespace
