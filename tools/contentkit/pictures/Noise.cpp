/*
 * Sums layers of smoothed lattice noise for each pixel and uses the weighted average to mix two
 * colours. Lattice supplies repeatable corner values, Layer blends the four around a pixel, and
 * ValueNoise adds the layers. No state is kept, so pixels don't depend on the order they are
 * visited in.
 */
#include "tools/contentkit/pictures/Noise.h"

#include <algorithm>
#include <cmath>

namespace ContentKit {

namespace {

// A hash of a lattice point and the seed, in [0, 1].
float Lattice(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

float Smooth(float t)
{
    // The slope is zero at t = 0 and t = 1, so neighbouring cells meet without a visible crease.
    return t * t * (3.0f - 2.0f * t);
}

// One layer: cells of `cell` pixels, lattice wrapped so the layer tiles.
float Layer(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t cell, uint32_t seed)
{
    const uint32_t columns = std::max<uint32_t>(width / cell, 1);
    const uint32_t rows = std::max<uint32_t>(height / cell, 1);
    const uint32_t cx = x / cell, cy = y / cell;
    const float fx = Smooth(static_cast<float>(x % cell) / cell);
    const float fy = Smooth(static_cast<float>(y % cell) / cell);
    // The wrap joins the far edge to the near one: with width 8 and cell 2, x = 7 lies in cell 3
    // and blends column 3 with column 0.
    const uint32_t x0 = cx % columns, x1 = (cx + 1) % columns;
    const uint32_t y0 = cy % rows, y1 = (cy + 1) % rows;
    const float bottom = Lattice(x0, y0, seed) * (1 - fx) + Lattice(x1, y0, seed) * fx;
    const float top = Lattice(x0, y1, seed) * (1 - fx) + Lattice(x1, y1, seed) * fx;
    return bottom * (1 - fy) + top * fy;
}

uint8_t Mix(uint8_t a, uint8_t b, float t)
{
    return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

} // namespace

Picture ValueNoise(uint32_t width, uint32_t height, uint32_t channels, uint32_t cellSize, uint32_t octaves,
                   uint32_t seed, Rgba low, Rgba high)
{
    Picture picture(width, height, channels);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            float sum = 0.0f, weight = 1.0f, total = 0.0f;
            uint32_t cell = std::max<uint32_t>(cellSize, 1);
            for (uint32_t octave = 0; octave < octaves && cell > 0; ++octave) {
                sum += weight * Layer(x, y, width, height, cell, seed + octave * 101u);
                total += weight;
                weight *= 0.5f;
                // Halving ends at 0, which stops the loop before Layer would divide by it: a
                // cellSize of 2 gives two layers at most.
                cell /= 2;
            }
            // Dividing by the summed weights keeps t in 0..1 for any number of layers; without
            // layers the picture is all `low`.
            const float t = total > 0.0f ? sum / total : 0.0f;
            picture.Set(x, y,
                        {Mix(low.r, high.r, t), Mix(low.g, high.g, t), Mix(low.b, high.b, t), Mix(low.a, high.a, t)});
        }
    }
    return picture;
}

} // namespace ContentKit
