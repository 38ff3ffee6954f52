/*
 * Checks a three-component vector's rescaling, cross product, arithmetic and tolerant inequality
 * against hand-worked values. The expected results are compared through Near, with a tolerance
 * chosen to suit the case.
 */
#include "engine/core/Vector3.h"

#include "tests/engine/core/MathTestSupport.h"

#include <gtest/gtest.h>

using MathTestSupport::Near;
using VantorEngine::Cross;
using VantorEngine::Vector3;

namespace {

struct SetLengthCase {
    Vector3 v;
    float length;
    Vector3 expected;
};

TEST(Vector3Test, SetLengthRescalesButLeavesNearlyZeroVectors)
{
    // What decides is the present length divided by the requested one, not the present length
    // alone. The last two rows share a vector: 0.5 / 10000 = 0.00005 leaves it alone, while 0.5 /
    // 1000 = 0.0005 is large enough to rescale it.
    const SetLengthCase cases[] = {
        {Vector3(3, 0, 4), 1.0f, Vector3(0.6f, 0, 0.8f)},
        {Vector3(1, 2, 2), 6.0f, Vector3(2, 4, 4)},
        {Vector3(0, 3, 0), -1.0f, Vector3(0, -1, 0)}, // a negative length flips
        {Vector3(0, 0, 0), 5.0f, Vector3(0, 0, 0)},   // no division by zero
        {Vector3(0.00005f, 0, 0), 1.0f, Vector3(0.00005f, 0, 0)},
        {Vector3(0.5f, 0, 0), 10000.0f, Vector3(0.5f, 0, 0)}, // 0.5 / 10000 is below the limit
        {Vector3(0.5f, 0, 0), 1000.0f, Vector3(1000, 0, 0)},
    };
    for (const SetLengthCase& c : cases) {
        Vector3 v = c.v;
        v.SetLength(c.length);
        // The wider tolerance allows for rounding in the row that reaches 1000, where neighbouring
        // floats are about 0.00006 apart.
        EXPECT_TRUE(Near(v, c.expected, 1e-3f)) << "length " << c.length;
    }
}

TEST(Vector3Test, NormalizedReturnsAScaledCopy)
{
    const Vector3 v(3, 0, 4);
    EXPECT_TRUE(Near(v.Normalized(), Vector3(0.6f, 0, 0.8f)));
    EXPECT_TRUE(Near(v, Vector3(3, 0, 4)));
    // Zero tolerance: the short vector must come back unchanged, not merely close.
    EXPECT_TRUE(Near(Vector3(0.00005f, 0, 0).Normalized(), Vector3(0.00005f, 0, 0), 0));
}

TEST(Vector3Test, DefaultIsZero)
{
    EXPECT_TRUE(Near(Vector3(), Vector3(0, 0, 0), 0));
}

TEST(Vector3Test, InequalityHasATolerancePerComponent)
{
    const Vector3 base(1, 0, 0);
    EXPECT_FALSE(base != Vector3(1.00005f, 0, 0));
    EXPECT_TRUE(base != Vector3(1.0002f, 0, 0));
    EXPECT_FALSE(base != Vector3(1, -0.00005f, 0.00005f));
    EXPECT_TRUE(base != Vector3(1, 0.0002f, 0));
    EXPECT_TRUE(base != Vector3(1, 0, -0.0002f));
}

TEST(Vector3Test, CrossIsRightHanded)
{
    struct Case {
        Vector3 a, b, expected;
    };
    // Swapping the operands flips the sign, and parallel vectors give zero. The last row is 2*6 -
    // 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    const Case cases[] = {
        {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3(0, 0, 0)},
        {Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(-3, 6, -3)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Cross(c.a, c.b), c.expected));
}

TEST(Vector3Test, ArithmeticIsComponentWise)
{
    const Vector3 a(2, 6, -8);
    // No component is zero, because a / b divides by each of them.
    const Vector3 b(1, 3, 4);
    EXPECT_TRUE(Near(a + b, Vector3(3, 9, -4)));
    EXPECT_TRUE(Near(a - b, Vector3(1, 3, -12)));
    EXPECT_TRUE(Near(-a, Vector3(-2, -6, 8)));
    EXPECT_TRUE(Near(a * 0.5f, Vector3(1, 3, -4)));
    EXPECT_TRUE(Near(a / 2.0f, Vector3(1, 3, -4)));
    EXPECT_TRUE(Near(a * b, Vector3(2, 18, -32)));
    EXPECT_TRUE(Near(a / b, Vector3(2, 2, -2)));
}

} // namespace
