/*
 * Checks the caustic light frames and the fish atlas by measuring their pixels. The light is
 * tested for a seamless edge, a closed loop of frames and a limited range of brightness. The atlas
 * is walked cell by cell, using the opacity picture as the mask for averaging the colour picture,
 * so both must share one layout. Averages and pixel counts then show how many fish differ.
 */
#include "tools/contentkit/pictures/SceneryPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <tuple>

namespace {

using ContentKit::Picture;

// Sums the differences over all bytes of p, so q must hold at least as many.
long Distance(const Picture& p, const Picture& q)
{
    long sum = 0;
    for (size_t i = 0; i < p.pixels.size(); ++i)
        sum += std::abs(p.pixels[i] - q.pixels[i]);
    return sum;
}

TEST(SceneryPicturesTest, CausticLightTilesLoopsAndOnlyBrightens)
{
    const std::vector<Picture> frames = ContentKit::CausticLightFrames(64, 32, 5);
    ASSERT_EQ(frames.size(), 32u);
    int lowest = 255, highest = 0;
    long edgeStep = 0, innerStep = 0;
    for (uint32_t y = 0; y < 64; ++y) {
        // Across the seam the picture changes no more than between neighbours.
        edgeStep += std::abs(frames[0].Get(63, y).r - frames[0].Get(0, y).r);
        // The steps are summed over all 64 rows, so one bright line crossing either pair of
        // columns does not decide the result.
        innerStep += std::abs(frames[0].Get(31, y).r - frames[0].Get(32, y).r);
        for (uint32_t x = 0; x < 64; ++x) {
            lowest = std::min<int>(lowest, frames[0].Get(x, y).r);
            highest = std::max<int>(highest, frames[0].Get(x, y).r);
        }
    }
    EXPECT_LT(edgeStep, 3 * innerStep + 64);
    EXPECT_LT(Distance(frames[31], frames[0]), 2 * Distance(frames[0], frames[1]));
    // A modulating layer: the water shade between the lines, full light on them.
    EXPECT_GE(lowest, 135);
    EXPECT_GT(highest, 240);
}

TEST(SceneryPicturesTest, FishAtlasHoldsTwentyNineDifferentFish)
{
    // Eight columns and four rows of 32-pixel cells make a picture of 256 by 128.
    const ContentKit::FishAtlas atlas = ContentKit::MakeFishAtlas(32, 8, 4, 29);
    ASSERT_EQ(atlas.colour.width, 256u);
    ASSERT_EQ(atlas.opacity.height, 128u);
    std::set<std::tuple<int, int, int>> colours;
    std::set<long> shapes;
    for (uint32_t cell = 0; cell < 32; ++cell) {
        // Cells run left to right, starting in the row with the highest y: cell 0 begins at (0,
        // 96) and cell 28 at (128, 0).
        const uint32_t x0 = (cell % 8) * 32, y0 = (3 - cell / 8) * 32;
        long covered = 0, r = 0, g = 0, b = 0;
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                if (atlas.opacity.Get(x0 + x, y0 + y).r > 128) {
                    ++covered;
                    const ContentKit::Rgba c = atlas.colour.Get(x0 + x, y0 + y);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
        // Cells 29 to 31 hold no fish and must stay clear. Leaving here also keeps their zero
        // count out of the divisions below.
        if (cell >= 29) {
            EXPECT_EQ(covered, 0) << cell;
            continue;
        }
        // A fish fills a good part of its cell but not all of it.
        EXPECT_GT(covered, 32 * 32 / 6) << cell;
        EXPECT_LT(covered, 32 * 32 * 3 / 4) << cell;
        // Averages are grouped in steps of eight levels, so nearly equal colours usually count as
        // one.
        colours.insert({int(r / covered / 8), int(g / covered / 8), int(b / covered / 8)});
        shapes.insert(covered);
    }
    // Some fish may share a group or a pixel count, so fewer than 29 of each are enough.
    EXPECT_GE(colours.size(), 20u);
    EXPECT_GE(shapes.size(), 10u);
}

} // namespace
