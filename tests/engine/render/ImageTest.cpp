/*
 * Checks how images are loaded, saved, converted, resampled and filled, by comparing pixel bytes
 * and log texts. File tests put hand-built or generated bytes into a temporary installation
 * folder, load them through the fixture's managers and read the result with PixelOf, where row 0
 * is the bottom row and colour bytes run red, green, blue, alpha. Damaged input must end in a
 * failed load with one logged error giving the reason. Loops over damaged files clear the log
 * before each load, since the error counts would otherwise add up. The other tests work on pixels
 * in memory.
 */
#include "engine/render/Image.h"

#include "engine/core/FatalError.h"
#include "tests/engine/render/ImageFixture.h"
#include "tools/contentkit/pictures/Checkerboard.h"
#include "tools/contentkit/pictures/Gradient.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/TgaWriter.h"

#include "tests/support/TempFolder.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

#include <gtest/gtest.h>

namespace {

using ContentKit::Picture;
using ContentKit::Rgba;
using ContentKit::TgaOptions;
using RenderTestSupport::PixelOf;
using VantorEngine::Color;
using VantorEngine::Image;

using V = std::vector<int>;

// An 18-byte TGA header: image type, size and pixel depth; the rest zero.
std::string TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth)
{
    // Sizes are stored low byte first: a width of 9000 (0x2328) becomes 0x28 in byte 12 and 0x23
    // in byte 13. The bytes left at zero mean no image ID, no colour map and rows stored bottom
    // first, so a test that needs one of these sets the byte itself.
    std::string h(18, '\0');
    h[2] = static_cast<char>(type);
    h[12] = static_cast<char>(width & 0xFF);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 0xFF);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(depth);
    return h;
}

