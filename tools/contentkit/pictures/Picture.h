#pragma once
// A picture made by the content kit, laid out as the engine's images are:
// rows bottom row first, 1 (grey), 3 (red, green, blue) or 4 channels (and
// alpha) per pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ContentKit {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Picture {
    Picture() = default;
    Picture(uint32_t width, uint32_t height, uint32_t channels)
        : width(width), height(height), channels(channels), pixels(std::size_t(width) * height * channels)
    {}

    uint8_t* At(uint32_t x, uint32_t y) { return pixels.data() + (std::size_t(y) * width + x) * channels; }
    const uint8_t* At(uint32_t x, uint32_t y) const { return pixels.data() + (std::size_t(y) * width + x) * channels; }
    // Stores the colour in as many channels as the picture has (grey: the red value).
    void Set(uint32_t x, uint32_t y, Rgba color);
    Rgba Get(uint32_t x, uint32_t y) const;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t channels = 0;
    std::vector<uint8_t> pixels;
};

} // namespace ContentKit
