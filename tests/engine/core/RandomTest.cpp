/*
 * Pins down the shared random generator and the draws made from it. Each step replaces RandomSeed
 * by seed * Multiplier + Increment modulo 2^32 and outputs 15 of its upper bits, from 0 to 32767.
 * SeedFor runs that step backwards, so a test can choose the output r and compare a draw with a
 * value worked out by hand. As a draw moves the seed on, the tests set it again before each value
 * they want to control.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

using VantorEngine::RandomAround;
using VantorEngine::RandomFloat;
using VantorEngine::RandomInt;
using VantorEngine::RandomNext;
using VantorEngine::RandomRange;
using VantorEngine::RandomSeed;
using VantorEngine::RandomSigned;

namespace {

const std::uint32_t Multiplier = 1103515245u;
const std::uint32_t Increment = 12345u;

// Each test sets the shared seed itself and gives back the one it found.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { saved = RandomSeed; }
    void TearDown() override { RandomSeed = saved; }

    // A seed whose next step outputs r (its low 16 bits chosen as low).
    static std::uint32_t SeedFor(int r, std::uint32_t low = 0)
    {
        // The multiplier is odd, so it has an inverse modulo 2^32.
        std::uint32_t inverse = Multiplier;
        // Each round doubles the number of correct low bits. An odd number is its own inverse
        // modulo 8, so the start has 3 right bits, and the rounds give 6, 12, 24, 48 and so on,
        // past the 32 needed. The unsigned arithmetic must wrap for this to work.
        for (int i = 0; i < 5; ++i)
            inverse *= 2u - Multiplier * inverse;
        const std::uint32_t next = (static_cast<std::uint32_t>(r) << 16) | low;
        return (next - Increment) * inverse;
    }

private:
    std::uint32_t saved = 0;
};

TEST_F(RandomTest, SequenceFromZero)
{
    RandomSeed = 0;
    EXPECT_EQ(RandomNext(), 0);
    EXPECT_EQ(RandomSeed, 12345u);
    // The new seed shifted right by 16 is 54236; dropping its top bit leaves 54236 - 32768 =
    // 21468.
    EXPECT_EQ(RandomNext(), 21468);
    EXPECT_EQ(RandomSeed, 3554416254u);
}

TEST_F(RandomTest, SeedForGivesTheRequestedOutput)
{
    for (int r : {0, 1, 12345, 32767}) {
        RandomSeed = SeedFor(r);
        EXPECT_EQ(RandomNext(), r);
    }
}

TEST_F(RandomTest, EveryOperationTakesExactlyOneStep)
{
    // Ranges with a single value or inverted bounds are included because they too must use up a
    // step. Otherwise the numbers that follow would depend on the bounds passed earlier.
    const std::function<void()> draws[] = {
        [] { RandomFloat(); },         [] { RandomSigned(); },
        [] { RandomRange(2, 2); },     [] { RandomRange(5, 1); },
        [] { RandomInt(0, 99); },      [] { RandomInt(5, 5); },
        [] { RandomInt(5, 3); },       [] { RandomInt(INT_MIN, INT_MAX); },
        [] { RandomAround(1, 0.5f); },
    };
    int index = 0;
    for (const auto& draw : draws) {
        RandomSeed = 777;
        draw();
        EXPECT_EQ(RandomSeed, 777u * Multiplier + Increment) << "draw " << index++;
    }
}

TEST_F(RandomTest, FloatDrawsAtTheEndsOfTheOutputRange)
{
    struct Case {
        int r;
        float unit, signedValue, range, reversedRange, around;
    };
    // range is RandomRange(2, 6); reversedRange RandomRange(6, 2); around
    // RandomAround(10, 4).
    const Case cases[] = {
        {0, 0.0f, -1.0f, 2.0f, 6.0f, 6.0f},
        {16384, 0.5f, 0.0f, 4.0f, 4.0f, 10.0f},
        {32767, 32767.0f / 32768, 1.0f - 2.0f / 32768, 6.0f - 4.0f / 32768, 2.0f + 4.0f / 32768, 14.0f - 8.0f / 32768},
    };
    for (const Case& c : cases) {
        RandomSeed = SeedFor(c.r);
        EXPECT_FLOAT_EQ(RandomFloat(), c.unit) << c.r;
        RandomSeed = SeedFor(c.r);
        EXPECT_FLOAT_EQ(RandomSigned(), c.signedValue) << c.r;
        RandomSeed = SeedFor(c.r);
        EXPECT_FLOAT_EQ(RandomRange(2, 6), c.range) << c.r;
        RandomSeed = SeedFor(c.r);
        EXPECT_FLOAT_EQ(RandomRange(6, 2), c.reversedRange) << c.r;
        RandomSeed = SeedFor(c.r);
        EXPECT_FLOAT_EQ(RandomAround(10, 4), c.around) << c.r;
    }
    // EXPECT_FLOAT_EQ allows a few units of rounding, so the open upper end and the exact lower
    // end are checked separately.
    RandomSeed = SeedFor(32767);
    EXPECT_LT(RandomFloat(), 1.0f);
    RandomSeed = SeedFor(32767);
    EXPECT_LT(RandomSigned(), 1.0f);
    RandomSeed = SeedFor(0);
    EXPECT_EQ(RandomSigned(), -1.0f);
    RandomSeed = SeedFor(20000);
    EXPECT_EQ(RandomRange(2, 2), 2.0f);
}

TEST_F(RandomTest, IntDrawsStayInTheirRange)
{
    struct Case {
        const char* name;
        int min, max, r, expected;
    };
    // The result is min + r % (max - min + 1): 12345 % 100 = 45, and -10 + 23 % 10 = -7. For
    // INT_MIN to INT_MAX the count of values is 2^32, which does not fit in 32 bits, yet r must
    // still be added to min.
    const Case cases[] = {
        {"single value", 5, 5, 32767, 5},
        {"percent", 0, 99, 12345, 45},
        {"percent top", 0, 99, 32767, 67},
        {"negative range", -10, -1, 23, -7},
        {"wide range is capped by 15 bits", 0, 65535, 32767, 32767},
        {"full 32-bit range", INT_MIN, INT_MAX, 7, INT_MIN + 7},
        // Empty or inverted ranges used to take a modulo by zero (max one
        // below min) or give values outside the bounds: they give min.
        {"empty range", 5, 4, 32767, 5},
        {"inverted range", 5, 3, 1000, 5},
        {"inverted negative", -1, -100, 31, -1},
    };
    for (const Case& c : cases) {
        RandomSeed = SeedFor(c.r);
        EXPECT_EQ(RandomInt(c.min, c.max), c.expected) << c.name;
    }
}

TEST_F(RandomTest, IntDrawsCoverSmallRanges)
{
    // The fixed seed makes the run repeatable. The ASSERTs stop the test before v + 3 could index
    // outside the seven flags.
    RandomSeed = 1;
    bool seen[7] = {};
    for (int i = 0; i < 1000; ++i) {
        const int v = RandomInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen[v + 3] = true;
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
}

} // namespace
