/*
 * Colours each pixel by whether its cell column plus its cell row is even; cellSize divides both,
 * so it must be above zero.
 */
#include "tools/contentkit/pictures/Checkerboard.h"

namespace ContentKit {

Picture Checkerboard(uint32_t width, uint32_t height, uint32_t channels, uint32_t cellSize, Rgba first, Rgba second)
{
    Picture picture(width, height, channels);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture.Set(x, y, ((x / cellSize + y / cellSize) % 2 == 0) ? first : second);
    return picture;
}

} // namespace ContentKit
