/*
 * Checks the four-component vector's tolerant inequality and that colours share its arithmetic and
 * comparison.
 */
#include "engine/core/Vector4.h"
#include "engine/core/Color.h"

#include <gtest/gtest.h>

using VantorEngine::Color;
using VantorEngine::Vector4;

namespace {

TEST(Vector4Test, InequalityHasAToleranceOnAllFourComponents)
{
    const Vector4 base(1, 0, 0, 1);
    EXPECT_FALSE(base != Vector4(1.00005f, 0, -0.00005f, 1.00005f));
    EXPECT_TRUE(base != Vector4(1.0002f, 0, 0, 1));
    EXPECT_TRUE(base != Vector4(1, 0, 0, 1.0002f));
}

TEST(Vector4Test, ColorIsAVector4ReadAsRgba)
{
    // Alpha is scaled and added like the colours: red is 0.2 * 0.5 + 0.1 = 0.2, alpha 1 * 0.5 + 0
    // = 0.5.
    Color c = Color(0.2f, 0.4f, 0.6f, 1.0f) * 0.5f + Color(0.1f, 0.1f, 0.1f, 0.0f);
    EXPECT_FALSE(c != Vector4(0.2f, 0.3f, 0.4f, 0.5f));
}

} // namespace
