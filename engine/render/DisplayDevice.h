#pragma once
// One rendering device of a display driver, with the display modes it can
// draw in (in the driver's order) and the mode chosen for it.
#include "engine/render/DeviceMode.h"

#include "platform/graphics/GraphicsDeviceInfo.h"

#include <string>
#include <vector>

namespace VantorEngine {

struct DisplayDevice {
    DisplayDevice() = default;
    // It owns its modes: a copy would delete them twice.
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;
    ~DisplayDevice()
    {
        for (DeviceMode* mode : modes)
            delete mode;
    }

    std::vector<DeviceMode*> modes;
    // Set by the video-mode choice.
    DeviceMode* currentMode = nullptr;
    // Whether the device was last created full screen.
    bool fullScreen = false;
    std::string name;
    std::string description;
    // What the driver list told of the device: its kind and capabilities.
    platform::GraphicsDeviceInfo info;
    // The device rasterises in hardware.
    bool hardware = false;
};

} // namespace VantorEngine
