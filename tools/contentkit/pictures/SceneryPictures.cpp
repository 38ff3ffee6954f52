/*
 * Computes scenery textures pixel by pixel from formulas, with sand, rock and caustic light built
 * on top of ValueNoise and CausticFrames. Many formulas work at pixel centres, either in u and v
 * from 0 to 1 with v growing upwards, or in the distance that Radius gives. Where a shape needs
 * soft edges, its opacity is a separate one-channel picture, written through the red value.
 * Nothing is kept between calls, so the same arguments give the same picture.
 */
#include "tools/contentkit/pictures/SceneryPictures.h"

#include "tools/contentkit/pictures/Caustics.h"
#include "tools/contentkit/pictures/Noise.h"

#include <algorithm>
#include <cmath>

namespace ContentKit {

namespace {

constexpr float Pi = 3.14159265f;

uint8_t Byte(float value)
{
    // The clamp must come before the narrowing: 300 becomes 255, where the cast alone would wrap
    // it to 44.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    // Callers rely on this clamp: SpeckPicture passes distances above 1 in the corners, and the
    // water's shimmer can push t below 0.
    t = std::clamp(t, 0.0f, 1.0f);
    return {Byte(a.r + (b.r - a.r) * t), Byte(a.g + (b.g - a.g) * t), Byte(a.b + (b.b - a.b) * t),
            Byte(a.a + (b.a - a.a) * t)};
}

Rgba Scale(Rgba c, float k)
{
    return {Byte(c.r * k), Byte(c.g * k), Byte(c.b * k), c.a};
}

// Distance of a pixel centre from the picture's centre, 0 there and 1 at the
// middle of an edge.
float Radius(uint32_t x, uint32_t y, uint32_t size)
{
    // With size 4 the first pixel centre lies at (0.5 - 2) / 2 = -0.75 on each axis, so the corner
    // pixel has radius 1.06. Corners therefore exceed 1, and callers have to fade out or cut off
    // before them.
    const float half = size * 0.5f;
    const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
    return std::sqrt(dx * dx + dy * dy);
}

Rgba Hue(float h, float saturation, float value)
{
    // Only the fraction counts, so callers may pass hue + 0.5 without wrapping it. Each channel
    // below is a clamped ramp: 0 gives red, 1/6 yellow, 1/3 green and 2/3 blue. Lower saturation
    // pulls the channels towards white.
    h = h - std::floor(h);
    const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
    const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
    auto channel = [&](float c) { return Byte(255.0f * value * (1.0f - saturation + saturation * c)); };
    return {channel(r), channel(g), channel(b), 255};
}

} // namespace

std::vector<Picture> CausticLightFrames(uint32_t size, uint32_t frameCount, uint32_t seed)
{
    std::vector<Picture> frames = CausticFrames(size, frameCount, seed);
    for (Picture& frame : frames)
        for (uint8_t& value : frame.pixels) {
            // CausticFrames never goes below 0.15 of full light, which is stored as 38, and 217 is
            // the rest up to 255. The web is thus stretched to 0..1 and then lifted, so the
            // darkest spots become 140 and the ridges stay at 255.
            const float ridge = std::clamp((value - 38.0f) / 217.0f, 0.0f, 1.0f);
            value = Byte(140.0f + 115.0f * ridge);
        }
    return frames;
}

Picture BubblePicture(uint32_t size)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float r = Radius(x, y, size);
            // The rim is a bell curve around radius 0.85; at radius 1 it has dropped to about
            // 0.03, so the picture's edge doesn't cut it visibly.
            const float rim = std::exp(-std::pow((r - 0.85f) / 0.08f, 2.0f));
            const float body = r < 0.85f ? 0.12f : 0.0f;
            // The highlight sits off centre to the upper left, as v grows upwards.
            const float hx = (x + 0.5f) / size - 0.35f, hy = (y + 0.5f) / size - 0.68f;
            const float highlight = std::exp(-(hx * hx + hy * hy) / 0.004f);
            // Limiting the sum before tinting keeps the bluish ratio where rim and highlight
            // overlap; clamping each channel later would turn it white.
            const float light = std::min(1.0f, rim * 0.9f + body + highlight);
            picture.Set(x, y, {Byte(200 * light), Byte(235 * light), Byte(255 * light), 255});
        }
    return picture;
}

Picture SparkPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float r = Radius(x, y, size);
            // At radius 1 the curve would still leave 0.6 of 255, which rounds to 1; the cut makes
            // the corners fully black.
            const float glow = std::exp(-r * r * 6.0f) * (r < 1.0f ? 1.0f : 0.0f);
            const float core = std::exp(-r * r * 40.0f);
            // Both terms are 1 in the centre, giving a nearly white 255, 255, 240. The core fades
            // faster, which leaves the orange glow around it.
            picture.Set(x, y, {Byte(255 * glow), Byte(190 * glow + 65 * core), Byte(90 * glow + 150 * core), 255});
        }
    return picture;
}

