/*
 * Helpers for the math tests: comparisons of vectors, quaternions and matrices that allow a small
 * difference in each component and, on failure, print both values. They return an AssertionResult,
 * so tests wrap them in EXPECT_TRUE and can stream their own case name after it.
 */
#pragma once
// Comparisons with readable failure messages for the math value types.
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace MathTestSupport {

const float Pi = 3.14159265f;

// The bound is inclusive, so a tolerance of 0 asks for equal values, and it applies to each
// component rather than to the distance. A NaN component fails, since comparisons with NaN are
// false.
inline ::testing::AssertionResult Near(const VantorEngine::Vector3& actual, const VantorEngine::Vector3& expected,
                                       float tolerance = 1e-5f)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(const VantorEngine::Vector2& actual, const VantorEngine::Vector2& expected,
                                       float tolerance = 1e-5f)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// Compares components, not rotations: a quaternion and its negation turn vectors alike but count
// as different here.
inline ::testing::AssertionResult Near(const VantorEngine::Quaternion& actual, const VantorEngine::Quaternion& expected,
                                       float tolerance = 1e-5f)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance && std::fabs(actual.w - expected.w) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
                                         << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ", " << expected.w << ")";
}

// Lays the 16 elements out as four rows; row 1, column 3 is element 1 * 4 + 3 = 7.
inline std::string Text(const VantorEngine::Matrix4& m)
{
    std::ostringstream out;
    for (int row = 0; row < 4; ++row) {
        out << "\n  ";
        for (int col = 0; col < 4; ++col)
            out << m.m[row * 4 + col] << " ";
    }
    return out.str();
}

// Stops at the first element out of tolerance and names its index, then prints both matrices
// whole.
inline ::testing::AssertionResult Near(const VantorEngine::Matrix4& actual, const VantorEngine::Matrix4& expected,
                                       float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(actual.m[i] - expected.m[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "element " << i << " differs:" << Text(actual) << "\nexpected:" << Text(expected);
    return ::testing::AssertionSuccess();
}

// Returned by value, so a caller may change single elements to build an expected matrix.
inline VantorEngine::Matrix4 Identity()
{
    VantorEngine::Matrix4 m;
    m.SetIdentity();
    return m;
}

} // namespace MathTestSupport
