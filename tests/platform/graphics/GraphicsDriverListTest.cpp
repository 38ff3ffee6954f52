/*
 * Checks which drivers, display modes and devices the enumeration offers, and that its device
 * entries can be handed on to create a device. The mode lists depend on the desktop size, real or
 * set by a test, and have a fixed order, so several are compared whole. The settings for the
 * desktop size and the hardware device are static and are put back after each test of the fixture.
 * The last test draws in a program window and follows the device from a scaled picture to drawing
 * directly.
 */
#include "platform/graphics/GraphicsDriverList.h"
#include "platform/capture/FrameReadBack.h"
#include "platform/graphics/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace platform;

namespace {

bool Lists(const std::vector<DisplayMode>& modes, DisplayMode mode)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

class GraphicsDriverListTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early. Left in place, a setting would change the
    // lists and devices of the tests that follow, as it lives outside the fixture.
    void TearDown() override
    {
        GraphicsDriverList::SetDesktopSizeForTests(0, 0);
        GraphicsDriverList::SetListHardwareDeviceForTests(false);
        GraphicsDevice::SetHardwareCreationFailsForTests(false);
    }
};

TEST_F(GraphicsDriverListTest, ListsStandardModesAndTheDesktopWithASoftwareDevice)
{
    const auto drivers = GraphicsDriverList::Enumerate();
    ASSERT_EQ(1u, drivers.size());
    const GraphicsDriver& driver = drivers[0];
    EXPECT_TRUE(driver.primary);
    EXPECT_TRUE(driver.rendersWindowed);
    ASSERT_GT(driver.desktop.width, 0u);
    EXPECT_EQ(32u, driver.desktop.bits);
    EXPECT_TRUE(Lists(driver.modes, {800, 600, 32}));
    EXPECT_TRUE(Lists(driver.modes, {640, 480, 16}));
    EXPECT_TRUE(Lists(driver.modes, {driver.desktop.width, driver.desktop.height, 32}));
    EXPECT_TRUE(Lists(driver.modes, {driver.desktop.width, driver.desktop.height, 16}));
    // Calling back() on an empty list would be undefined, so an empty one ends the test here. The
    // software device is expected last.
    ASSERT_FALSE(driver.devices.empty());
    const GraphicsDeviceInfo& software = driver.devices.back();
    EXPECT_EQ(GraphicsDeviceKind::Software, software.kind);
    EXPECT_FALSE(software.hardware);
    EXPECT_GE(software.textureUnits, 2u);
    EXPECT_GE(software.maxTextureWidth, 1024u);
}

TEST_F(GraphicsDriverListTest, ModesStopAtTheDesktopSizeLargestFirst)
{
    const auto modes = GraphicsDriverList::ModesForDesktop(1100, 800);
    const std::vector<DisplayMode> expected = {{1100, 800, 32}, {1100, 800, 16}, {1024, 768, 32}, {1024, 768, 16},
                                               {800, 600, 32},  {800, 600, 16},  {640, 480, 32},  {640, 480, 16}};
    EXPECT_EQ(expected, modes);
    // A standard desktop size is listed once.
    const auto standard = GraphicsDriverList::ModesForDesktop(1024, 768);
    // Three sizes, 1024 x 768, 800 x 600 and 640 x 480, at two depths each make 6; the desktop
    // entered a second time would make 8.
    EXPECT_EQ(6u, standard.size());
}

