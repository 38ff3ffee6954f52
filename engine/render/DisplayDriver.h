#pragma once
// One display driver of the machine: its usable rendering devices, the
// desktop's settings and every display mode of at least 640 x 400, largest
// first.
#include "engine/render/DisplayDevice.h"

#include "platform/graphics/DisplayMode.h"

#include <string>
#include <vector>

namespace VantorEngine {

struct DisplayDriver {
    DisplayDriver() = default;
    // It owns its devices: a copy would delete them twice.
    DisplayDriver(const DisplayDriver&) = delete;
    DisplayDriver& operator=(const DisplayDriver&) = delete;
    ~DisplayDriver()
    {
        for (DisplayDevice* device : devices)
            delete device;
    }

    std::vector<DisplayDevice*> devices;
    // Set by the device choice.
    DisplayDevice* currentDevice = nullptr;
    std::string description;
    // The driver of the primary display.
    bool primary = false;
    // It can render into a window and is the primary display's driver.
    bool usable = false;
    // The desktop's size and depth when the list was built.
    platform::DisplayMode desktop;
    // Sorted by width, then height, then bit depth, largest first.
    std::vector<platform::DisplayMode> displayModes;
};

} // namespace VantorEngine
