#include "platform/capture/FrameReadBack.h"

#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsDriverList.h"
#include "platform/window/Window.h"
#include "tests/platform/graphics/GraphicsTestDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace GraphicsTest;

namespace {

constexpr uint32_t Width = 160;
constexpr uint32_t Height = 120;

// The pixel at x, y from the top-left of a read-back of the mode's size.
Rgb PixelAt(const std::vector<uint8_t>& pixels, uint32_t x, uint32_t y)
{
    const size_t at = (size_t(Height - 1 - y) * Width + x) * 4;
    return {pixels[at + 2], pixels[at + 1], pixels[at + 0]};
}

// Presents a frame of one colour with a second one in its top-left quarter,
// reads it back and checks size, byte order and row order.
void PresentAndReadBack(GraphicsDevice& device)
{
    const uint32_t all = ClearColor | ClearDepth;
    ASSERT_EQ(GraphicsResult::Ok, device.SetViewport(0, 0, Width, Height, 0, 1));
    ASSERT_EQ(GraphicsResult::Ok, device.Clear(all, 0xFF336699, 1, 0));
    ASSERT_EQ(GraphicsResult::Ok, device.SetViewport(0, 0, Width / 2, Height / 2, 0, 1));
    ASSERT_EQ(GraphicsResult::Ok, device.Clear(all, 0xFFCC2211, 1, 0));
    ASSERT_EQ(GraphicsResult::Ok, device.Present(false));

    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(GraphicsResult::Ok, FrameReadBack::Read(device, pixels, width, height));
    ASSERT_EQ(Width, width);
    ASSERT_EQ(Height, height);
    ASSERT_EQ(size_t(Width) * Height * 4, pixels.size());
    // Blue, green, red: the first bytes are the bottom-left pixel.
    EXPECT_NEAR(0x99, pixels[0], 3);
    EXPECT_NEAR(0x66, pixels[1], 3);
    EXPECT_NEAR(0x33, pixels[2], 3);
    EXPECT_TRUE(Near(PixelAt(pixels, 4, 4), {0xCC, 0x22, 0x11}));
    EXPECT_TRUE(Near(PixelAt(pixels, Width - 4, 4), {0x33, 0x66, 0x99}));
    EXPECT_TRUE(Near(PixelAt(pixels, 4, Height - 4), {0x33, 0x66, 0x99}));
    EXPECT_TRUE(Near(PixelAt(pixels, Width - 1, Height - 1), {0x33, 0x66, 0x99}));
}

GraphicsDeviceInfo AnyDevice()
{
    const auto drivers = GraphicsDriverList::Enumerate();
    if (drivers.empty() || drivers[0].devices.empty())
        return {};
    return drivers[0].devices.back();
}

TEST(FrameReadBackTest, ReadsThePresentedFrameDrawnInTheWindow)
{
    std::unique_ptr<GraphicsDevice> device;
    ASSERT_EQ(GraphicsResult::Ok, GraphicsDevice::Create(AnyDevice(), {Width, Height, 32}, false, device));
    PresentAndReadBack(*device);
    EXPECT_TRUE(device->DrawsIntoWindow());
}

TEST(FrameReadBackTest, ReadsThePictureNotTheScaledWindow)
{
    // A window twice the picture's width shows it with black bars beside it;
    // the read-back is the picture alone, at the display mode's size.
    WindowSettings settings;
    settings.title = "capture";
    settings.width = int(Width) * 2;
    settings.height = int(Height);
    std::string error;
    auto window = Window::Create(settings, &error);
    ASSERT_TRUE(window) << error;
    window->Show();
    std::unique_ptr<GraphicsDevice> device;
    ASSERT_EQ(GraphicsResult::Ok, GraphicsDevice::Create(*window, AnyDevice(), {Width, Height, 32}, false, device));
    PresentAndReadBack(*device);
    EXPECT_FALSE(device->DrawsIntoWindow());
}

TEST(FrameReadBackTest, ALostFrameIsNotRead)
{
    std::unique_ptr<GraphicsDevice> device;
    ASSERT_EQ(GraphicsResult::Ok, GraphicsDevice::Create(AnyDevice(), {Width, Height, 32}, false, device));
    device->LoseFrameForTests();
    std::vector<uint8_t> pixels(3, 7);
    uint32_t width = 1, height = 2;
    EXPECT_EQ(GraphicsResult::SurfaceLost, FrameReadBack::Read(*device, pixels, width, height));
    EXPECT_EQ((std::vector<uint8_t>{7, 7, 7}), pixels);
    EXPECT_EQ(1u, width);
    EXPECT_EQ(2u, height);
    // Recovered, the device is read again.
    ASSERT_EQ(GraphicsResult::Ok, device->RecoverAfterLoss());
    PresentAndReadBack(*device);
}

} // namespace
