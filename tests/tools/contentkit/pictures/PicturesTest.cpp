/*
 * Draws small pictures with the kit's generators and samples their pixels. Checkerboards and
 * gradients have predictable colours, compared mostly through Same. Noise and caustics are judged
 * by properties instead: equal arguments repeat the picture, edges meet when tiled, and a series
 * of frames closes into a loop. Those limits are relative to steps measured in the same pictures,
 * with some slack.
 */
#include "tools/contentkit/pictures/Caustics.h"
#include "tools/contentkit/pictures/Checkerboard.h"
#include "tools/contentkit/pictures/Gradient.h"
#include "tools/contentkit/pictures/Noise.h"

#include <gtest/gtest.h>

namespace {

using ContentKit::Picture;
using ContentKit::Rgba;

// Exact colours; a failure names the colour that was found.
::testing::AssertionResult Same(Rgba expected, Rgba actual)
{
    if (expected.r == actual.r && expected.g == actual.g && expected.b == actual.b && expected.a == actual.a)
        return ::testing::AssertionSuccess();
    // The channels are cast to int because a stream prints a byte-sized value as a character.
    return ::testing::AssertionFailure() << "found (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ", " << int(actual.a) << "), expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                                         << ")";
}

TEST(PicturesTest, CheckerboardStartsWithTheFirstColourAtTheBottomLeft)
{
    const Rgba yellow{255, 255, 0, 255}, black{0, 0, 0, 255};
    // Squares are 4 pixels wide, and the colour follows whether x / 4 + y / 4 is even: (7, 7)
    // gives 1 + 1 = 2, yellow, and (15, 11) gives 3 + 2 = 5, black.
    Picture board = ContentKit::Checkerboard(16, 16, 3, 4, yellow, black);
    EXPECT_TRUE(Same(yellow, board.Get(0, 0)));
    EXPECT_TRUE(Same(black, board.Get(4, 0)));
    EXPECT_TRUE(Same(yellow, board.Get(7, 7)));
    EXPECT_TRUE(Same(black, board.Get(15, 11)));
}

TEST(PicturesTest, GradientsRunBetweenTheirEnds)
{
    // Five rows make four steps, so row 2 is exactly halfway. Alpha is 127.5 there and must round
    // up to 128.
    Picture v = ContentKit::VerticalGradient(2, 5, 4, {0, 100, 200, 0}, {200, 100, 0, 255});
    EXPECT_TRUE(Same(Rgba{0, 100, 200, 0}, v.Get(1, 0)));
    EXPECT_TRUE(Same(Rgba{200, 100, 0, 255}, v.Get(0, 4)));
    EXPECT_TRUE(Same(Rgba{100, 100, 100, 128}, v.Get(0, 2)));
    Picture h = ContentKit::HorizontalGradient(3, 1, 1, {0, 0, 0, 255}, {255, 255, 255, 255});
    EXPECT_EQ(128, h.Get(1, 0).r);
}

TEST(PicturesTest, NoiseIsRepeatableVariedAndTilesAcrossItsEdges)
{
    Picture a = ContentKit::ValueNoise(32, 32, 1, 8, 3, 5, {0, 0, 0, 255}, {255, 255, 255, 255});
    Picture b = ContentKit::ValueNoise(32, 32, 1, 8, 3, 5, {0, 0, 0, 255}, {255, 255, 255, 255});
    // Only one number differs from the calls above, and it alone must change the picture.
    Picture c = ContentKit::ValueNoise(32, 32, 1, 8, 3, 6, {0, 0, 0, 255}, {255, 255, 255, 255});
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_NE(a.pixels, c.pixels);
    // Across the right edge the picture continues as at its left edge: the
    // step there is no larger than steps inside.
    int edge = 0, inside = 0;
    for (uint32_t y = 0; y < 32; ++y) {
        // Columns 31 and 0 become neighbours when the picture is repeated.
        edge = std::max(edge, std::abs(a.Get(31, y).r - a.Get(0, y).r));
        inside = std::max(inside, std::abs(a.Get(16, y).r - a.Get(15, y).r));
    }
    // The slack of 24 is needed because the inner step is taken at a single pair of columns, where
    // the noise may happen to be nearly flat.
    EXPECT_LE(edge, inside + 24);
}

TEST(PicturesTest, CausticFramesLoopAndHaveBrightRidges)
{
    std::vector<Picture> frames = ContentKit::CausticFrames(32, 8, 3);
    ASSERT_EQ(8u, frames.size());
    // Frames 0 and 4 lie half a loop apart.
    EXPECT_NE(frames[0].pixels, frames[4].pixels);
    // The frame after the last would be the first again: frame 0 and frame 7
    // differ no more than two neighbouring frames do.
    auto distance = [](const Picture& p, const Picture& q) {
        long sum = 0;
        for (size_t i = 0; i < p.pixels.size(); ++i)
            sum += std::abs(p.pixels[i] - q.pixels[i]);
        return sum;
    };
    // The comparison is strict, so a series of identical frames fails too: 0 is not less than 0.
    EXPECT_LT(distance(frames[7], frames[0]), 2 * distance(frames[0], frames[1]));
    int brightest = 0, darkest = 255;
    for (uint8_t v : frames[0].pixels) {
        brightest = std::max<int>(brightest, v);
        darkest = std::min<int>(darkest, v);
    }
    EXPECT_GT(brightest, 200);
    EXPECT_LT(darkest, 60);
}

} // namespace
