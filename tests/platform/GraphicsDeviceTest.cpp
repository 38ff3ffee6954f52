/*
 * Checks on a real frame that a clear fills the current viewport, and nothing outside it, with the
 * given colour.
 */
#include "tests/platform/GraphicsTestDevice.h"

using namespace platform;
using namespace GraphicsTest;

namespace {

class GraphicsDeviceTest : public GraphicsDeviceFixture {};

TEST_F(GraphicsDeviceTest, ClearFillsTheFrameWithThePackedColour) {
    // The bytes are alpha, red, green and blue from the top down, so 0xFF336699 gives red 0x33.
    ClearTo(0xFF336699);
    EXPECT_TRUE(Near(Pixel(0, 0), {0x33, 0x66, 0x99}));
    EXPECT_TRUE(Near(At(Width - 1, Height - 1), {0x33, 0x66, 0x99}));
    // The frame just shown can still be read.
    ASSERT_EQ(GraphicsResult::Ok, device->Present(false));
    ReadBack();
    EXPECT_TRUE(Near(At(Width / 2, Height / 2), {0x33, 0x66, 0x99})) << At(Width / 2, Height / 2);
}

TEST_F(GraphicsDeviceTest, ClearOnlyTouchesTheViewport) {
    // Half the width leaves the right side black.
    ASSERT_EQ(GraphicsResult::Ok, device->SetViewport(0, 0, Width / 2, Height, 0, 1));
    ClearTo(0xFFFF0000);
    ReadBack();
    EXPECT_TRUE(Near(At(10, 10), {255, 0, 0}));
    EXPECT_TRUE(Near(At(Width - 10, 10), {0, 0, 0}));
}

} // namespace