TEST_F(GraphicsDriverListTest, DesktopsSmallerThan800x600Offer640x480And800x600Too)
{
    // Full screen scales these down into the desktop, keeping their shape.
    struct Case {
        uint32_t width, height;
        std::vector<std::pair<uint32_t, uint32_t>> sizes; // each at 32, then 16 bits
    };
    const Case cases[] = {
        {800, 450, {{800, 600}, {800, 450}, {640, 480}}},
        {720, 450, {{800, 600}, {720, 450}, {640, 480}}},
        {640, 480, {{800, 600}, {640, 480}}},
        {1280, 500, {{1280, 500}, {800, 600}, {640, 480}}},
        // Too small to show anything: the desktop alone, which the engine's
        // list then drops.
        {600, 380, {{600, 380}}},
        {640, 399, {{640, 399}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<DisplayMode> expected;
        // Each size becomes two modes, 32 bits first, so the 800 x 450 desktop's three sizes give
        // six modes. The vectors are compared whole, which checks the order as well as the
        // content.
        for (const auto& size : c.sizes)
            for (uint32_t bits : {32u, 16u})
                expected.push_back({size.first, size.second, bits});
        EXPECT_EQ(expected, GraphicsDriverList::ModesForDesktop(c.width, c.height));
    }
}

TEST_F(GraphicsDriverListTest, TheDesktopSizeSeamShapesTheList)
{
    GraphicsDriverList::SetDesktopSizeForTests(1024, 768);
    const auto drivers = GraphicsDriverList::Enumerate();
    ASSERT_EQ(1u, drivers.size());
    EXPECT_EQ(1024u, drivers[0].desktop.width);
    EXPECT_EQ(768u, drivers[0].desktop.height);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ((DisplayMode{1024, 768, 32}), drivers[0].modes.front());
    EXPECT_FALSE(Lists(drivers[0].modes, {1280, 1024, 32}));
}

TEST_F(GraphicsDriverListTest, AFailingHardwareDeviceLeavesTheSoftwareOne)
{
    // The hardware entry stands in front and is listed although its creation is set to fail; the
    // failure comes from Create, which leaves the pointer empty for the software device created
    // next.
    GraphicsDriverList::SetListHardwareDeviceForTests(true);
    GraphicsDevice::SetHardwareCreationFailsForTests(true);
    const auto drivers = GraphicsDriverList::Enumerate();
    ASSERT_EQ(1u, drivers.size());
    ASSERT_EQ(2u, drivers[0].devices.size());
    const GraphicsDeviceInfo& hardware = drivers[0].devices[0];
    EXPECT_TRUE(hardware.hardware);
    EXPECT_EQ(GraphicsDeviceKind::HardwareTransformAndLighting, hardware.kind);
    std::unique_ptr<GraphicsDevice> device;
    EXPECT_TRUE(Failed(GraphicsDevice::Create(hardware, {640, 480, 32}, false, device)));
    EXPECT_FALSE(device);
    ASSERT_EQ(GraphicsResult::Ok, GraphicsDevice::Create(drivers[0].devices[1], {640, 480, 32}, false, device));
    ASSERT_TRUE(device);
    EXPECT_EQ(GraphicsResult::Ok, device->CheckDepthBuffer());
    EXPECT_EQ((DisplayMode{640, 480, 32}), device->Mode());
}

} // namespace

#include "platform/window/Window.h"

namespace {

TEST(GraphicsDeviceOnWindowTest, DrawsOnTheProgramWindow)
{
    platform::WindowSettings settings;
    settings.title = "graphics";
    settings.width = 320;
    settings.height = 120;
    std::string error;
    auto window = platform::Window::Create(settings, &error);
    ASSERT_TRUE(window) << error;
    window->Show();
    const auto drivers = GraphicsDriverList::Enumerate();
    ASSERT_FALSE(drivers.empty());
    // Declared after the window, so it is destroyed before it.
    std::unique_ptr<GraphicsDevice> device;
    // A 160 x 120 back buffer in a 320 x 120 window, presented scaled to fit.
    ASSERT_EQ(GraphicsResult::Ok,
              GraphicsDevice::Create(*window, drivers[0].devices.back(), {160, 120, 32}, false, device));
    ASSERT_EQ(GraphicsResult::Ok, device->SetViewport(0, 0, 160, 120, 0, 1));
    ASSERT_EQ(GraphicsResult::Ok, device->Clear(ClearColor, 0xFF00FF00, 1, 0));
    ASSERT_EQ(GraphicsResult::Ok, device->BeginFrame());
    ASSERT_EQ(GraphicsResult::Ok, device->EndFrame());
    ASSERT_EQ(GraphicsResult::Ok, device->Present(false));
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(GraphicsResult::Ok, platform::FrameReadBack::Read(*device, pixels, width, height));
    EXPECT_EQ(160u, width);
    EXPECT_EQ(120u, height);
    // In each texel the blue byte comes first and the green one second.
    EXPECT_EQ(255, pixels[1]); // green, bottom-left texel
    EXPECT_EQ(GraphicsResult::Ok, device->CheckDisplayAccess());
    // Scaled, the frame goes through a back buffer of its own; once the
    // window measures the picture it is drawn straight into the window.
    EXPECT_FALSE(device->DrawsIntoWindow());
    window->SetClientSize(160, 120);
    // The new size may take a while to reach the device, so up to 100 frames are presented with 10
    // ms between them, about a second in all. They are red, so that the blue frame read back
    // afterwards cannot be one of them.
    for (int wait = 0; wait < 100 && !device->DrawsIntoWindow(); ++wait) {
        ASSERT_EQ(GraphicsResult::Ok, device->Clear(ClearColor, 0xFFFF0000, 1, 0));
        ASSERT_EQ(GraphicsResult::Ok, device->Present(false));
        SDL_Delay(10);
    }
    EXPECT_TRUE(device->DrawsIntoWindow());
    ASSERT_EQ(GraphicsResult::Ok, device->Clear(ClearColor, 0xFF0000FF, 1, 0));
    ASSERT_EQ(GraphicsResult::Ok, device->Present(false));
    ASSERT_EQ(GraphicsResult::Ok, platform::FrameReadBack::Read(*device, pixels, width, height));
    EXPECT_EQ(255, pixels[0]); // blue, the frame just shown

    // Asked to, frames wait for the display's vertical refresh where the
    // driver offers it (Mesa's hardware-style GLX does, its plain software
    // one does not).
    ASSERT_EQ(GraphicsResult::Ok, device->Present(true));
    // Read before the next line, which sets the interval itself to find out whether the driver
    // accepts 1; SDL answers 0 on success.
    const int interval = SDL_GL_GetSwapInterval();
    if (SDL_GL_SetSwapInterval(1) == 0) {
        EXPECT_EQ(1, interval);
        ASSERT_EQ(GraphicsResult::Ok, device->Present(false));
        // The probe left the interval at 1, so a 0 here shows that Present(false) set it back.
        EXPECT_EQ(0, SDL_GL_GetSwapInterval());
    }
}

} // namespace
