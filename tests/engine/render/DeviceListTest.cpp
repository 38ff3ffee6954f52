/*
 * Builds driver, device and mode records from made-up platform drivers and checks the choices
 * DeviceList makes from them. Build turns the platform's description into records, ChooseDevice
 * picks a driver and device, and SelectVideoMode picks a mode and returns the rewritten video mode
 * text and full-screen flag. Device and Desktop make the input, and BuiltList owns the resulting
 * records. Choices point into those records, so a list must live as long as the choice taken from
 * it is being read.
 */
#include "engine/render/DeviceList.h"

#include "platform/graphics/GraphicsDriverList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using platform::GraphicsDeviceKind;
using VantorEngine::DeviceList;
using VantorEngine::DeviceMode;
using VantorEngine::DisplayDriver;

// Makes a platform device that renders at both depths unless told otherwise. The hardware flag
// follows from the kind, so the two cannot disagree in a test.
platform::GraphicsDeviceInfo Device(GraphicsDeviceKind kind, const std::string& name, bool renders16 = true,
                                    bool renders32 = true)
{
    platform::GraphicsDeviceInfo info;
    info.kind = kind;
    info.name = name;
    info.hardware = kind == GraphicsDeviceKind::Hardware || kind == GraphicsDeviceKind::HardwareTransformAndLighting;
    info.renders16 = renders16;
    info.renders32 = renders32;
    return info;
}

// The records own what they point to: a copy would delete it twice.
static_assert(!std::is_copy_constructible_v<VantorEngine::DisplayDriver> &&
                  !std::is_copy_assignable_v<VantorEngine::DisplayDriver> &&
                  !std::is_copy_constructible_v<VantorEngine::DisplayDevice> &&
                  !std::is_copy_assignable_v<VantorEngine::DisplayDevice>,
              "display drivers and devices are not copyable");

// A built list that deletes its drivers when it goes.
struct BuiltList {
    // Build fills the vector with drivers that the caller owns; the destructor deletes them, also
    // when an assertion leaves the test early.
    explicit BuiltList(const std::vector<platform::GraphicsDriver>& sources) { DeviceList::Build(sources, drivers); }
    ~BuiltList()
    {
        for (DisplayDriver* driver : drivers)
            delete driver;
    }
    // A copied list would delete the same drivers a second time.
    BuiltList(const BuiltList&) = delete;
    BuiltList& operator=(const BuiltList&) = delete;
    std::vector<DisplayDriver*> drivers;
};

// One primary driver with one software device, on a desktop of the given
// size, listing the modes the platform lists for it.
platform::GraphicsDriver Desktop(uint32_t width, uint32_t height)
{
    platform::GraphicsDriver driver;
    driver.description = "desktop";
    driver.desktop = {width, height, 32};
    // The modes come from the platform's own rule for a desktop of this size, so the mode tests
    // below depend on that rule as well.
    driver.modes = platform::GraphicsDriverList::ModesForDesktop(width, height);
    driver.devices.push_back(Device(GraphicsDeviceKind::Software, "software"));
    return driver;
}

TEST(DeviceListTest, BuildKeepsModesFrom640x400LargestFirstAndDevicesThatCanUseThem)
{
    platform::GraphicsDriver primary;
    primary.description = std::string(80, 'd');
    primary.desktop = {1024, 768, 32};
    // 600 x 800 is too narrow and 800 x 399 is one row too low, so both are dropped. The 8-bit
    // mode stays in the driver's list although no device will use it.
    primary.modes = {{640, 480, 16}, {1024, 768, 24}, {1024, 768, 32}, {600, 800, 32}, {800, 399, 32}, {800, 600, 8}};
    primary.devices = {Device(GraphicsDeviceKind::Software, "sixteen only", true, false),
                       Device(GraphicsDeviceKind::Software, "none", false, false),
                       Device(GraphicsDeviceKind::Hardware, "hardware")};
    // Same modes and devices as the primary, so any difference in the result comes from the
    // primary flag alone.
    platform::GraphicsDriver secondary = primary;
    secondary.primary = false;
    BuiltList list({primary, secondary});

    ASSERT_EQ(2u, list.drivers.size());
    const DisplayDriver& first = *list.drivers[0];
    // The 80-character description is cut to 63.
    EXPECT_EQ(63u, first.description.size());
    EXPECT_TRUE(first.usable);
    EXPECT_FALSE(list.drivers[1]->usable) << "only the primary display's driver is usable";
    std::vector<std::string> modes;
    for (const platform::DisplayMode& mode : first.displayModes)
        modes.push_back(std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
                        std::to_string(mode.bits));
    // Sorted by size first and then by depth, which puts 32 bits ahead of 24 at 1024 x 768.
    EXPECT_EQ((std::vector<std::string>{"1024x768x32", "1024x768x24", "800x600x8", "640x480x16"}), modes);

    // The device with no renderable mode is left out.
    ASSERT_EQ(2u, first.devices.size());
    EXPECT_EQ("sixteen only", first.devices[0]->name);
    // Of the four modes kept, only 640x480x16 suits a device that renders 16 bits and not 32.
    ASSERT_EQ(1u, first.devices[0]->modes.size());
    EXPECT_EQ(16u, first.devices[0]->modes[0]->bits);
    std::vector<uint32_t> bits;
    for (const DeviceMode* mode : first.devices[1]->modes)
        bits.push_back(mode->bits);
    EXPECT_EQ((std::vector<uint32_t>{32, 32, 16}), bits) << "24 bits are recorded as 32; 8 bits never render";
    // The recorded depth is 32, but the mode still points to the driver's own 24-bit entry. These
    // pointers lead into the displayModes vector, so it must not grow or be sorted again once the
    // devices are built.
    EXPECT_EQ(&first.displayModes[1], first.devices[1]->modes[1]->displayMode);

    // A secondary driver keeps its hardware devices only.
    ASSERT_EQ(1u, list.drivers[1]->devices.size());
    EXPECT_TRUE(list.drivers[1]->devices[0]->hardware);
}

