#pragma once
// The render device's list of display drivers, devices and modes, the choice
// of a device and the choice of a video mode: pure logic over what the
// platform enumerated and the video settings, with no device and no log, so
// that every desktop and setting can be tried without a display.
#include "engine/render/DisplayDriver.h"

#include "platform/graphics/GraphicsDriver.h"

#include <string>
#include <vector>

namespace VantorEngine {

class DeviceList {
public:
    struct DeviceChoice {
        DisplayDriver* driver = nullptr;
        DisplayDevice* device = nullptr;
    };

    struct ModeChoice {
        // The device's mode to use; null when no compatible mode exists.
        DeviceMode* mode = nullptr;
        // v_mode and v_fullscreen as the choice leaves them.
        std::string videoMode;
        bool fullScreen = false;
        // The requested mode is not the device's, so another one was taken.
        bool requestedMissing = false;
    };

    // Appends one driver per enumerated driver: its modes of at least
    // 640 x 400, largest first, and its devices, each with the modes it can
    // render at (a 24-bit mode is recorded as 32). A device that is not
    // hardware on a driver that is not the primary one, and a device without
    // a mode, are left out.
    static void Build(const std::vector<platform::GraphicsDriver>& sources, std::vector<DisplayDriver*>& drivers);

    // The best device of the usable drivers: hardware with transform and
    // lighting, plain hardware (both skipped when softwareOnly), software,
    // reference; a later device replaces an earlier one of its kind. Both
    // null when there is none.
    static DeviceChoice ChooseDevice(const std::vector<DisplayDriver*>& drivers, bool softwareOnly);

    // The mode of the device for the requested v_mode ("desktop" in any case
    // for the driver's desktop, which turns full screen on) and v_fullscreen.
    // Full screen, or a window that fits inside the desktop, needs the exact
    // mode; a missing one falls back to defaultMode, then to "640x480x16",
    // then to the desktop's own size, and the mode is null only when even
    // that is not listed. A window too large for the desktop gets the largest
    // 4:3-friendly mode inside it. defaultMode is v_mode's default.
    static ModeChoice SelectVideoMode(const DisplayDriver& driver, DisplayDevice& device, const std::string& videoMode,
                                      bool fullScreen, const std::string& defaultMode);
};

} // namespace VantorEngine