// A progressive JPEG of the picture (bottom row first), written by libjpeg
// with its standard progression: the engine writes none, but a file made
// elsewhere may be one.
std::string ProgressiveJpeg(const Picture& picture)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it. The standard handler ends the process on a fatal error, so this helper has no
    // failure result.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output and enlarges it as needed. The pointer and the size hold their
    // final values once jpeg_finish_compress has run.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = static_cast<int>(picture.channels);
    info.in_color_space = picture.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. The quality and the
    // progression come after, because this call would reset them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // JPEG stores the top row first while the picture keeps the bottom row first: for a height
        // of 64, scanline 0 takes row 63 and scanline 63 takes row 0. The cast is needed because
        // libjpeg's row type is not const, though compression just reads the row.
        auto* row = const_cast<JSAMPROW>(picture.At(0, picture.height - 1 - info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the memory destination's buffer. It is copied
    // with its explicit size, as JPEG data contains zero bytes, and then freed here with free,
    // since libjpeg took it with malloc.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// The tests keep their images as local variables, so these are destroyed before the log and the
// memory manager in the base class, whose addresses they were given.
class ImageTest : public RenderTestSupport::ImageFixture {
protected:
    // A 24- or 32-bit image with every byte given, bottom row first.
    void Make(Image& image, uint32_t width, uint32_t height, uint32_t bits, const std::vector<uint8_t>& bytes)
    {
        // Rows are packed without padding, so the byte list must hold width * height * bits / 8
        // values. The size check comes before the copy and leaves just this helper when it fails;
        // the test itself runs on.
        image.Create(&log, &memory, width, height, bits, false);
        ASSERT_EQ(bytes.size(), image.DataSize());
        std::memcpy(image.pixels, bytes.data(), bytes.size());
    }
};

TEST_F(ImageTest, BottomUpAndTopDownFilesLoadToTheSameImageWithRowZeroAtTheBottom)
{
    // The first colour belongs to the bottom row and the second to the top row. The odd pixel in
    // the bottom left corner makes the columns differ too, so a picture mirrored sideways would be
    // noticed as well as one turned upside down.
    Picture picture = ContentKit::VerticalGradient(4, 3, 3, {10, 20, 30, 255}, {200, 100, 50, 255});
    picture.Set(0, 0, {1, 2, 3, 255});
    TgaOptions bottomUp, topDown;
    topDown.topFirst = true;
    Install("up.tga", ContentKit::WriteTga(picture, bottomUp));
    Install("down.tga", ContentKit::WriteTga(picture, topDown));

    Image up, down;
    ASSERT_TRUE(Load(up, "up.tga"));
    ASSERT_TRUE(Load(down, "down.tga"));
    ASSERT_EQ(up.DataSize(), down.DataSize());
    EXPECT_EQ(0, std::memcmp(up.pixels, down.pixels, up.DataSize()));
    EXPECT_EQ(V({1, 2, 3}), PixelOf(up, 0, 0));
    EXPECT_EQ(V({200, 100, 50}), PixelOf(up, 3, 2));
}

TEST_F(ImageTest, SixteenBitPixelsSpreadTheirFiveBitChannelsAndTheAlphaBit)
{
    // Two pixels: every bit set, and only the five red bits.
    std::string file = TgaHeader(2, 2, 1, 16) + std::string("\xFF\xFF\x00\x7C", 4);
    // The values are read low byte first as 0xFFFF and 0x7C00. Five set bits give 31 * 8 = 248,
    // not 255, because the low three bits stay zero. The top bit becomes an alpha of 255 or 0. The
    // explicit length 4 keeps the zero byte in the string.
    Install("sixteen.tga", file);
    Image image;
    ASSERT_TRUE(Load(image, "sixteen.tga"));
    EXPECT_EQ(32u, image.bitsPerPixel);
    EXPECT_EQ(V({248, 248, 248, 255}), PixelOf(image, 0, 0));
    EXPECT_EQ(V({248, 0, 0, 0}), PixelOf(image, 1, 0));
}

TEST_F(ImageTest, ImageIdAndColourMapAreSkippedAndIndicesReadAsGrey)
{
    // A 20-byte image ID and a colour map of 256 entries of 24 bits.
    std::string file = TgaHeader(1, 2, 1, 8);
    // Bytes 5 and 6 hold the number of map entries, low byte first, so 0 and 1 mean 256; at 24
    // bits each the map takes 768 bytes. Byte 1, the TGA flag for a map, stays 0, so the load has
    // to go by the entry count and size. A wrong offset would read the filler 'i' or 0x55 instead
    // of 7 and 240.
    file[0] = 20;
    file[5] = 0;
    file[6] = 1;
    file[7] = 24;
    file += std::string(20, 'i') + std::string(768, '\x55') + "\x07\xF0";
    Install("mapped.tga", file);
    Image image;
    ASSERT_TRUE(Load(image, "mapped.tga"));
    EXPECT_EQ(8u, image.bitsPerPixel);
    EXPECT_EQ(V({7}), PixelOf(image, 0, 0));
    EXPECT_EQ(V({240}), PixelOf(image, 1, 0));
}

TEST_F(ImageTest, SavedGreyTgaHasItsMapAndLoadsBackByteForByte)
{
    Image grey;
    grey.Create(&log, &memory, 5, 3, 8, false);
    // The 15 pixels get 0, 17, 34 and so on up to 238, all different, so a moved or swapped pixel
    // shows in the comparison.
    for (uint32_t i = 0; i < grey.DataSize(); ++i)
        grey.pixels[i] = static_cast<uint8_t>(i * 17);
    ASSERT_TRUE(grey.Save(&files, "out\\grey.tga"));
    // 18 bytes of header, a map of 256 entries of 3 bytes, and 5 x 3 pixels of one byte.
    EXPECT_EQ(18u + 768u + 15u, Installed("out/grey.tga").size());

    Image back;
    ASSERT_TRUE(Load(back, "out\\grey.tga"));
    ASSERT_EQ(8u, back.bitsPerPixel);
    EXPECT_EQ(0, std::memcmp(grey.pixels, back.pixels, grey.DataSize()));
}

TEST_F(ImageTest, SavedColourTgaKeepsAlphaAndIsStoredTopRowFirst)
{
    Image image;
    // Bytes 1 to 8 are the bottom row and 9 to 16 the top row, so the top left pixel is 9, 10, 11,
    // 12. With red and blue exchanged it stands in the file as 0B 0A 09 0C.
    Make(image, 2, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    ASSERT_TRUE(image.Save(&files, "c.tga"));
    const std::string file = Installed("c.tga");
    ASSERT_EQ(18u + 16u, file.size());
    EXPECT_EQ(32, file[16]);
    // Bit 5 of the descriptor byte (0x20) says that the top row comes first. Without it a reader
    // would show the picture upside down.
    EXPECT_EQ(32, file[17]);
    // The first pixel written is the top-left one, blue first.
    EXPECT_EQ(std::string("\x0B\x0A\x09\x0C", 4), file.substr(18, 4));

    Image back;
    ASSERT_TRUE(Load(back, "c.tga"));
    EXPECT_EQ(0, std::memcmp(image.pixels, back.pixels, image.DataSize()));
}

TEST_F(ImageTest, JpegSaveWritesColourOnlyInTheFileAndLoadsBackClose)
{
    Image image;
    image.Create(&log, &memory, 16, 16, 32, false);
    // JPEG has no alpha channel, so the 0.5 is lost in the file and the picture comes back with 24
    // bits. The image in memory must keep its 32 bits. The colours are 0.2, 0.6 and 1.0 times 255,
    // that is 51, 153 and 255, with a tolerance of 4 for the lossy coding.
    image.Fill(Color(0.2f, 0.6f, 1.0f, 0.5f));
    ASSERT_TRUE(image.Save(&files, "shots\\a.jpg"));
    EXPECT_EQ(32u, image.bitsPerPixel);

    Image back;
    ASSERT_TRUE(Load(back, "shots\\a.jpg"));
    ASSERT_EQ(24u, back.bitsPerPixel);
    ASSERT_EQ(16u, back.width);
    const V pixel = PixelOf(back, 3, 12);
    EXPECT_NEAR(51, pixel[0], 4);
    EXPECT_NEAR(153, pixel[1], 4);
    EXPECT_NEAR(255, pixel[2], 4);
}

TEST_F(ImageTest, SavingToAnAbsolutePathWritesThereForEitherFormat)
{
    // A second temporary folder lies outside the installation folder, so reading the file back
    // from it proves that the absolute path was not placed below the installation.
    TestSupport::TempFolder elsewhere;
    Image image;
    image.Create(&log, &memory, 8, 8, 24, false);
    image.Fill(Color(1.0f, 0.0f, 0.0f, 1.0f));
    for (const char* name : {"abs.jpg", "abs.tga"}) {
        ASSERT_TRUE(image.Save(&files, elsewhere.File(name))) << name;
        EXPECT_FALSE(elsewhere.Read(name).empty()) << name;
    }
}

TEST_F(ImageTest, JpegRowsArriveBottomRowFirst)
{
    Picture picture = ContentKit::VerticalGradient(16, 16, 1, {0, 0, 0, 255}, {255, 255, 255, 255});
    Install("grey.jpg", ContentKit::WriteJpeg(picture));
    Image image;
    // The file is installed in lower case and asked for in capitals, so both the format choice and
    // the file lookup have to ignore case. Row 0 must be the dark end and row 15 the bright one;
    // the margins of 20 allow for JPEG loss.
    ASSERT_TRUE(Load(image, "GREY.JPG"));
    EXPECT_EQ(8u, image.bitsPerPixel);
    EXPECT_LT(PixelOf(image, 8, 0)[0], 20);
    EXPECT_GT(PixelOf(image, 8, 15)[0], 235);
}

TEST_F(ImageTest, ExtensionDecidesTheFormatCapitalsOnlyWhenLoading)
{
    Image image;
    image.CreateDefault(&log, &memory);
    ASSERT_TRUE(image.Save(&files, "pic.tga"));
    Image loaded;
    EXPECT_TRUE(Load(loaded, "PIC.TGA"));

    // Saving compares the extension exactly, so the name that has just been loaded is refused
    // here.
    EXPECT_FALSE(image.Save(&files, "PIC.TGA"));
    EXPECT_TRUE(Logged("Error: Unknown \"PIC.TGA\" image file type!"));
    // No file of this name exists, yet the message speaks of the type: the extension is judged on
    // its own. The image still holds the 64 x 64 picture from the earlier load.
    EXPECT_FALSE(Load(loaded, "pic.jpeg"));
    EXPECT_TRUE(Logged("Error: Unknown \"pic.jpeg\" image file type!"));
    EXPECT_EQ(64u, loaded.width) << "a refused load leaves the image as it was";
}

TEST_F(ImageTest, MissingFileIsLoggedAndFails)
{
    Image image;
    EXPECT_FALSE(Load(image, "nowhere.tga"));
    EXPECT_FALSE(Load(image, "data\\nowhere.jpg"));
    // One error for each of the two loads; a second message for the same failure would break the
    // count.
    EXPECT_EQ(2u, Errors().size());
    // Said with the reason, as a file the system refuses is.
    const std::string missing = std::strerror(ENOENT);
    EXPECT_TRUE(Logged("Failed to open \"" + temp.Path() + "/install/nowhere.tga\" file: " + missing + "!"));
    EXPECT_TRUE(Logged("Failed to open \"" + temp.Path() + "/install/data/nowhere.jpg\" file: " + missing + "!"));
    // Writing a file below folder.tga turns that name into a folder. This case has its own wording
    // instead of the system's error text.
    temp.Write("install/folder.tga/x", "");
    EXPECT_FALSE(Load(image, "folder.tga"));
    EXPECT_TRUE(
        Logged("Failed to open \"" + temp.Path() + "/install/folder.tga\" file: a folder stands in its place!"));
}

// Damaged TGA files: each must fail as a format error without reading or
// writing outside its buffers.
struct DamagedTga {
    // Names the case in the trace of a failed check; the load does not see it.
    const char* what;
    std::string bytes;
    // What is wrong, said after the format error.
    std::string said;
};

TEST_F(ImageTest, DamagedTgaFilesFailAsFormatErrors)
{
    // The map claims 65535 entries of 4 bytes, 262140 in all, with one byte behind the header. The
    // ID below claims 100 bytes and has 3. Both lengths come from the file, so they must be
    // compared with its size before anything is skipped.
    std::string hugeMap = TgaHeader(1, 1, 1, 8) + "\x01";
    hugeMap[5] = '\xFF';
    hugeMap[6] = '\xFF';
    hugeMap[7] = 32;
    std::string longId = TgaHeader(2, 1, 1, 24) + "abc";
    longId[0] = 100;
    // Each file has one fault, so that its message is the one logged; 9000 x 1, for instance, has
    // all its pixels and fails on the limit alone. In run-length data 0x83 repeats one pixel 4
    // times and 0x03 announces 4 raw pixels. A packet covers at most 128 pixels, so 8 bytes of
    // 24-bit data make two repeat packets, 256 pixels against the 64 million claimed.
    const std::vector<DamagedTga> cases = {
        {"zero width", TgaHeader(2, 0, 4, 24) + std::string(48, 'x'), "a picture of 0 x 4 pixels"},
        {"zero height", TgaHeader(2, 4, 0, 24) + std::string(48, 'x'), "a picture of 4 x 0 pixels"},
        {"wider than the limit", TgaHeader(2, 9000, 1, 8) + std::string(9000, 'x'),
         "a picture of 9000 x 1 pixels, more than 8192 on a side"},
        {"depth 15", TgaHeader(2, 2, 2, 15) + std::string(16, 'x'), "pixels of 15 bits; 8, 16, 24 or 32 are read"},
        {"depth 0", TgaHeader(2, 2, 2, 0) + std::string(16, 'x'), "pixels of 0 bits; 8, 16, 24 or 32 are read"},
        {"raw pixels missing", TgaHeader(2, 64, 64, 32) + std::string(100, 'x'),
         "the pixels end after 100 bytes of 16384"},
        {"image ID past the end", longId,
         "the image ID and colour map take 100 bytes, the file holds 3 after the header"},
        {"colour map past the end", hugeMap,
         "the image ID and colour map take 262140 bytes, the file holds 1 after the header"},
        {"run-length data ends early", TgaHeader(10, 4, 4, 24) + std::string("\x83\x01\x02\x03", 4),
         "the run-length packets end after 4 of the 4 x 4 pixels"},
        {"repeat packet without its pixel", TgaHeader(10, 4, 1, 32) + std::string("\x83\x01\x02", 3),
         "the run-length packets end inside the packet after 0 of the 4 x 1 pixels"},
        {"raw packet longer than the data", TgaHeader(10, 4, 1, 24) + std::string("\x03\x01\x02\x03", 4),
         "the run-length packets end inside the packet after 0 of the 4 x 1 pixels"},
        {"run-length size beyond any packet", TgaHeader(10, 8000, 8000, 24) + std::string(8, '\xFF'),
         "8 bytes of run-length packets cannot hold the 8000 x 8000 pixels"},
        {"header cut short", std::string(10, '\0'), "the header ends after 10 bytes of 18"},
    };
    for (const DamagedTga& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        log.ClearFrameMessages();
        Install("bad.tga", damaged.bytes);
        Image image;
        EXPECT_FALSE(Load(image, "bad.tga"));
        ASSERT_EQ(1u, Errors().size());
        EXPECT_TRUE(Logged("Error: Incorrect \"bad.tga\" file format (" + damaged.said + ")!")) << Errors()[0];
    }
}

TEST_F(ImageTest, RunLengthPacketRunningPastThePictureIsCut)
{
    // 3 pixels wanted; one repeat packet of 128 pixels.
    Install("long.tga", TgaHeader(10, 3, 1, 24) + std::string("\xFF\x01\x02\x03", 4));
    Image image;
    ASSERT_TRUE(Load(image, "long.tga"));
    // The last wanted pixel has the packet's colour, so the packet is used up to the picture's
    // edge and its other 125 pixels are dropped. File bytes 1, 2, 3 are blue, green, red.
    EXPECT_EQ(V({3, 2, 1}), PixelOf(image, 2, 0));
}

TEST_F(ImageTest, CorruptJpegIsAFailedLoadNotTheEndOfTheProcess)
{
    const std::string good = ContentKit::WriteJpeg(ContentKit::Checkerboard(32, 32, 3, 4, {}, {255, 0, 0, 255}));
    // A frame header declaring a sample precision of 3 bits.
    std::string badPrecision = good;
    // The frame marker FF C0 takes two bytes and the segment length two more, so the precision is
    // the byte at offset 4.
    badPrecision[badPrecision.find("\xFF\xC0") + 4] = 3;
    std::string badHuffman = good.substr(0, 20) + std::string(200, '\xFF');
    // The reason the decoder gives follows the message; an empty file is
    // said to be empty, not to begin with an end marker it does not hold.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"not a JPEG", "hello, this is no picture at all", " (Not a JPEG file: starts with 0x68 0x65)"},
        {"bad precision", badPrecision, " (Unsupported JPEG data precision 3)"},
        {"damaged header", badHuffman, " ("},
        {"empty", "", " (the file is empty)"},
    };
    // libjpeg's standard handler would exit on these errors and take the test program with it, so
    // reaching the checks after Load is part of the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.ClearFrameMessages();
        Install("bad.jpg", c.bytes);
        Image image;
        EXPECT_FALSE(Load(image, "bad.jpg"));
        EXPECT_TRUE(image.empty);
        ASSERT_EQ(1u, Errors().size());
        EXPECT_TRUE(Logged(std::string("Incorrect \"bad.jpg\" file format") + c.reason)) << Errors()[0];
        // libjpeg supplies an end marker, FF D9, when its input runs out. Its bytes must not turn
        // up in the message as if they stood in the file.
        EXPECT_FALSE(Logged("0xff 0xd9")) << Errors()[0];
    }
}

// A JPEG cut short is damaged, not a picture whose missing part is grey:
// the load fails with the decoder's word for it.
TEST_F(ImageTest, AJpegCutShortIsAFailedLoadWithTheDecodersReason)
{
    const std::string good = ContentKit::WriteJpeg(ContentKit::Checkerboard(256, 256, 3, 8, {}, {255, 0, 0, 255}));
    // FF DA starts the scan header. With three components it is 14 bytes long: 2 for the marker, 2
    // for the length, 1 for the count, 3 * 2 for the components and 3 for the spectral settings.
    // So data + 14 leaves a complete header without any pixel data, and data - 20 ends before the
    // scan.
    const size_t data = good.find("\xFF\xDA");
    // In the picture's data; right after its scan header; inside a table of
    // the headers; and 40 bytes short of the end, in its last rows.
    for (const size_t cut : {good.size() * 4 / 10, good.size() / 2, data + 14, data - 20, good.size() - 40}) {
        SCOPED_TRACE(cut);
        log.ClearFrameMessages();
        Install("cut.jpg", good.substr(0, cut));
        Image image;
        EXPECT_FALSE(Load(image, "cut.jpg"));
        EXPECT_TRUE(image.empty);
        ASSERT_EQ(1u, Errors().size());
        EXPECT_TRUE(Logged("Error: Incorrect \"cut.jpg\" file format (Premature end of JPEG file)!")) << Errors()[0];
    }
}

// A JPEG whose every line is there loads, also when the file ends without
// its closing marker (or a progressive one after its last scan): the same
// picture as the whole file.
TEST_F(ImageTest, AJpegWithoutItsEndMarkerLoadsWhole)
{
    const std::string colour = ContentKit::WriteJpeg(ContentKit::Checkerboard(256, 256, 3, 8, {}, {255, 0, 0, 255}));
    // A height that is no multiple of the blocks: the last row of blocks is
    // partly outside the picture.
    const std::string grey =
        ContentKit::WriteJpeg(ContentKit::VerticalGradient(40, 37, 1, {0, 0, 0, 255}, {255, 255, 255, 255}));
    // The grey picture above is coded in blocks of 8 lines: 37 lines need 5 rows of blocks, or 40
    // lines, of which the last 3 are outside the picture.
    const std::string progressive =
        ProgressiveJpeg(ContentKit::Checkerboard(96, 64, 3, 8, {0, 0, 255, 255}, {255, 255, 0, 255}));
    for (const auto& [what, whole] :
         {std::pair<const char*, std::string>{"colour", colour}, {"grey", grey}, {"progressive", progressive}}) {
        SCOPED_TRACE(what);
        // Makes sure that the two bytes removed below are the end marker and no picture data.
        ASSERT_EQ(whole.substr(whole.size() - 2), "\xFF\xD9");
        log.ClearFrameMessages();
        Install("whole.jpg", whole);
        Install("open.jpg", whole.substr(0, whole.size() - 2));
        Image wholeImage, openImage;
        ASSERT_TRUE(Load(wholeImage, "whole.jpg"));
        ASSERT_TRUE(Load(openImage, "open.jpg")) << (Errors().empty() ? "" : Errors()[0]);
        EXPECT_TRUE(Errors().empty());
        ASSERT_EQ(wholeImage.DataSize(), openImage.DataSize());
        EXPECT_EQ(0, std::memcmp(wholeImage.pixels, openImage.pixels, wholeImage.DataSize()));
    }
}

// A progressive file cut between two of its scans: the decoder misses
// nothing inside a scan and would draw the picture blurred. It is refused
// as any file cut short.
TEST_F(ImageTest, AProgressiveJpegCutBetweenItsScansIsRefused)
{
    const std::string whole =
        ProgressiveJpeg(ContentKit::Checkerboard(96, 64, 3, 8, {0, 0, 255, 255}, {255, 255, 0, 255}));
    std::vector<size_t> scans;
    // Inside compressed data an FF byte is followed by a zero or a restart marker, so FF DA found
    // there is a real scan start. The search goes on 2 bytes later, or it would find the same
    // marker again.
    for (size_t at = whole.find("\xFF\xDA"); at != std::string::npos; at = whole.find("\xFF\xDA", at + 2))
        scans.push_back(at);
    // Guards the access to scans[1] and makes the two cuts below differ.
    ASSERT_GT(scans.size(), 3u);
    // Before the second scan, and before the last.
    for (const size_t cut : {scans[1], scans.back()}) {
        SCOPED_TRACE(cut);
        log.ClearFrameMessages();
        Install("cut.jpg", whole.substr(0, cut));
        Image image;
        EXPECT_FALSE(Load(image, "cut.jpg"));
        EXPECT_TRUE(image.empty);
        ASSERT_EQ(1u, Errors().size());
        EXPECT_TRUE(Logged("Error: Incorrect \"cut.jpg\" file format (Premature end of JPEG file)!")) << Errors()[0];
    }
}

TEST_F(ImageTest, JpegThatCannotBeCreatedFailsAndIsLoggedWithTheReason)
{
    // A plain file takes the name of the folder that the save needs, so the folder can neither be
    // created nor entered.
    temp.Write("install/blocked", "a file where a folder should be");
    Image image;
    image.CreateDefault(&log, &memory);
    EXPECT_FALSE(image.Save(&files, "blocked\\shot.jpg"));
    EXPECT_TRUE(Logged("Error: Failed to save \"" + temp.Path() + "/install/blocked/shot.jpg\": Not a directory!"));
    // And the next save still works: nothing was left half made.
    EXPECT_TRUE(image.Save(&files, "shot.jpg"));
}

TEST_F(ImageTest, ConvertingColourToGreyUsesTheLuminanceWeights)
{
    Image image;
    // White, red, green, blue and mid grey. The results 56, 180 and 18 are shares of about 0.22,
    // 0.71 and 0.07. They add up to 254 while white gives 255, so white is not a sum of three
    // separately rounded parts.
    Make(image, 5, 1, 24, {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 128, 128, 128});
    image.ConvertBpp(8);
    ASSERT_EQ(8u, image.bitsPerPixel);
    EXPECT_EQ(V({255, 56, 180, 18, 128}), V(image.pixels, image.pixels + 5));
}

TEST_F(ImageTest, DepthConversionTable)
{
    Image rgba;
    Make(rgba, 1, 1, 32, {10, 20, 30, 40});
    Image target;
    // With a target given, the source stays as it is: the second conversion still finds all four
    // channels. The target comes out pooled although the source was created with false.
    rgba.ConvertBpp(8, &target);
    EXPECT_EQ(V({40}), PixelOf(target, 0, 0)) << "32 -> 8 keeps the alpha alone";
    rgba.ConvertBpp(24, &target);
    EXPECT_EQ(V({10, 20, 30}), PixelOf(target, 0, 0));
    EXPECT_TRUE(target.pooled);

    Image grey;
    grey.Create(&log, &memory, 1, 1, 8, false);
    grey.pixels[0] = 77;
    // Straight from 8 to 32 bits the grey value is copied into the alpha too. By way of 24 bits,
    // as below, the alpha is lost and comes back as 255.
    grey.ConvertBpp(32, &target);
    EXPECT_EQ(V({77, 77, 77, 77}), PixelOf(target, 0, 0));
    grey.ConvertBpp(24);
    EXPECT_EQ(V({77, 77, 77}), PixelOf(grey, 0, 0));
    EXPECT_FALSE(grey.pooled) << "an in-place conversion keeps the image's own choice";
    grey.ConvertBpp(32);
    EXPECT_EQ(V({77, 77, 77, 255}), PixelOf(grey, 0, 0));
}

TEST_F(ImageTest, FillTruncatesEveryChannel)
{
    Image grey;
    grey.Create(&log, &memory, 2, 2, 8, true);
    // 0.5 * 255 is 127.5 and gives 127; below, 0.999 * 255 is about 254.7 and gives 254. Rounding
    // would yield 128 and 255.
    grey.Fill(Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(V({127}), PixelOf(grey, 1, 1));
    Image colour;
    colour.Create(&log, &memory, 2, 2, 32, true);
    colour.Fill(Color(1.0f, 0.999f, 0.0f, 0.5f));
    EXPECT_EQ(V({255, 254, 0, 127}), PixelOf(colour, 0, 1));
}

TEST_F(ImageTest, DefaultPictureIsTheYellowAndBlackCheckerboard)
{
    Image image;
    image.CreateDefault(&log, &memory);
    ASSERT_EQ(64u, image.width);
    ASSERT_EQ(64u, image.height);
    ASSERT_EQ(24u, image.bitsPerPixel);
    // The squares are 8 pixels wide, and a pixel is yellow when x / 8 + y / 8 is even: (8, 8)
    // gives 2 and (63, 63) gives 14, while (8, 0) gives 1. Half of the 4096 pixels are yellow,
    // hence 2048.
    const V yellow{255, 255, 0}, black{0, 0, 0};
    EXPECT_EQ(yellow, PixelOf(image, 0, 0));
    EXPECT_EQ(black, PixelOf(image, 8, 0));
    EXPECT_EQ(yellow, PixelOf(image, 8, 8));
    EXPECT_EQ(yellow, PixelOf(image, 63, 63));
    int yellowCount = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            yellowCount += PixelOf(image, x, y) == yellow;
    EXPECT_EQ(2048, yellowCount);
}

TEST_F(ImageTest, BilinearResampleKeepsCornersAndStopsShortOfTheTopRow)
{
    Image source;
    Make(source, 2, 2, 24, {0, 10, 20, 100, 110, 120, 255, 255, 255, 255, 255, 255});
    Image target;
    target.Resample(source, 4, 4, Image::Bilinear, false);
    EXPECT_EQ(V({0, 10, 20}), PixelOf(target, 0, 0));
    EXPECT_EQ(V({100, 110, 120}), PixelOf(target, 3, 0));
    // The left column runs from 0 at the bottom to 255 at the top. The last target row gives 254,
    // so its weight stays just below that of the full top row.
    EXPECT_EQ(254, PixelOf(target, 0, 3)[0]);
}

TEST_F(ImageTest, BoxAverageHalvesAndRoundsAndHandlesOnePixelWideSources)
{
    Image source;
    Make(source, 2, 2, 24, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
    Image half;
    // The 2 added before the division rounds to the nearest value: 6 / 4 would be cut to 1, while
    // 8 / 4 gives 2.
    half.Resample(source, 1, 1, Image::BoxAverage, false);
    ASSERT_EQ(1u, half.width);
    EXPECT_EQ(V({2, 2, 2}), PixelOf(half, 0, 0)); // (0 + 1 + 2 + 3 + 2) / 4

    Image column;
    Make(column, 1, 2, 24, {10, 10, 10, 21, 21, 21});
    // There is no second column, so the one column counts twice and the divisor stays 4: 64 / 4 =
    // 16.
    half.Resample(column, 1, 1, Image::BoxAverage, false);
    EXPECT_EQ(V({16, 16, 16}), PixelOf(half, 0, 0)); // (10 + 10 + 21 + 21 + 2) / 4
}

TEST_F(ImageTest, BlitClipsAtTheRightAndTopEdgesAndConvertsDepth)
{
    Image canvas;
    canvas.Create(&log, &memory, 4, 4, 24, false);
    canvas.Fill(Color(0, 0, 0, 1));
    Image tile;
    tile.Create(&log, &memory, 3, 3, 32, false);
    tile.Fill(Color(1, 0, 0, 1));
    // Of the 3 x 3 tile just columns 2 and 3 of row 3 lie on the canvas, two pixels in all. The
    // neighbours at (1, 3) and (3, 2) must stay black.
    canvas.Blit(tile, 2, 3);
    EXPECT_EQ(V({255, 0, 0}), PixelOf(canvas, 3, 3));
    EXPECT_EQ(V({255, 0, 0}), PixelOf(canvas, 2, 3));
    EXPECT_EQ(V({0, 0, 0}), PixelOf(canvas, 1, 3));
    EXPECT_EQ(V({0, 0, 0}), PixelOf(canvas, 3, 2));
    canvas.Blit(tile, 4, 0); // entirely outside: nothing
}

TEST_F(ImageTest, OpacityOfAnotherSizeIsScaledAndBecomesTheAlpha)
{
    Image target;
    target.Create(&log, &memory, 4, 4, 24, false);
    target.Fill(Color(0, 1, 0, 1));
    Image opacity;
    opacity.Create(&log, &memory, 2, 2, 24, false);
    opacity.Fill(Color(0, 0, 0.8f, 1)); // the third byte (blue) is the opacity
    // The image called on supplies the opacity and the argument is the one changed: it grows from
    // 24 to 32 bits and keeps its size and colour. 0.8 * 255 = 204 becomes the alpha.
    opacity.SetAlphaFromImage(target);
    ASSERT_EQ(32u, target.bitsPerPixel);
    ASSERT_EQ(4u, target.width);
    EXPECT_EQ(V({0, 255, 0, 204}), PixelOf(target, 3, 3));
    EXPECT_EQ(2u, opacity.width) << "the opacity picture itself is not changed";
}

TEST_F(ImageTest, FlipAndSwapRearrangeBytes)
{
    Image image;
    Make(image, 1, 3, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // With three rows the outer two change places and the middle one stays. The swap below then
    // works on the row already moved, turning 7, 8, 9 into 9, 8, 7.
    image.FlipVertical();
    EXPECT_EQ(V({7, 8, 9}), PixelOf(image, 0, 0));
    EXPECT_EQ(V({4, 5, 6}), PixelOf(image, 0, 1));
    image.SwapRedBlue();
    EXPECT_EQ(V({9, 8, 7}), PixelOf(image, 0, 0));
}

} // namespace

namespace {

// With every slot of the memory manager in use the pixels cannot be had: the
// image reports the fatal error once, holds nothing, and its destructor does
// not raise a second one (which would end the program before the first is
// reported).
TEST_F(ImageTest, AnImageWhosePixelsCannotBeHadHoldsNothingAndGoesQuietly)
{
    std::vector<void*> blocks;
    // Slots counted in poolCount are left out of the number to fill. The small blocks take up the
    // rest, so the image's request for 4 * 4 * 4 = 64 bytes finds no slot.
    while (blocks.size() < size_t(VantorEngine::MemoryManager::SlotCount - memory.poolCount))
        blocks.push_back(memory.Allocate(16, false));
    {
        // The inner scope destroys the image before the fatal messages are counted, so one raised
        // by its destructor would be included.
        Image image;
        EXPECT_THROW(image.Create(&log, &memory, 4, 4, 32, false), VantorEngine::FatalError);
        EXPECT_TRUE(image.empty);
        EXPECT_EQ(image.pixels, nullptr);
    }
    const auto fatal = Messages(VantorEngine::LogMessageType::Fatal);
    ASSERT_EQ(fatal.size(), 1u);
    EXPECT_NE(fatal[0].find("Failed to allocate memory, 64 bytes not available"), std::string::npos);
    for (void* block : blocks)
        memory.Free(block);
}

} // namespace