TEST(DeviceListTest, ChooseDevicePrefersHardwareAndFallsBackToSoftwareThenReference)
{
    struct Case {
        const char* name;
        std::vector<GraphicsDeviceKind> kinds;
        bool softwareOnly;
        const char* chosen; // null: none
    };
    using K = GraphicsDeviceKind;
    // Hardware with transform and lighting beats plain hardware, then come software and reference,
    // wherever they stand in the list. Asking for software only rules out both hardware kinds but
    // still allows reference, and two devices of one kind give the later one.
    const Case cases[] = {
        {"all kinds", {K::Reference, K::Software, K::Hardware, K::HardwareTransformAndLighting}, false, "3"},
        {"plain hardware", {K::Software, K::Hardware, K::Reference}, false, "1"},
        {"software only", {K::HardwareTransformAndLighting, K::Software, K::Reference}, true, "1"},
        {"later of a kind wins", {K::Software, K::Software}, false, "1"},
        {"reference last", {K::Reference, K::Hardware}, true, "0"},
        {"nothing left", {K::Hardware}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GraphicsDriver driver = Desktop(1024, 768);
        driver.devices.clear();
        // Each device is named after its place in the list, so the expected choice can be written
        // as an index, such as "3".
        for (size_t i = 0; i < c.kinds.size(); ++i)
            driver.devices.push_back(Device(c.kinds[i], std::to_string(i)));
        BuiltList list({driver});
        const DeviceList::DeviceChoice choice = DeviceList::ChooseDevice(list.drivers, c.softwareOnly);
        if (!c.chosen) {
            EXPECT_EQ(nullptr, choice.device);
            // With no device chosen there is nothing further to look at, and the checks below
            // would follow a null pointer.
            continue;
        }
        ASSERT_NE(nullptr, choice.device);
        EXPECT_EQ(c.chosen, choice.device->name);
        EXPECT_EQ(list.drivers[0], choice.driver);
    }

    platform::GraphicsDriver windowless = Desktop(1024, 768);
    windowless.rendersWindowed = false;
    BuiltList list({windowless});
    EXPECT_EQ(nullptr, DeviceList::ChooseDevice(list.drivers, false).device)
        << "a driver that cannot render into a window is not usable";
}

// The video-mode choice on desktops of chosen sizes.
struct ModeCase {
    const char* name;
    // The desktop's size decides both which modes are listed and whether a window fits.
    uint32_t desktopWidth, desktopHeight;
    // The request as the caller's variables hold it: the video mode text, the full-screen flag,
    // and the default mode to fall back on.
    const char* videoMode;
    bool fullScreen;
    const char* defaultMode;
    // The chosen mode; 0 x 0 when there is none (the caller's fatal error).
    uint32_t width, height, bits;
    // The text and flag handed back. The text may name another depth than the chosen mode: a
    // 1280x1024x16 window that is too large gets an 800 x 600 mode of 32 bits, but the text
    // becomes 800x600x16.
    const char* finalMode;
    bool finalFullScreen;
    // The requested mode is not the device's: the caller says so.
    bool requestedMissing = false;
};

// GoogleTest finds this overload through the type's namespace and prints the case name on failure,
// instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class VideoModeChoiceTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(VideoModeChoiceTest, PicksTheModeAndRewritesTheVariables)
{
    const ModeCase& c = GetParam();
    BuiltList list({Desktop(c.desktopWidth, c.desktopHeight)});
    // The next statement takes the first device, so an empty list has to end the test here.
    ASSERT_FALSE(list.drivers[0]->devices.empty());
    // The driver supplies the desktop and the device supplies the modes it can render.
    const DeviceList::ModeChoice choice = DeviceList::SelectVideoMode(*list.drivers[0], *list.drivers[0]->devices[0],
                                                                      c.videoMode, c.fullScreen, c.defaultMode);
    if (c.width == 0) {
        EXPECT_EQ(nullptr, choice.mode);
    } else {
        ASSERT_NE(nullptr, choice.mode);
        EXPECT_EQ(c.width, choice.mode->width);
        EXPECT_EQ(c.height, choice.mode->height);
        EXPECT_EQ(c.bits, choice.mode->bits);
    }
    EXPECT_EQ(c.finalMode, choice.videoMode);
    EXPECT_EQ(c.finalFullScreen, choice.fullScreen);
    // Set when the requested mode is not listed, and not when a listed one is merely too large for
    // a window.
    EXPECT_EQ(c.requestedMissing, choice.requestedMissing);
}

// Full screen tries the request, then the default, then 640x480x16: 1000x700x32 with default
// 999x555x32 ends at the last. A window must be smaller than the desktop, so 1024x768 on a
// 1024x768 desktop falls to the default size, and if that does not fit either, to the desktop's
// size. The word desktop, in any case, gives the desktop's mode, turns full screen on and keeps
// the text as typed. The case names become test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    DeviceList, VideoModeChoiceTest,
    ::testing::Values(
        ModeCase{"WindowedFits", 1280, 1024, "1024x768x32", false, "800x600x32", 1024, 768, 32, "1024x768x32", false},
        ModeCase{"WindowedTooLarge", 1024, 768, "1024x768x32", false, "800x600x32", 800, 600, 32, "800x600x32", false},
        ModeCase{"WindowedTooLargeKeepsTheAskedBits", 1024, 768, "1280x1024x16", false, "800x600x32", 800, 600, 32,
                 "800x600x16", false},
        ModeCase{"DesktopAnyCase", 1152, 864, "DeskTop", false, "800x600x32", 1152, 864, 32, "DeskTop", true},
        // A 24-bit mode is listed as 32 bits: asked for by its own depth, it is missing.
        ModeCase{"TwentyFourBitsAreMissing", 1280, 1024, "1024x768x24", true, "800x600x32", 800, 600, 32, "800x600x32",
                 true, true},
        ModeCase{"FullScreenExact", 1280, 1024, "1024x768x16", true, "800x600x32", 1024, 768, 16, "1024x768x16", true},
        ModeCase{"FullScreenMissingFallsToDefault", 1280, 1024, "1000x700x32", true, "800x600x32", 800, 600, 32,
                 "800x600x32", true, true},
        ModeCase{"DefaultMissingFallsTo640x480x16", 1280, 1024, "1000x700x32", true, "999x555x32", 640, 480, 16,
                 "640x480x16", true, true},
        ModeCase{"DefaultComparedInLowerCase", 1280, 1024, "1000X700X32", true, "1000x700x32", 640, 480, 16,
                 "640x480x16", true, true},
        ModeCase{"TooLargeOnASmallDesktop", 700, 500, "800x600x32", false, "800x600x32", 700, 500, 32, "700x500x32",
                 false},
        ModeCase{"TooLargeOnA640x480Desktop", 640, 480, "800x600x16", false, "800x600x32", 640, 480, 32, "640x480x16",
                 false},
        // Desktops smaller than 800 x 600 still list 640 x 480 and 800 x 600,
        // which full screen shows scaled down with bars: the 4:3 mode is kept
        // rather than the desktop's own shape.
        ModeCase{"FullScreenOnA720x450Desktop", 720, 450, "800x600x32", true, "800x600x32", 800, 600, 32, "800x600x32",
                 true},
        ModeCase{"FullScreenOnA800x450Desktop", 800, 450, "1024x768x16", true, "800x600x32", 800, 600, 32, "800x600x32",
                 true, true},
        ModeCase{"DefaultIs640x480x16OnA720x450Desktop", 720, 450, "1000x700x32", true, "640x480x16", 640, 480, 16,
                 "640x480x16", true, true},
        ModeCase{"DesktopOnA800x450Desktop", 800, 450, "desktop", false, "800x600x32", 800, 450, 32, "desktop", true},
        // The missing window size falls to the default, which does not fit.
        ModeCase{"FittingWindowOnA800x450Desktop", 800, 450, "700x400x16", false, "800x600x32", 800, 450, 32,
                 "800x450x32", false, true},
        ModeCase{"WindowTooLargeOnA800x450Desktop", 800, 450, "1024x768x32", false, "800x600x32", 800, 450, 32,
                 "800x450x32", false}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

TEST(DeviceListTest, NoModeAtAllIsLeftToTheCallersFatalError)
{
    // A device that lists nothing the chain can reach: neither the request,
    // the default, 640 x 480 x 16 nor the desktop's own size.
    platform::GraphicsDriver driver = Desktop(1280, 1024);
    // Replaces the desktop and mode list that Desktop filled in, so that each step of the chain
    // misses. The default 800x600x32 fails on depth alone, because 800 x 600 is listed with 16
    // bits only.
    driver.desktop = {720, 450, 32};
    driver.modes = {{1024, 768, 32}, {800, 600, 16}};
    BuiltList list({driver});
    const DeviceList::ModeChoice choice =
        DeviceList::SelectVideoMode(*list.drivers[0], *list.drivers[0]->devices[0], "1000x700x32", true, "800x600x32");
    // The result is a null mode and not some other listed mode, so a caller has to check it before
    // use. The full-screen flag comes back as it was passed.
    EXPECT_EQ(nullptr, choice.mode);
    EXPECT_TRUE(choice.fullScreen);
}

} // namespace
