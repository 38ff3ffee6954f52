#pragma once
// Copies the presented frame out of the graphics device for screenshots and
// movies. Called on the main thread, which owns the OpenGL context.
#include "platform/graphics/GraphicsResult.h"

#include <cstdint>
#include <vector>

namespace platform {

class GraphicsDevice;

class FrameReadBack {
public:
    // Reads the device's back buffer as 4 bytes per pixel (blue, green, red,
    // alpha), bottom row first, at the display mode's size: after Present, the
    // frame just shown. SurfaceLost while the device's frame is lost.
    static GraphicsResult Read(GraphicsDevice& device, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height);
};

} // namespace platform
