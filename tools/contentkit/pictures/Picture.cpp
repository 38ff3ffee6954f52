/*
 * Moves colours between Rgba and the packed channel bytes; the caller must keep x and y inside the
 * picture.
 */
#include "tools/contentkit/pictures/Picture.h"

namespace ContentKit {

void Picture::Set(uint32_t x, uint32_t y, Rgba color)
{
    uint8_t* pixel = At(x, y);
    const uint8_t values[4] = {color.r, color.g, color.b, color.a};
    for (uint32_t c = 0; c < channels; ++c)
        pixel[c] = values[c];
}

Rgba Picture::Get(uint32_t x, uint32_t y) const
{
    const uint8_t* pixel = At(x, y);
    if (channels == 1)
        return {pixel[0], pixel[0], pixel[0], 255};
    // A picture with three channels reads as fully opaque.
    return {pixel[0], pixel[1], pixel[2], channels == 4 ? pixel[3] : uint8_t(255)};
}

} // namespace ContentKit