Picture SpeckPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float r = Radius(x, y, size);
            picture.Set(x, y, Mix({255, 255, 245, 255}, {170, 190, 180, 255}, r));
        }
    return picture;
}

Picture SpeckOpacity(uint32_t size)
{
    Picture picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float r = Radius(x, y, size);
            // Fully opaque up to radius 1/6, then falling evenly to 0 at radius 1; the clamp keeps
            // the corners at 0.
            picture.Set(x, y, {Byte(255.0f * std::clamp(1.2f - r * 1.2f, 0.0f, 1.0f)), 0, 0, 255});
        }
    return picture;
}

Picture ShadowPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    // One flat colour: the shadow's shape comes entirely from ShadowOpacity.
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
            picture.Set(x, y, {12, 22, 30, 255});
    return picture;
}

Picture ShadowOpacity(uint32_t size)
{
    Picture picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float r = Radius(x, y, size);
            // Half a cosine wave: 0.75 in the centre, 0.375 at radius 0.5 and a flat end at 1.
            // Beyond that the cosine would rise again in the corners, hence the cut.
            const float a = r >= 1.0f ? 0.0f : 0.75f * (0.5f + 0.5f * std::cos(Pi * r));
            picture.Set(x, y, {Byte(255 * a), 0, 0, 255});
        }
    return picture;
}

