/*
 * Writes short movies with AviWriter into a temporary folder, reads them back with ReadAvi and
 * compares headers, frame counts and pixels. QuarterFrame supplies the frames and also rebuilds
 * the expected pictures, which LargestDifference compares within the limits of each codec. The
 * movies are opened, filled and closed before they are read back. Other tests cover odd sizes, a
 * movie without frames, a write that fails midway and input that must be refused.
 */
#include "engine/render/AviWriter.h"

#include "tests/support/AviReadBack.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using VantorEngine::AviCodec;
using VantorEngine::AviWriter;

// A frame of four coloured quarters (blue, green, red and one unused byte,
// bottom row first), shifted by `shade` so that frames differ.
std::vector<uint8_t> QuarterFrame(uint32_t width, uint32_t height, uint8_t shade)
{
    // Four bytes per pixel with no padding between rows; size_t keeps the product from being
    // computed in 32 bits.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            // Rows run from the bottom up, so the upper half of y is the top of the picture.
            const bool right = x >= width / 2, top = y >= height / 2;
            p[0] = right ? 220 : 20;                           // blue
            p[1] = top ? 200 : 40;                             // green
            // Red is high in the top right and bottom left quarters and low in the other two. Only
            // red follows the shade, and the cast wraps it: with shade 12 the values become 218
            // and 254. Expected frames are built the same way, so the wrap cancels out.
            p[2] = uint8_t((right == top ? 230 : 10) - shade); // red
            p[3] = 0;
        }
    return pixels;
}

// The largest difference of one colour channel over the pixels that lie at
// least `margin` pixels from the quarters' edges (JPEG blurs colour edges).
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t width, uint32_t height,
                      uint32_t margin)
{
    // 256 is more than two bytes can differ by, so a wrong size exceeds any tolerance a byte
    // comparison could need.
    if (a.size() != b.size() || a.size() != size_t(width) * height * 4)
        return 256;
    int largest = 0;
    // Takes the distance to the nearest of both outer edges and the middle line. For size 64 and
    // margin 6 it keeps 6 to 25 and 38 to 57. The branch on the middle line keeps the unsigned
    // subtraction from going below zero, and a margin of 0 keeps every pixel.
    auto far = [margin](uint32_t v, uint32_t size) {
        const uint32_t d = std::min({v, size - 1 - v, v >= size / 2 ? v - size / 2 : size / 2 - 1 - v});
        return d >= margin;
    };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            if (!far(x, width) || !far(y, height))
                continue;
            const size_t i = (size_t(y) * width + x) * 4;
            // The fourth byte of a pixel is unused and is not compared.
            for (size_t c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(a[i + c] - b[i + c]));
        }
    return largest;
}

// What a codec is expected to leave in the file, and how far its decoded pixels may stray from the
// originals.
struct CodecCase {
    AviCodec codec;
    const char* compression; // as the bitmap header names it
    int tolerance;           // JPEG is lossy
    uint32_t margin;         // and blurs the colour edges
};

class AviWriterCodecTest : public ::testing::TestWithParam<CodecCase> {
protected:
    TestSupport::TempFolder folder;
};

TEST_P(AviWriterCodecTest, FramesReadBackWithSizeRateAndPixels)
{
    // Writes five frames with shades 0, 3, 6, 9 and 12, so the first and last can be told apart
    // when read back.
    const CodecCase c = GetParam();
    const uint32_t width = 64, height = 48;
    AviWriter writer;
    ASSERT_TRUE(writer.Open(folder.File("movie.avi"), width, height, 33, c.codec));
    for (uint8_t i = 0; i < 5; ++i) {
        const auto frame = QuarterFrame(width, height, uint8_t(i * 3));
        ASSERT_TRUE(writer.WriteFrame(frame.data(), frame.size()));
    }
    EXPECT_EQ(5u, writer.FrameCount());
    ASSERT_TRUE(writer.Close());
    EXPECT_FALSE(writer.IsOpen());

    const TestSupport::AviMovie movie = TestSupport::ReadAvi(folder.File("movie.avi"));
    ASSERT_TRUE(movie.valid) << movie.error;
    EXPECT_EQ(5u, movie.totalFrames);
    EXPECT_EQ(5u, movie.streamLength);
    // Asserted rather than expected, because frames 0 and 4 are decoded below.
    ASSERT_EQ(5u, movie.frames.size());
    EXPECT_EQ(width, movie.width);
    EXPECT_EQ(height, movie.height);
    // The frame rate is stored as the fraction rate / scale = 33 / 1, and again as whole
    // microseconds per frame: 1000000 / 33 = 30303.
    EXPECT_EQ(33u, movie.rate);
    EXPECT_EQ(1u, movie.scale);
    EXPECT_EQ(1000000u / 33u, movie.microSecondsPerFrame);
    // The length is passed because the name may contain zero bytes, where a plain C string would
    // end.
    EXPECT_EQ(std::string(c.compression, 4), movie.compression);

    EXPECT_LE(LargestDifference(QuarterFrame(width, height, 0), movie.Decode(0), width, height, c.margin), c.tolerance);
    // The last frame was written with shade 4 * 3 = 12, so a reader or index that is off by one
    // frame is seen here when pixels must match exactly.
    EXPECT_LE(LargestDifference(QuarterFrame(width, height, 12), movie.Decode(4), width, height, c.margin),
              c.tolerance);
}

