/*
 * Checks a two-component vector's rescaling, arithmetic and tolerant inequality against values
 * worked out by hand. Results go through Near, since the vector's own != is itself under test.
 */
#include "engine/core/Vector2.h"

#include "tests/engine/core/MathTestSupport.h"

#include <gtest/gtest.h>

using MathTestSupport::Near;
using VantorEngine::Vector2;

namespace {

TEST(Vector2Test, SetLengthRescalesButLeavesNearlyZeroVectors)
{
    struct Case {
        Vector2 v;
        float length;
        Vector2 expected;
    };
    // (-3, 4) has length 5, so asking for 10 doubles it. The last two rows are too short to give a
    // direction and must come back as they were.
    const Case cases[] = {
        {Vector2(3, 4), 1.0f, Vector2(0.6f, 0.8f)},
        {Vector2(-3, 4), 10.0f, Vector2(-6, 8)},
        {Vector2(0, 0), 1.0f, Vector2(0, 0)},
        {Vector2(0.00005f, 0), 1.0f, Vector2(0.00005f, 0)},
    };
    for (const Case& c : cases) {
        Vector2 v = c.v;
        v.SetLength(c.length);
        EXPECT_TRUE(Near(v, c.expected)) << "length " << c.length;
    }
    EXPECT_TRUE(Near(Vector2(0, -2).Normalized(), Vector2(0, -1)));
}

TEST(Vector2Test, LengthAndArithmetic)
{
    EXPECT_FLOAT_EQ(Vector2(3, -4).Length(), 5.0f);
    Vector2 a(1, 2);
    Vector2& result = (a += Vector2(3, 4));
    // Compares addresses, because += must return the vector itself and not a copy.
    EXPECT_EQ(&result, &a);
    EXPECT_TRUE(Near(a, Vector2(4, 6)));
    EXPECT_TRUE(Near(a - Vector2(1, 1), Vector2(3, 5)));
    EXPECT_TRUE(Near(-a, Vector2(-4, -6)));
    EXPECT_TRUE(Near(a * Vector2(0.5f, 2), Vector2(2, 12)));
    EXPECT_TRUE(Near(a / Vector2(2, 3), Vector2(2, 2)));
}

TEST(Vector2Test, InequalityHasATolerancePerComponent)
{
    // The limit lies between 0.00005 and 0.0002, and one component beyond it is enough.
    EXPECT_FALSE(Vector2(1, 0) != Vector2(1.00005f, -0.00005f));
    EXPECT_TRUE(Vector2(1, 0) != Vector2(1.0002f, 0));
    EXPECT_TRUE(Vector2(1, 0) != Vector2(1, 0.0002f));
}

} // namespace
