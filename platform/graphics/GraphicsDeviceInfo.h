#pragma once
// Description of one rendering device of a driver, as the driver list offers it.
#include <cstdint>
#include <string>

namespace platform {

// The kinds of device, in the engine's order of preference: hardware with
// transform and lighting, plain hardware, software, reference.
enum class GraphicsDeviceKind {
    HardwareTransformAndLighting,
    Hardware,
    Software,
    Reference,
};

struct GraphicsDeviceInfo {
    GraphicsDeviceKind kind = GraphicsDeviceKind::Software;
    std::string name;
    std::string description;
    // The device rasterises on a GPU (it is the hardware device).
    bool hardware = false;
    // Render depths the device can draw into.
    bool renders16 = true;
    bool renders32 = true;
    // Capabilities.
    uint32_t textureUnits = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxAnisotropy = 0;
    uint32_t maxLights = 0;
    // Every device here draws with a depth buffer.
    bool needsDepthBuffer = true;
};

} // namespace platform