FishAtlas MakeFishAtlas(uint32_t cellSize, uint32_t columns, uint32_t rows, uint32_t fishCount)
{
    // Both pictures share one cell layout. Cells without a fish stay zero, so they are black and
    // transparent, and fish beyond columns * rows are dropped.
    FishAtlas atlas{Picture(cellSize * columns, cellSize * rows, 3), Picture(cellSize * columns, cellSize * rows, 1)};
    for (uint32_t fish = 0; fish < fishCount && fish < columns * rows; ++fish) {
        // Cell 0 is the top-left cell of the picture; rows are stored bottom first.
        const uint32_t x0 = (fish % columns) * cellSize;
        // With 4 columns and 2 rows, fish 5 gets x0 = 1 cell and y0 = (2 - 1 - 1) = 0, the second
        // cell of the bottom row.
        const uint32_t y0 = (rows - 1 - fish / columns) * cellSize;
        // Hues step 0, 0.38, 0.76, 0.15 and so on, so fish next to each other differ clearly. All
        // traits derive from the index alone, so a fish looks the same whatever fishCount is.
        const float hue = std::fmod(fish * 0.381966f, 1.0f);
        const Rgba body = Hue(hue, 0.55f + 0.4f * ((fish * 7) % 5) / 4.0f, 0.95f);
        const Rgba belly = Mix(body, {255, 250, 230, 255}, 0.6f);
        const Rgba marking = (fish % 3 == 0) ? Rgba{30, 30, 40, 255} : Hue(hue + 0.5f, 0.8f, 0.9f);
        const Rgba fin = Mix(body, marking, 0.5f);
        // Body shape: length share of the body against the tail, and height.
        const float bodyEnd = 0.68f + 0.1f * ((fish * 3) % 4) / 3.0f;
        // Each multiplier shares no factor with its divisor, so consecutive fish run through all
        // remainders: 4 body lengths, 7 heights and 5 tail spreads. The different periods keep the
        // combinations from repeating early.
        const float height = 0.22f + 0.22f * ((fish * 5) % 7) / 6.0f;
        const float tailSpread = 0.18f + 0.2f * ((fish * 11) % 5) / 4.0f;
        const int pattern = static_cast<int>(fish % 5);
        for (uint32_t y = 0; y < cellSize; ++y)
            for (uint32_t x = 0; x < cellSize; ++x) {
                const float u = (x + 0.5f) / cellSize, v = (y + 0.5f) / cellSize - 0.5f;
                // Body: an egg shape from u = 0.06 (head) to bodyEnd.
                const float bu = (u - 0.06f) / (bodyEnd - 0.06f);
                // Serves as opacity and as rank: 1 for the body, 0.85 for the dorsal fin, 0.9 for
                // the tail. Later shapes test it so as not to paint over the body.
                float inside = 0.0f;
                Rgba colour = body;
                if (bu >= 0.0f && bu <= 1.0f) {
                    // The root term is an ellipse that peaks at bu = 0.5, and the last factor
                    // slims it towards the tail. A height of 0.22 gives 0.18 there; the tallest
                    // fish reaches about 0.37, which leaves room for the fin inside the cell's
                    // 0.5.
                    const float half =
                        height * std::sqrt(std::max(0.0f, bu * (1.0f - bu))) * 2.0f * (1.0f - 0.35f * bu);
                    if (std::fabs(v) <= half) {
                        inside = 1.0f;
                        // Runs from -1 at the belly to 1 at the back, so patterns follow the
                        // body's outline. The lower bound avoids dividing by zero at the tips,
                        // where half is 0.
                        const float across = v / std::max(half, 1e-3f);
                        colour = Mix(body, belly, std::clamp(-across, 0.0f, 1.0f));
                        bool mark = false;
                        switch (pattern) {
                        case 0:
                            // Bars start at bu 0.2, 0.4, 0.6 and 0.8; the second test drops the
                            // one on the nose.
                            mark = std::fmod(bu * 5.0f, 1.0f) < 0.28f && bu > 0.2f;
                            break;
                        case 1: {
                            const float sx = std::fmod(bu * 6.0f, 1.0f) - 0.5f;
                            // Adding 2 keeps the argument from going negative, as fmod would then
                            // return a negative remainder and shift the spots below the middle.
                            const float sy = std::fmod(across * 2.0f + 2.0f, 1.0f) - 0.5f;
                            mark = sx * sx + sy * sy < 0.08f && across > -0.3f;
                            break;
                        }
                        case 2:
                            mark = std::fabs(across - 0.05f) < 0.18f;
                            break;
                        case 3:
                            mark = bu > 0.55f && bu < 0.72f;
                            break;
                        default:
                            mark = across > 0.55f;
                            break;
                        }
                        if (mark)
                            colour = marking;
                        // Shading towards the edges, an eye and a gill line.
                        colour = Scale(colour, 1.0f - 0.35f * across * across);
                        // Drawn after marking and shading, so neither covers the eye. The factor 9
                        // makes it three times narrower in bu than in across: the pupil reaches
                        // 0.14 in across but 0.047 in bu, and the pale ring reaches 0.22 in
                        // across.
                        const float ex = bu - 0.14f, ey = across - 0.25f;
                        if (ex * ex * 9.0f + ey * ey < 0.02f)
                            colour = {15, 15, 20, 255};
                        else if (ex * ex * 9.0f + ey * ey < 0.05f)
                            colour = {245, 245, 240, 255};
                        if (std::fabs(bu - 0.26f) < 0.012f && std::fabs(across) < 0.6f)
                            colour = Scale(colour, 0.7f);
                    }
                    // Dorsal fin over the middle of the back.
                    if (!inside && v > 0 && bu > 0.3f && bu < 0.7f &&
                        v < half + 0.12f * std::sin(Pi * (bu - 0.3f) / 0.4f)) {
                        // The sine raises the fin from nothing at bu 0.3 to 0.12 at 0.5 and back,
                        // so it meets the back without a step.
                        inside = 0.85f;
                        colour = fin;
                    }
                }
                // Tail: a fork widening from the body's end to the cell's edge.
                if (u > bodyEnd - 0.04f && u < 0.98f) {
                    // Runs from 0 to 1 between bodyEnd - 0.04 and 0.98; the 0.04 of overlap closes
                    // the gap where the body tapers to a point.
                    const float t = (u - bodyEnd + 0.04f) / (0.98f - bodyEnd + 0.04f);
                    const float spread = 0.04f + tailSpread * t;
                    // Multiplied by fish % 2 below, so only odd fish get the fork, which opens to
                    // 0.1 on either side at the tail's end.
                    const float notch = 0.1f * t * t;
                    if (std::fabs(v) < spread && std::fabs(v) > notch * (fish % 2)) {
                        inside = std::max(inside, 0.9f);
                        // Where the body already set 1, its colour stays and the tail appears to
                        // come from behind it.
                        if (inside < 1.0f)
                            colour = Mix(fin, marking, t * 0.5f);
                    }
                }
                // Pixels outside the fish keep the body colour at zero opacity, so filtering
                // across the outline doesn't bring in black.
                atlas.colour.Set(x0 + x, y0 + y, colour);
                atlas.opacity.Set(x0 + x, y0 + y, {Byte(255 * inside), 0, 0, 255});
            }
    }
    return atlas;
}

Picture SubmarinePicture(uint32_t size)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            Rgba colour = Mix({200, 150, 20, 255}, {255, 215, 60, 255}, v);
            // Eight dark seams, one at the start of each eighth. Every second one runs through a
            // porthole's middle, so the portholes have to be drawn afterwards.
            if (std::fmod(u * 8.0f, 1.0f) < 0.03f)
                colour = Scale(colour, 0.7f);
            // px repeats four times across while py doesn't repeat, so the glass radius 0.16 spans
            // 0.08 of the width and, with the factor 4, 0.16 of the height.
            const float px = std::fmod(u * 4.0f, 1.0f) - 0.5f, py = v - 0.6f;
            const float r = std::sqrt(px * px + py * py * 4.0f);
            if (r < 0.16f)
                colour = Mix({40, 90, 140, 255}, {150, 210, 240, 255}, 1.0f - r / 0.16f);
            else if (r < 0.2f)
                colour = {110, 110, 100, 255};
            picture.Set(x, y, colour);
        }
    return picture;
}

