/*
 * Checks the small scalar helpers at their edges: crossed bounds, zero, ties and the size limit.
 */
#include "engine/core/ScalarHelpers.h"

#include <gtest/gtest.h>

using namespace VantorEngine;

namespace {

TEST(ScalarHelpersTest, ClampLetsTheLowerBoundWin)
{
    struct Case {
        float lower, upper, x, expected;
    };
    // With crossed bounds the upper one is applied first: 7 is cut to 0, then raised to the lower
    // bound 1.
    const Case cases[] = {
        {-0.9999f, 0.9999f, 1.5f, 0.9999f}, {-0.9999f, 0.9999f, -3.0f, -0.9999f},
        {0.0f, 2.0f, 1.25f, 1.25f},         {0.0f, 2.0f, 2.0f, 2.0f},
        {1.0f, 0.0f, 0.5f, 1.0f}, // crossed bounds
        {1.0f, 0.0f, 7.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clamp(c.lower, c.upper, c.x), c.expected) << c.lower << " " << c.upper << " " << c.x;
}

TEST(ScalarHelpersTest, IsPowerOfTwoUpToTextureSizes)
{
    // Zero counts as a power of two here, and 65536 is the largest accepted value; 131072 is
    // refused.
    for (int n : {0, 1, 2, 4, 8, 256, 1024, 32768, 65536})
        EXPECT_TRUE(IsPowerOfTwo(n)) << n;
    for (int n : {3, 6, 100, 255, 257, 65535, 65537, 131072, 1 << 30, -2, -65536})
        EXPECT_FALSE(IsPowerOfTwo(n)) << n;
}

TEST(ScalarHelpersTest, SignAndMaxFloat)
{
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(2.5f), 1.0f);
    EXPECT_EQ(Sign(-0.001f), -1.0f);

    // Comparing addresses shows that MaxFloat returns a reference to one of its arguments, and the
    // second one on a tie.
    const float a = 2, b = 2, c = 3;
    EXPECT_EQ(&MaxFloat(a, b), &b);
    EXPECT_EQ(&MaxFloat(c, a), &c);
    EXPECT_EQ(&MaxFloat(a, c), &c);

    EXPECT_EQ(Abs(-1.5f), 1.5f);
    EXPECT_EQ(Sqrt(6.25f), 2.5f);
}

} // namespace
