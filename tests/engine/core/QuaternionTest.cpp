/*
 * Checks quaternion rotations against the engine's matrix functions and against known products.
 * AboutAxis builds the inputs from an axis and an angle, and the tests convert them to matrices,
 * multiply them or blend them with Slerp. Components are stored in the order x, y, z, w, with w as
 * the real part.
 */
#include "engine/core/Quaternion.h"

#include "tests/engine/core/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using MathTestSupport::Identity;
using MathTestSupport::Near;
using MathTestSupport::Pi;
using VantorEngine::MakeRotationY;
using VantorEngine::Matrix4;
using VantorEngine::Quaternion;
using VantorEngine::Vector3;

namespace {

// Puts half the angle into the sine and cosine, since a quaternion acts twice in a rotation. The
// axis must have length 1 for the result to be a unit quaternion; a quarter turn about z gives
// about (0, 0, 0.707, 0.707).
Quaternion AboutAxis(const Vector3& unitAxis, float angle)
{
    float s = std::sin(angle / 2);
    return Quaternion(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(angle / 2));
}

TEST(QuaternionTest, RotationMatrixMatchesTheAxisRotations)
{
    for (float angle : {0.0f, 0.5f, -1.3f, Pi / 2, 3.0f}) {
        EXPECT_TRUE(Near(AboutAxis(Vector3(0, 0, 1), angle).ToRotationMatrix(), Matrix4::RotationZ(angle))) << angle;
        EXPECT_TRUE(Near(AboutAxis(Vector3(1, 0, 0), angle).ToRotationMatrix(), Matrix4::RotationX(angle))) << angle;
        EXPECT_TRUE(Near(AboutAxis(Vector3(0, 1, 0), angle).ToMatrix(), MakeRotationY(angle))) << angle;
    }
}

TEST(QuaternionTest, RotationMatrixIgnoresTheQuaternionsLength)
{
    EXPECT_TRUE(Near(Quaternion(0, 0, 0, 2).ToRotationMatrix(), Identity()));
    // The axis has unit length (0.36 + 0.64 = 1), so only the factor 3 separates the two
    // quaternions. The conversion has to divide the length out for their matrices to agree.
    const Quaternion q = AboutAxis(Vector3(0.6f, 0, 0.8f), 1.1f);
    const Quaternion longer(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    EXPECT_TRUE(Near(longer.ToRotationMatrix(), q.ToRotationMatrix()));
    EXPECT_TRUE(Near(q.ToRotationMatrix(), Matrix4::RotationAxis(Vector3(0.6f, 0, 0.8f), 1.1f)));
}

TEST(QuaternionTest, MultiplyAppliesTheRightFactorFirst)
{
    const Quaternion a = AboutAxis(Vector3(0, 0, 1), Pi / 2);
    const Quaternion b = AboutAxis(Vector3(1, 0, 0), Pi / 2);
    // Quarter turns about z and x do not commute, so the two orders give different matrices and a
    // swapped product would be noticed.
    const Matrix4 ab = Quaternion::Multiply(a, b).ToRotationMatrix();
    EXPECT_TRUE(Near(ab, a.ToRotationMatrix() * b.ToRotationMatrix()));
    EXPECT_FALSE(ab == b.ToRotationMatrix() * a.ToRotationMatrix());

    // The unit quaternions: i j = k, j i = -k.
    const Quaternion i(1, 0, 0, 0), j(0, 1, 0, 0);
    EXPECT_TRUE(Near(Quaternion::Multiply(i, j), Quaternion(0, 0, 1, 0)));
    EXPECT_TRUE(Near(Quaternion::Multiply(j, i), Quaternion(0, 0, -1, 0)));
    EXPECT_TRUE(Near(Quaternion::Multiply(i, i), Quaternion(0, 0, 0, -1)));
}

TEST(QuaternionTest, SlerpEndsAndMiddle)
{
    const Quaternion from = AboutAxis(Vector3(0, 0, 1), 0.2f);
    const Quaternion to = AboutAxis(Vector3(0, 0, 1), 1.4f);
    const Quaternion minusTo(-to.x, -to.y, -to.z, -to.w);
    struct Case {
        const char* name;
        Quaternion from, to;
        float t;
        Quaternion expected;
    };
    // Angles about one axis blend evenly: from 0.2 to 1.4 the middle is 0.8 and the quarter 0.2 +
    // 0.25 * 1.2 = 0.5. With minusTo the second end has its sign flipped first, which is why t = 1
    // expects to and not minusTo. In "equal negated" a blend without that flip would cancel to
    // zero halfway.
    const Case cases[] = {
        {"t 0", from, to, 0, from},
        {"t 1", from, to, 1, to},
        {"middle", from, to, 0.5f, AboutAxis(Vector3(0, 0, 1), 0.8f)},
        {"quarter", from, to, 0.25f, AboutAxis(Vector3(0, 0, 1), 0.5f)},
        // Opposite signs: the same rotation pair, reached over the short arc.
        {"negated t 1", from, minusTo, 1, to},
        {"negated middle", from, minusTo, 0.5f, AboutAxis(Vector3(0, 0, 1), 0.8f)},
        // Equal rotations blend linearly and keep their length.
        {"equal", Quaternion(0, 0, 0, 2), Quaternion(0, 0, 0, 2), 0.3f, Quaternion(0, 0, 0, 2)},
        {"equal negated", Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, -1), 0.5f, Quaternion(0, 0, 0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Slerp(c.from, c.to, c.t), c.expected, 1e-4f)) << c.name;
}

} // namespace