// Uncompressed frames must come back exactly, in every pixel. Motion JPEG may differ by 8 per
// channel and is judged only 6 or more pixels away from an edge.
INSTANTIATE_TEST_SUITE_P(Codecs, AviWriterCodecTest,
                         ::testing::Values(CodecCase{AviCodec::Uncompressed, "\0\0\0\0", 0, 0},
                                           CodecCase{AviCodec::MotionJpeg, "MJPG", 8, 6}));

TEST(AviWriterTest, OddSizedFramesArePaddedAndStillIndexed)
{
    // 3 x 3 pixels: the JPEG of such a frame is rarely of even length, and an
    // uncompressed one is 36 bytes; either way every index entry must point at
    // its chunk after the padding of the one before.
    TestSupport::TempFolder folder;
    // Both passes write to the same path, so the second Open must also replace the movie left by
    // the first.
    for (AviCodec codec : {AviCodec::Uncompressed, AviCodec::MotionJpeg}) {
        AviWriter writer;
        ASSERT_TRUE(writer.Open(folder.File("odd.avi"), 3, 3, 33, codec));
        for (uint8_t i = 0; i < 4; ++i) {
            const auto frame = QuarterFrame(3, 3, uint8_t(i * 40));
            ASSERT_TRUE(writer.WriteFrame(frame.data(), frame.size()));
        }
        ASSERT_TRUE(writer.Close());
        const TestSupport::AviMovie movie = TestSupport::ReadAvi(folder.File("odd.avi"));
        ASSERT_TRUE(movie.valid) << movie.error;
        EXPECT_EQ(4u, movie.frames.size());
        // Decoded frames have 3 * 3 * 4 = 36 bytes for either codec. Decoding the last frame
        // depends on the positions of all the chunks before it.
        EXPECT_EQ(36u, movie.Decode(3).size());
    }
}

TEST(AviWriterTest, MovieWithoutFramesIsStillAValidFile)
{
    TestSupport::TempFolder folder;
    AviWriter writer;
    ASSERT_TRUE(writer.Open(folder.File("empty.avi"), 16, 16, 33, AviCodec::Uncompressed));
    // Closing straight after opening must still leave a complete file whose frame total is zero.
    ASSERT_TRUE(writer.Close());
    const TestSupport::AviMovie movie = TestSupport::ReadAvi(folder.File("empty.avi"));
    ASSERT_TRUE(movie.valid) << movie.error;
    EXPECT_EQ(0u, movie.totalFrames);
    EXPECT_TRUE(movie.frames.empty());
}

TEST(AviWriterTest, FailedWriteKeepsTheFramesWrittenBefore)
{
    TestSupport::TempFolder folder;
    AviWriter writer;
    ASSERT_TRUE(writer.Open(folder.File("full.avi"), 8, 8, 33, AviCodec::Uncompressed));
    const auto frame = QuarterFrame(8, 8, 0);
    ASSERT_TRUE(writer.WriteFrame(frame.data(), frame.size()));
    ASSERT_TRUE(writer.WriteFrame(frame.data(), frame.size()));
    {
        // The inner block limits the forced failure to a single write, so that Close can finish
        // the file normally.
        TestSupport::ScopedSeam failing([] { AviWriter::SetFrameWritesFailForTests(true); },
                                        [] { AviWriter::SetFrameWritesFailForTests(false); });
        EXPECT_FALSE(writer.WriteFrame(frame.data(), frame.size()));
    }
    // The failed frame is not counted, and the header must agree with the two frames that are
    // really there.
    EXPECT_EQ(2u, writer.FrameCount());
    ASSERT_TRUE(writer.Close());
    const TestSupport::AviMovie movie = TestSupport::ReadAvi(folder.File("full.avi"));
    ASSERT_TRUE(movie.valid) << movie.error;
    EXPECT_EQ(2u, movie.totalFrames);
    // The whole buffer is compared, unused byte included, which works because this movie is
    // uncompressed.
    EXPECT_EQ(frame, movie.Decode(1));
}

TEST(AviWriterTest, RefusesBadFramesAndPlaces)
{
    TestSupport::TempFolder folder;
    AviWriter writer;
    // Open does not create missing folders, and it refuses a width of zero. After either failure
    // the writer stays closed but can be opened again, as happens below.
    EXPECT_FALSE(writer.Open(folder.File("missing/movie.avi"), 8, 8, 33, AviCodec::Uncompressed));
    EXPECT_FALSE(writer.Open(folder.File("empty.avi"), 0, 8, 33, AviCodec::Uncompressed));
    EXPECT_FALSE(writer.IsOpen());
    const auto frame = QuarterFrame(8, 8, 0);
    EXPECT_FALSE(writer.WriteFrame(frame.data(), frame.size())) << "not open";
    ASSERT_TRUE(writer.Open(folder.File("movie.avi"), 8, 4, 33, AviCodec::MotionJpeg));
    // The frame holds 8 * 8 * 4 = 256 bytes while the movie takes 8 * 4 * 4 = 128. A frame of the
    // wrong size is refused before it reaches the encoder's count.
    EXPECT_FALSE(writer.WriteFrame(frame.data(), frame.size())) << "frame of another size";
    EXPECT_EQ(0u, writer.FrameCount());
}

} // namespace
