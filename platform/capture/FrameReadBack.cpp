/*
 * Has the device prepare its frame, then copies it with glReadPixels; a failed preparation leaves
 * the caller's outputs untouched.
 */
#include "platform/capture/FrameReadBack.h"

#include "platform/graphics/GraphicsDevice.h"

#include <GL/gl.h>

namespace platform {

GraphicsResult FrameReadBack::Read(GraphicsDevice& device, std::vector<uint8_t>& pixels, uint32_t& width,
                                   uint32_t& height)
{
    const GraphicsResult prepared = device.PrepareFrameRead();
    if (Failed(prepared))
        return prepared;
    width = device.Mode().width;
    height = device.Mode().height;
    // Widening to size_t first avoids 32-bit overflow, and glReadPixels needs the full size
    // allocated beforehand.
    pixels.assign(size_t(width) * height * 4, 0);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return glGetError() == GL_NO_ERROR ? GraphicsResult::Ok : GraphicsResult::Generic;
}

} // namespace platform