Picture SandPicture(uint32_t size)
{
    Picture noise = ValueNoise(size, size, 3, size / 8, 4, 7, {170, 150, 105, 255}, {232, 214, 168, 255});
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Three whole waves upwards, bent by one whole wave sideways, so the ripple tiles like
            // the noise. The factor stays within 0.84 and 1 and only darkens.
            const float ripple =
                0.92f + 0.08f * std::sin(2.0f * Pi * (3.0f * y / size + 0.15f * std::sin(2.0f * Pi * x / size)));
            noise.Set(x, y, Scale(noise.Get(x, y), ripple));
        }
    return noise;
}

Picture RockPicture(uint32_t size)
{
    Picture rock = ValueNoise(size, size, 3, size / 4, 5, 11, {70, 66, 60, 255}, {150, 140, 122, 255});
    // Its own seed keeps the moss patches independent of the stone's light and dark spots.
    const Picture moss = ValueNoise(size, size, 1, size / 4, 3, 23, {0, 0, 0, 255}, {255, 0, 0, 255});
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Noise up to 150 leaves bare rock and 230 gives full moss; 190 gives m = 0.5, a blend
            // of 0.35. The 0.7 lets some stone show through everywhere.
            const float m = std::clamp((moss.Get(x, y).r - 150.0f) / 80.0f, 0.0f, 1.0f);
            rock.Set(x, y, Mix(rock.Get(x, y), {60, 110, 55, 255}, m * 0.7f));
        }
    return rock;
}

Picture WaterBackdropPicture(uint32_t width, uint32_t height)
{
    Picture picture(width, height, 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const float v = (y + 0.5f) / height;
            // Three whole waves across make the picture tile sideways. Multiplied by v below, the
            // shimmer dies out towards the floor, and squaring v keeps the lower half dark.
            const float shimmer = 0.04f * std::sin(2.0f * Pi * (x * 3.0f / width + v * 2.0f));
            picture.Set(x, y, Mix({8, 32, 70, 255}, {40, 130, 160, 255}, v * v + shimmer * v));
        }
    return picture;
}

Picture LightRayPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size;
            // Both sines make whole turns across the width, so the streaks tile; their product
            // keeps the factor within 0.5 and 1.
            const float streak = 0.75f + 0.25f * std::sin(2.0f * Pi * (u * 3.0f)) * std::sin(2.0f * Pi * u * 7.0f);
            picture.Set(x, y, Scale({255, 240, 200, 255}, streak));
        }
    return picture;
}

Picture LightRayOpacity(uint32_t size)
{
    Picture picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const float across = std::sin(Pi * u);
            // The squared sine fades softly to 0 at both sides and v fades the ray downwards. The
            // peak of 110, at the top middle, keeps it translucent.
            picture.Set(x, y, {Byte(110.0f * across * across * v), 0, 0, 255});
        }
    return picture;
}

Picture FrondPicture(uint32_t size, Rgba dark, Rgba light)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const float vein = std::exp(-std::pow((u - 0.5f) / 0.04f, 2.0f));
            // Using the distance from the midrib mirrors the bands, which slope downwards on both
            // sides.
            const float side = 0.85f + 0.15f * std::sin(2.0f * Pi * (v * 10.0f + std::fabs(u - 0.5f) * 3.0f));
            // The midrib is blended in last, so the side bands don't darken it.
            picture.Set(x, y, Mix(Scale(Mix(dark, light, v * 0.6f), side), light, vein * 0.7f));
        }
    return picture;
}

Picture FrondOpacity(uint32_t size)
{
    Picture picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            // Narrows to a point at v = 1, with six waves notching the edge; it stays below 0.42,
            // so the leaf never touches the picture's sides.
            const float half = 0.42f * (1.0f - v * v) * (0.85f + 0.15f * std::sin(2.0f * Pi * v * 6.0f));
            const float edge = half - std::fabs(u - 0.5f);
            // Opacity grows from 0 on the outline to full 1/40 of the width inside it, which
            // smooths the edge.
            picture.Set(x, y, {Byte(255.0f * std::clamp(edge * 40.0f, 0.0f, 1.0f)), 0, 0, 255});
        }
    return picture;
}

Picture RainbowPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    // Hue climbs one full turn from bottom to top, so it starts and ends near red and the picture
    // also tiles upwards.
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
            picture.Set(x, y, Hue((y + 0.5f) / size, 0.85f, 1.0f));
    return picture;
}

} // namespace ContentKit
