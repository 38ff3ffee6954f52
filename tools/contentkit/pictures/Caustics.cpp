#include "tools/contentkit/pictures/Caustics.h"

#include <algorithm>
#include <cmath>

namespace ContentKit {

namespace {

constexpr float TwoPi = 6.28318530718f;

struct Wave {
    int kx, ky; // whole waves across the picture, so it tiles
    int cycles; // whole phase turns over the animation, so it loops
    float phase;
};

} // namespace

std::vector<Picture> CausticFrames(uint32_t size, uint32_t frameCount, uint32_t seed)
{
    // A few crossing wave trains; the caustic lines lie where their sum is
    // near zero, sharpened into thin bright ridges.
    std::vector<Wave> waves;
    uint32_t state = seed * 2654435761u + 1u;
    auto next = [&state](int span) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(span));
    };
    for (int i = 0; i < 5; ++i) {
        const int kx = next(7) - 3, ky = next(7) - 3;
        waves.push_back({kx == 0 && ky == 0 ? 2 : kx, ky, 1 + next(2), TwoPi * next(360) / 360.0f});
    }

    std::vector<Picture> frames;
    for (uint32_t f = 0; f < frameCount; ++f) {
        const float time = TwoPi * static_cast<float>(f) / static_cast<float>(std::max<uint32_t>(frameCount, 1));
        Picture picture(size, size, 1);
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                const float u = TwoPi * static_cast<float>(x) / size, v = TwoPi * static_cast<float>(y) / size;
                float sum = 0.0f;
                for (const Wave& wave : waves)
                    sum += std::sin(wave.kx * u + wave.ky * v + wave.cycles * time + wave.phase);
                const float ridge = std::pow(std::max(0.0f, 1.0f - std::fabs(sum) / 2.5f), 6.0f);
                const float light = 0.15f + 0.85f * ridge;
                picture.Set(x, y, {static_cast<uint8_t>(std::lround(255.0f * light)), 0, 0, 255});
            }
        }
        frames.push_back(std::move(picture));
    }
    return frames;
}

} // namespace ContentKit
