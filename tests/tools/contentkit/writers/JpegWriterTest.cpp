/*
 * Saves pictures as JPEG files, loads them through the engine's image reader and limits the
 * largest error in any channel. It also checks that pictures of an unsupported form are refused by
 * an exception.
 */
#include "tools/contentkit/writers/JpegWriter.h"

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/pictures/Gradient.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using ContentKit::Picture;

class JpegWriterTest : public ::testing::Test {
protected:
    // Loads the picture back through the engine and returns the largest
    // difference of any channel.
    int RoundTripError(const Picture& picture, uint32_t expectedBits)
    {
        EXPECT_TRUE(ContentKit::SaveJpeg(temp.File("p.jpg"), picture, 95));
        VantorEngine::Image image;
        EXPECT_TRUE(image.Load(&files, &log, &memory, "p.jpg"));
        EXPECT_EQ(expectedBits, image.bitsPerPixel);
        EXPECT_EQ(picture.width, image.width);
        EXPECT_EQ(picture.height, image.height);
        // The loop runs over the channels of the loaded image, not of the source. A picture with
        // four channels comes back with three, so its alpha is never compared.
        int worst = 0;
        for (uint32_t y = 0; y < picture.height; ++y)
            for (uint32_t x = 0; x < picture.width; ++x)
                for (uint32_t c = 0; c < image.BytesPerPixel(); ++c)
                    worst = std::max(worst, std::abs(int(image.Pixel(x, y)[c]) - int(picture.At(x, y)[c])));
        return worst;
    }

    // Members are built in this order, and it matters: memory needs log, and files needs both as
    // well as the path of temp.
    TestSupport::TempFolder temp;
    VantorEngine::Log log{"", "kit", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, temp.Path(), ""};
};

TEST_F(JpegWriterTest, GreyAndColourPicturesRoundTripWithinTheCodingError)
{
    // Coding is lossy even at quality 95, so a few levels of error are allowed, and twice as many
    // for the gradient whose channels run in different directions.
    EXPECT_LE(RoundTripError(ContentKit::VerticalGradient(24, 40, 1, {0, 0, 0, 255}, {255, 255, 255, 255}), 8), 6);
    EXPECT_LE(RoundTripError(ContentKit::HorizontalGradient(40, 24, 3, {200, 40, 10, 255}, {10, 90, 220, 255}), 24),
              12);
    // Alpha is dropped; the colour stays.
    EXPECT_LE(RoundTripError(ContentKit::VerticalGradient(16, 16, 4, {50, 150, 250, 0}, {50, 150, 250, 255}), 24), 6);
}

TEST_F(JpegWriterTest, RefusesPicturesItCannotStore)
{
    // A picture without pixels and one with two channels, neither grey nor colour.
    EXPECT_THROW(ContentKit::WriteJpeg(Picture(0, 0, 3)), std::invalid_argument);
    EXPECT_THROW(ContentKit::WriteJpeg(Picture(4, 4, 2)), std::invalid_argument);
}

} // namespace
