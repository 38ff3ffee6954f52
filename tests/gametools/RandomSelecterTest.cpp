/*
 * Checks how weighted random selection picks values and how far a pick moves the global generator
 * seed. Tests fill a selecter with pairs of value and weight, call Select and compare what it
 * returns. The seed is shared by the whole program, so the fixture fixes it at 12345 before a test
 * and puts the old one back afterwards. Some tests also compare the seed before and after a call,
 * which shows whether and how often a number was drawn.
 */
#include "gametools/RandomSelecter.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

using GameTools::RandomSelecter;
using VantorEngine::RandomNext;
using VantorEngine::RandomSeed;

// Each test starts from its own seed and gives back the one it found.
class RandomSelecterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = RandomSeed;
        RandomSeed = 12345u;
    }
    void TearDown() override { RandomSeed = saved; }

    // How many generator steps lie between two seeds (at most limit).
    static int StepsBetween(uint32_t from, uint32_t to, int limit = 5000)
    {
        for (int steps = 0; steps <= limit; ++steps) {
            if (from == to)
                return steps;
            // Repeats the generator's own step, with unsigned arithmetic wrapping at 32 bits, so
            // these constants must match the generator's or the counts go wrong. Comparing before
            // stepping makes equal seeds give 0 and a single draw give 1.
            from = from * 1103515245u + 12345u;
        }
        return -1;
    }

private:
    uint32_t saved = 0;
};

TEST_F(RandomSelecterTest, AnEmptySelecterGivesZeroAndDrawsNothing)
{
    RandomSelecter selecter;
    EXPECT_EQ(selecter.Select(), 0);
    EXPECT_EQ(RandomSeed, 12345u);
}

TEST_F(RandomSelecterTest, TwoEqualEntriesAlternate)
{
    RandomSelecter selecter;
    selecter.Add(1, 5);
    selecter.Add(2, 5);
    int32_t previous = selecter.Select();
    ASSERT_TRUE(previous == 1 || previous == 2);
    for (int i = 0; i < 50; ++i) {
        const int32_t next = selecter.Select();
        // Free draws between equal weights would soon repeat a value, so strict alternation shows
        // that the previous choice is avoided.
        EXPECT_EQ(next, previous == 1 ? 2 : 1);
        previous = next;
    }
}

TEST_F(RandomSelecterTest, EntriesWithoutWeightAreNeverChosen)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> entries;
        std::set<int32_t> allowed;
    };
    const Case cases[] = {
        {"two zero weights before the only weighted entry", {{1, 0}, {2, 0}, {3, 7}}, {3}},
        {"zero weights between weighted entries", {{1, 3}, {2, 0}, {3, 4}, {4, 0}}, {1, 3}},
        {"negative weights count as zero", {{1, -6}, {2, 5}, {3, -2000000000}, {4, 5}}, {2, 4}},
    };
    for (const Case& c : cases) {
        RandomSelecter selecter;
        for (const auto& entry : c.entries)
            selecter.Add(entry.first, entry.second);
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(c.allowed.count(selecter.Select()), 1u) << c.name;
    }
}

TEST_F(RandomSelecterTest, ASetWithoutAnyWeightOffersNoChoice)
{
    // Negative weights once wrapped the total to -1, and the draw then took a
    // remainder by zero.
    const std::vector<std::vector<int32_t>> weightSets = {{0, 0}, {0, -5}, {-1}, {-7, -9}};
    for (const auto& weights : weightSets) {
        RandomSelecter selecter;
        int32_t value = 10;
        for (int32_t weight : weights)
            selecter.Add(value++, weight);
        const uint32_t before = RandomSeed;
        EXPECT_EQ(selecter.Select(), 0);
        EXPECT_EQ(RandomSeed, before) << "no draw is made";
    }
}

TEST_F(RandomSelecterTest, HugeWeightsDoNotWrapTheTotal)
{
    RandomSelecter selecter;
    selecter.Add(1, 2147483647);
    selecter.Add(2, 2147483647);
    // The three weights add up to 4294967296, which is 2 to the power 32, so a 32-bit total would
    // wrap to 0.
    selecter.Add(3, 2);
    for (int i = 0; i < 20; ++i) {
        const int32_t value = selecter.Select();
        EXPECT_TRUE(value == 1 || value == 2) << value;
    }
}

TEST_F(RandomSelecterTest, ASingleEntryIsRepeatedOnlyAfterAThousandDraws)
{
    RandomSelecter selecter;
    selecter.Add(42, 3);

    uint32_t before = RandomSeed;
    EXPECT_EQ(selecter.Select(), 42);
    EXPECT_EQ(StepsBetween(before, RandomSeed), 1) << "the first choice is no repeat";

    before = RandomSeed;
    EXPECT_EQ(selecter.Select(), 42);
    // With no other entry to move to, Select uses up 1000 draws before it gives the same value
    // again.
    EXPECT_EQ(StepsBetween(before, RandomSeed), 1000);
}

TEST_F(RandomSelecterTest, TheFirstWeightedEntryWinsADrawOfZero)
{
    // Find a seed whose next output is a multiple of total + 1 = 10, so r = 0.
    uint32_t seed = 1;
    for (;; ++seed) {
        RandomSeed = seed;
        if (RandomNext() % 10 == 0)
            break;
    }
    RandomSelecter selecter;
    // This entry comes first but has no weight, so it would win a draw of 0 if a running sum of 0
    // were enough. The total is 0 + 4 + 5 = 9.
    selecter.Add(7, 0);
    selecter.Add(8, 4);
    selecter.Add(9, 5);
    // The search moved the seed on by one step, so it is set back to make Select draw the number
    // just tested.
    RandomSeed = seed;
    EXPECT_EQ(selecter.Select(), 8);
}

} // namespace
