#include "tools/contentkit/pictures/AquariumPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ContentKit {

namespace {

constexpr float Pi = 3.14159265f;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    t = Clamp01(t);
    auto channel = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

Rgba Scale(Rgba c, float k)
{
    auto channel = [k](uint8_t x) {
        return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, x * k))));
    };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

uint32_t Step(uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFFu;
}

// Smooth value noise over a lattice of the given period, 0..1.
float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float Noise(float x, float y, uint32_t seed)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fractal(float x, float y, uint32_t seed)
{
    return 0.55f * Noise(x, y, seed) + 0.3f * Noise(x * 2.1f, y * 2.1f, seed + 1) +
           0.15f * Noise(x * 4.3f, y * 4.3f, seed + 2);
}

struct Rock {
    float x, y, rx, ry; // centre and radii in picture units (0..1 of the width for both axes)
};

} // namespace

Picture AquariumBackPicture(uint32_t width, uint32_t height, const AquariumLook& look)
{
    Picture picture(width, height, 3);
    const float aspect = static_cast<float>(height) / width;
    // Rocks lie on the sand, the big ones further back.
    std::vector<Rock> rocks;
    uint32_t state = look.seed * 2654435761u + 11u;
    for (uint32_t i = 0; i < look.rockCount; ++i) {
        Rock rock;
        rock.x = (i + 0.5f) / look.rockCount + ((Step(state) % 100) - 50) / 600.0f;
        const float depth = (Step(state) % 100) / 100.0f; // 0 front, 1 back
        rock.y = (look.sandLine * (0.25f + 0.7f * depth)) / aspect;
        rock.rx = (0.045f + (Step(state) % 100) / 1400.0f) * (1.3f - 0.5f * depth);
        rock.ry = rock.rx * (0.55f + (Step(state) % 40) / 100.0f);
        rocks.push_back(rock);
    }
    // The front rocks are drawn last.
    std::sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.y > b.y; });

    for (uint32_t py = 0; py < height; ++py)
        for (uint32_t px = 0; px < width; ++px) {
            const float u = (px + 0.5f) / width, v = (py + 0.5f) / height;
            // Water: light near the surface, deep towards the floor, with
            // slow bands of brighter water.
            const float band = 0.05f * std::sin(2.0f * Pi * (u * 1.5f + v * 0.7f)) * v;
            Rgba colour = Mix(look.waterDeep, look.waterTop, std::pow(v, 1.3f) + band);
            // The back wall: a ragged rocky ridge whose colour fades into the
            // water with height.
            const float ridge = look.sandLine + 0.12f + 0.18f * Fractal(u * 4.0f, 0.5f, look.seed + 7) +
                                0.05f * std::sin(u * 9.0f + look.seed);
            if (v < ridge) {
                const float up = Clamp01((v - look.sandLine) / (ridge - look.sandLine + 0.001f));
                const float grain = Fractal(u * 24.0f, v * 18.0f, look.seed + 3);
                const Rgba wall = Scale(look.wall, 0.75f + 0.45f * grain);
                // Almost water at the ridge's top, plainest at its foot.
                colour = Mix(wall, colour, 0.25f + 0.7f * up);
            }
            // The sand: its back edge wavy, ripples running across, darker
            // towards the back and lit by caustic light.
            const float edge = look.sandLine + 0.025f * std::sin(u * 7.0f + look.seed) +
                               0.02f * Fractal(u * 6.0f, 1.5f, look.seed + 5);
            if (v < edge) {
                const float back = v / edge;
                const float ripple =
                    0.5f + 0.5f * std::sin(2.0f * Pi * (v * 38.0f + 1.5f * Fractal(u * 5.0f, v * 5.0f, look.seed + 9)));
                const float grain = Hash(static_cast<int>(px), static_cast<int>(py), look.seed) - 0.5f;
                Rgba sand = Mix(look.sandDark, look.sandLight, 0.35f + 0.45f * ripple + 0.3f * grain);
                const float caustic = std::pow(std::fabs(std::sin(u * 31.0f + std::sin(v * 47.0f) * 1.7f) *
                                                         std::sin(v * 43.0f + std::sin(u * 29.0f) * 1.9f)),
                                               6.0f);
                sand = Scale(sand, (1.0f - 0.35f * back) * (1.0f + 0.35f * caustic));
                // The sand melts into the water haze at its back edge.
                colour = Mix(sand, colour, Clamp01((back - 0.8f) * 3.5f) * 0.6f);
            }
            // Rocks with their contact shadows on the sand.
            const float y = v / aspect;
            for (const Rock& rock : rocks) {
                const float sx = (u - rock.x) / (rock.rx * 1.4f),
                            sy = (y - (rock.y - rock.ry * 0.35f)) / (rock.ry * 0.5f);
                const float shadow = sx * sx + sy * sy;
                if (shadow < 1.0f)
                    colour = Scale(colour, 0.65f + 0.35f * shadow);
                const float lumpy = 1.0f + 0.12f * (Fractal(u * 30.0f, y * 30.0f, look.seed + 17) - 0.5f);
                const float dx = (u - rock.x) / rock.rx, dy = (y - rock.y) / rock.ry;
                const float r2 = (dx * dx + dy * dy) / (lumpy * lumpy);
                if (r2 < 1.0f && dy > -0.35f) {
                    // A dome lit from above and to the left.
                    const float nz = std::sqrt(1.0f - r2);
                    const float light = Clamp01(-0.45f * dx + 0.75f * dy + 0.6f * nz);
                    const float grain = Fractal(u * 40.0f, y * 40.0f, look.seed + 21);
                    Rgba stone = Scale(look.rock, 0.35f + 0.85f * light + 0.25f * (grain - 0.5f));
                    // Moss on the tops.
                    if (dy > 0.3f && grain > 0.55f)
                        stone = Mix(stone, {70, 120, 60, 255}, (grain - 0.55f) * 2.5f * dy);
                    // The back rocks a little lost in the water.
                    colour = Mix(stone, look.waterDeep, Clamp01(rock.y * aspect / look.sandLine - 0.6f) * 0.4f);
                }
            }
            picture.Set(px, py, colour);
        }
    return picture;
}

Picture AquariumRayPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size;
            const float streak = 0.7f + 0.3f * std::sin(2.0f * Pi * u * 3.0f) * std::sin(2.0f * Pi * u * 5.0f);
            picture.Set(x, y, Scale({200, 230, 220, 255}, streak));
        }
    return picture;
}

Picture AquariumRayOpacity(uint32_t size)
{
    Picture picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const float across = std::sin(Pi * u);
            const float alpha = 0.55f * across * across * std::pow(v, 1.4f);
            const uint8_t a = static_cast<uint8_t>(std::lround(255.0f * Clamp01(alpha)));
            picture.Set(x, y, {a, a, a, 255});
        }
    return picture;
}

} // namespace ContentKit
