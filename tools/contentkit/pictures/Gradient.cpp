/*
 * Blends two colours along one axis in whole-number arithmetic, so the first and last rows or
 * columns hold the given colours exactly.
 */
#include "tools/contentkit/pictures/Gradient.h"

namespace ContentKit {

namespace {

uint8_t Mix(uint8_t a, uint8_t b, uint32_t step, uint32_t steps)
{
    // A picture one pixel high or wide passes 0 steps and takes the first colour, where the
    // division below would fail.
    if (steps == 0)
        return a;
    // Adding half of steps rounds to nearest: 0 to 255 at step 4 of 7 gives (1020 + 3) / 7 = 146,
    // not 145.
    return static_cast<uint8_t>((a * (steps - step) + b * step + steps / 2) / steps);
}

Rgba Mix(Rgba a, Rgba b, uint32_t step, uint32_t steps)
{
    return {Mix(a.r, b.r, step, steps), Mix(a.g, b.g, step, steps), Mix(a.b, b.b, step, steps),
            Mix(a.a, b.a, step, steps)};
}

} // namespace

Picture VerticalGradient(uint32_t width, uint32_t height, uint32_t channels, Rgba bottom, Rgba top)
{
    Picture picture(width, height, channels);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture.Set(x, y, Mix(bottom, top, y, height - 1));
    return picture;
}

Picture HorizontalGradient(uint32_t width, uint32_t height, uint32_t channels, Rgba left, Rgba right)
{
    Picture picture(width, height, channels);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture.Set(x, y, Mix(left, right, x, width - 1));
    return picture;
}

} // namespace ContentKit
