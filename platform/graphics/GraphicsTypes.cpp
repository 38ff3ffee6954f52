/*
 * Packs a float colour into one ARGB word, clamping and rounding each channel: 0.5 gives 127.5 +
 * 0.5, so 128.
 */
#include "platform/graphics/GraphicsTypes.h"

namespace platform {

namespace {
uint32_t PackChannel(float value)
{
    if (value >= 1.0f)
        return 255;
    if (value <= 0.0f)
        return 0;
    return static_cast<uint32_t>(value * 255.0f + 0.5f);
}
} // namespace

uint32_t PackColor(const DeviceColor& color)
{
    return PackChannel(color.a) << 24 | PackChannel(color.r) << 16 | PackChannel(color.g) << 8 | PackChannel(color.b);
}

} // namespace platform
