/*
 * Pins down the conventions of Matrix4: elements stored row by row, points treated as columns on
 * the right, and a translation held in the last column. Most tests build a matrix from the factory
 * functions, apply it to a point or multiply it, and compare the result with values worked out by
 * hand or with an equivalent product. Code that changes the storage order, the turning direction
 * or the order of factors should fail here in more than one test.
 */
#include "engine/core/Matrix4.h"

#include "tests/engine/core/MathTestSupport.h"

#include <gtest/gtest.h>

using MathTestSupport::Identity;
using MathTestSupport::Near;
using MathTestSupport::Pi;
using VantorEngine::MakeRotationY;
using VantorEngine::Matrix4;
using VantorEngine::Vector3;
using VantorEngine::Vector4;

namespace {

// A matrix with distinct values in every element, to catch swapped indices.
Matrix4 Counting()
{
    // Element row * 4 + column holds its index plus one, so row 1, column 2 is 7.
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i + 1);
    return m;
}

// A positive angle turns x to y about Z, y to z about X and z to x about Y. Each table row gives a
// start point and where it must land, and the row's name appears in the failure text.
TEST(Matrix4Test, RotationsTurnCounterClockwiseAboutTheirAxis)
{
    struct Case {
        const char* name;
        Matrix4 rotation;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"Z+90 x", Matrix4::RotationZ(Pi / 2), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {"Z+90 y", Matrix4::RotationZ(Pi / 2), Vector3(0, 1, 0), Vector3(-1, 0, 0)},
        {"Z-90 x", Matrix4::RotationZ(-Pi / 2), Vector3(1, 0, 0), Vector3(0, -1, 0)},
        {"Z+90 z", Matrix4::RotationZ(Pi / 2), Vector3(0, 0, 1), Vector3(0, 0, 1)},
        {"X+90 y", Matrix4::RotationX(Pi / 2), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"X+90 z", Matrix4::RotationX(Pi / 2), Vector3(0, 0, 1), Vector3(0, -1, 0)},
        {"Y+90 z", MakeRotationY(Pi / 2), Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {"Y+90 x", MakeRotationY(Pi / 2), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {"Z+180 x", Matrix4::RotationZ(Pi), Vector3(1, 0, 0), Vector3(-1, 0, 0)},
        {"axis x", Matrix4::RotationAxis(Vector3(2, 0, 0), Pi / 2), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"axis -z", Matrix4::RotationAxis(Vector3(0, 0, -1), Pi / 2), Vector3(1, 0, 0), Vector3(0, -1, 0)},
        // A third of a turn about the diagonal cycles the axes x -> y -> z.
        {"axis 111", Matrix4::RotationAxis(Vector3(1, 1, 1), 2 * Pi / 3), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {"axis 111 y", Matrix4::RotationAxis(Vector3(1, 1, 1), 2 * Pi / 3), Vector3(0, 1, 0), Vector3(0, 0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(c.rotation.TransformPoint(c.from), c.to)) << c.name;
}

TEST(Matrix4Test, RotationAxisMatchesTheAxisRotationsForAnyAxisLength)
{
    // The axis lengths 5, 0.1 and 3 must not matter: only the direction counts, and the angle
    // alone sets the turn.
    for (float angle : {0.3f, -1.2f, 2.5f}) {
        EXPECT_TRUE(Near(Matrix4::RotationAxis(Vector3(0, 0, 5), angle), Matrix4::RotationZ(angle)));
        EXPECT_TRUE(Near(Matrix4::RotationAxis(Vector3(0.1f, 0, 0), angle), Matrix4::RotationX(angle)));
        EXPECT_TRUE(Near(Matrix4::RotationAxis(Vector3(0, 3, 0), angle), MakeRotationY(angle)));
    }
    // Angle 0 is the identity whatever the axis, a zero axis included.
    EXPECT_TRUE(Near(Matrix4::RotationAxis(Vector3(0, 0, 0), 0), Identity()));
}

// In A * B the point meets B first. The pairs below swap the same two factors and expect different
// results, so a reversed product cannot pass.
TEST(Matrix4Test, ProductAppliesTheRightFactorFirst)
{
    const Vector3 p(1, 2, 3);
    struct Case {
        const char* name;
        Matrix4 product;
        Vector3 expected;
    };
    // Two rows traced for the point (1, 2, 3): "Rz x Rx" turns it about X to (1, -3, 2), then
    // about Z to (3, 1, 2). "Rx x Rz" turns it about Z to (-2, 1, 3), then about X to (-2, -3, 1).
    const Case cases[] = {
        // Scale first, then move.
        {"T x S", Matrix4::Translation(Vector3(10, 0, 0)) * Matrix4::Scaling(Vector3(2, 3, 4)), Vector3(12, 6, 12)},
        // Move first, then scale.
        {"S x T", Matrix4::Scaling(Vector3(2, 3, 4)) * Matrix4::Translation(Vector3(10, 0, 0)), Vector3(22, 6, 12)},
        // Turn first, then move.
        {"T x Rz", Matrix4::Translation(Vector3(10, 0, 0)) * Matrix4::RotationZ(Pi / 2), Vector3(8, 1, 3)},
        // Move first, then turn.
        {"Rz x T", Matrix4::RotationZ(Pi / 2) * Matrix4::Translation(Vector3(10, 0, 0)), Vector3(-2, 11, 3)},
        {"Rz x Rx", Matrix4::RotationZ(Pi / 2) * Matrix4::RotationX(Pi / 2), Vector3(3, 1, 2)},
        {"Rx x Rz", Matrix4::RotationX(Pi / 2) * Matrix4::RotationZ(Pi / 2), Vector3(-2, -3, 1)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(c.product.TransformPoint(p), c.expected)) << c.name;
}

TEST(Matrix4Test, ProductOfKnownMatrices)
{
    const Matrix4 a = Counting();
    Matrix4 b = Identity();
    b.m[1] = 2; // row 0, column 1
    // In row 0 the new column 1 is 2 + 2 * 1 = 4, in row 3 it is 14 + 2 * 13 = 40; the other
    // columns stay as they were.
    const Matrix4 ab = a * b;
    // Multiplying on the right by b adds twice column 0 to column 1.
    for (int row = 0; row < 4; ++row) {
        EXPECT_FLOAT_EQ(ab.m[row * 4 + 0], a.m[row * 4 + 0]);
        EXPECT_FLOAT_EQ(ab.m[row * 4 + 1], a.m[row * 4 + 1] + 2 * a.m[row * 4 + 0]);
        EXPECT_FLOAT_EQ(ab.m[row * 4 + 2], a.m[row * 4 + 2]);
    }
    EXPECT_TRUE(Near(Identity() * a, a));
    EXPECT_TRUE(Near(a * Identity(), a));
}

TEST(Matrix4Test, SelfProductUsesTheOldValues)
{
    Matrix4 m = Counting();
    // Built from two separate matrices, so no operand overlaps the result. Element 0, for
    // instance, is 1*1 + 2*5 + 3*9 + 4*13 = 90; a product that overwrote its operand while still
    // reading it would differ.
    const Matrix4 expected = Counting() * Counting();
    m = m * m;
    EXPECT_TRUE(Near(m, expected));
}

TEST(Matrix4Test, RotateMultipliesOnTheRight)
{
    // Combines a move with a turn about Y, so multiplying on the left or on the right gives
    // different matrices and the EXPECT_FALSE lines below mean something.
    const Matrix4 start = Matrix4::Translation(Vector3(1, 2, 3)) * MakeRotationY(0.4f);

    Matrix4 z = start;
    z.RotateZ(0.7f);
    EXPECT_TRUE(Near(z, start * Matrix4::RotationZ(0.7f)));
    EXPECT_FALSE(z == Matrix4::RotationZ(0.7f) * start);

    Matrix4 x = start;
    x.RotateX(-1.1f);
    EXPECT_TRUE(Near(x, start * Matrix4::RotationX(-1.1f)));
    EXPECT_FALSE(x == Matrix4::RotationX(-1.1f) * start);
}

TEST(Matrix4Test, TranslationAndScalingLayout)
{
    const Matrix4 t = Matrix4::Translation(Vector3(4, 5, 6));
    Matrix4 expected = Identity();
    // The last column of rows 0, 1 and 2 lies at indices 3, 7 and 11.
    expected.m[3] = 4;
    expected.m[7] = 5;
    expected.m[11] = 6;
    // With tolerance 0 the factories must give these values exactly, not merely close to them.
    EXPECT_TRUE(Near(t, expected, 0));

    const Matrix4 s = Matrix4::Scaling(Vector3(2, 3, 4));
    Matrix4 diagonal;
    diagonal.SetZero();
    diagonal.m[0] = 2;
    diagonal.m[5] = 3;
    diagonal.m[10] = 4;
    diagonal.m[15] = 1;
    EXPECT_TRUE(Near(s, diagonal, 0));
}

TEST(Matrix4Test, TransposeSwapsRowsAndColumns)
{
    Matrix4 m = Counting();
    m.Transpose();
    // For row 0, column 1 the transposed matrix must hold the old element 4, which is 5.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(m.m[row * 4 + col], Counting().m[col * 4 + row]);

    // The translation moves into the bottom row: the device's row-vector form.
    Matrix4 t = Matrix4::Translation(Vector3(4, 5, 6));
    t.Transpose();
    EXPECT_EQ(t.m[12], 4);
    EXPECT_EQ(t.m[13], 5);
    EXPECT_EQ(t.m[14], 6);
    EXPECT_EQ(t.m[3], 0);
}

TEST(Matrix4Test, InversesUndoTransforms)
{
    const Vector3 offset(3, -2, 7);
    const float angle = 0.9f;
    const Matrix4 forward = Matrix4::Translation(offset) * Matrix4::RotationZ(angle);
    // The inverse of a product takes the inverses in reverse order: forward turns and then moves,
    // so backward moves back first and then turns back.
    const Matrix4 backward = Matrix4::RotationZ(-angle) * Matrix4::Translation(-offset);
    EXPECT_TRUE(Near(backward * forward, Identity()));
    EXPECT_TRUE(Near(forward * backward, Identity()));

    // A rotation's transpose is its inverse.
    for (const Matrix4& r :
         {Matrix4::RotationX(0.3f), MakeRotationY(1.3f), Matrix4::RotationAxis(Vector3(1, 2, 3), 2.0f)}) {
        Matrix4 rt = r;
        rt.Transpose();
        EXPECT_TRUE(Near(r * rt, Identity()));
    }
}

TEST(Matrix4Test, TransformPointIgnoresTheBottomRow)
{
    Matrix4 m = Matrix4::Translation(Vector3(1, 2, 3)) * Matrix4::RotationZ(0.5f);
    const Vector3 p(4, -5, 6);
    const Vector3 expected = m.TransformPoint(p);
    // Filling the bottom row would change the result if TransformPoint used it or divided by w.
    // The expected point was computed before the change, and tolerance 0 allows no difference.
    m.m[12] = 7;
    m.m[13] = 8;
    m.m[14] = 9;
    m.m[15] = 2;
    EXPECT_TRUE(Near(m.TransformPoint(p), expected, 0));
}

TEST(Matrix4Test, VectorProductUsesAllFourRows)
{
    const Matrix4 m = Counting();
    // Each component is a row times the vector: r.x is 1*1 + 2*0 + 3*(-1) + 4*2 = 6.
    const Vector4 r = m * Vector4(1, 0, -1, 2);
    EXPECT_FLOAT_EQ(r.x, 1 - 3 + 8);
    EXPECT_FLOAT_EQ(r.y, 5 - 7 + 16);
    EXPECT_FLOAT_EQ(r.z, 9 - 11 + 24);
    EXPECT_FLOAT_EQ(r.w, 13 - 15 + 32);

    // w = 0 is a direction: not moved by a translation.
    const Vector4 d = Matrix4::Translation(Vector3(5, 5, 5)) * Vector4(1, 2, 3, 0);
    // Goes through operator != so that it is covered as well as ==.
    EXPECT_FALSE(d != Vector4(1, 2, 3, 0));
}

// Puts the tolerance between 0.00005, which still counts as equal, and 0.0005, which does not. One
// element is changed at a time, so an index left out of the comparison shows up by number.
TEST(Matrix4Test, EqualityHasAToleranceOnEveryElement)
{
    const Matrix4 base = Counting();
    for (int i = 0; i < 16; ++i) {
        Matrix4 close = base;
        close.m[i] += 0.00005f;
        EXPECT_TRUE(close == base) << "element " << i;
        Matrix4 far = base;
        far.m[i] -= 0.0005f;
        EXPECT_FALSE(far == base) << "element " << i;
    }
}

} // namespace
