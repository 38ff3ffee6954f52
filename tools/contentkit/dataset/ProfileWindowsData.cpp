#include "tools/contentkit/dataset/ProfileWindowsData.h"

#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/JpegWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ContentKit {

namespace fs = std::filesystem;

namespace {

struct Colour {
    float r, g, b;
};

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t Byte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Signed distance from a point to a rounded rectangle centred in the band
// (negative inside).
float BandDistance(float px, float py, float width, float height, float inset, float radius)
{
    const float qx = std::fabs(px - width * 0.5f) - (width * 0.5f - inset - radius);
    const float qy = std::fabs(py - height * 0.5f) - (height * 0.5f - inset - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// How a band looks: the glass's tint, how much of the row shows through it,
// the brass of its rim and whether pearls sit at its ends.
struct BandStyle {
    Colour glassDeep;
    Colour glassLight;
    float glassOpacity;
    Colour brassDark;
    Colour brassLight;
    bool pearls;
};

const Colour DarkBrass{92.0f, 62.0f, 24.0f}, Brass{196.0f, 150.0f, 68.0f}, PaleBrass{248.0f, 222.0f, 150.0f},
    DeepSea{10.0f, 46.0f, 72.0f}, Lagoon{28.0f, 112.0f, 138.0f}, Amber{120.0f, 82.0f, 30.0f},
    Pearl{236.0f, 240.0f, 236.0f};

// A rounded band: a brass rim lit from above, clear glass inside with a
// gloss streak and a little rippled light, optionally a pearl at each end.
void PaintBand(Picture& colour, Picture& opacity, const BandStyle& style, const Picture& ripples)
{
    const float width = float(colour.width), height = float(colour.height);
    const float rimWidth = 3.0f, radius = 11.0f;
    for (uint32_t y = 0; y < colour.height; ++y) {
        for (uint32_t x = 0; x < colour.width; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float d = BandDistance(px, py, width, height, 0.5f, radius);
            const float inside = 1.0f - SmoothStep(-0.75f, 0.75f, d);
            const float vertical = py / height; // rows run bottom-up: 1 is the top
            // The brass: darker below, bright along the upper edge, with a
            // polished line through its middle.
            const float rim = SmoothStep(-rimWidth - 0.5f, -rimWidth + 0.5f, d);
            const float polish = std::exp(-std::pow((d + rimWidth * 0.5f) / 0.8f, 2.0f));
            Colour metal = Mix(style.brassDark, Brass, vertical);
            metal = Mix(metal, style.brassLight, polish * (0.35f + 0.5f * vertical));
            // The glass: its tint from below to above, a gloss streak across
            // its upper third, ripples of light.
            Colour glass = Mix(style.glassDeep, style.glassLight, vertical);
            const float streak = std::exp(-std::pow((vertical - 0.72f) / 0.09f, 2.0f));
            glass = Mix(glass, {255.0f, 255.0f, 255.0f}, 0.35f * streak);
            const float ripple = float(ripples.Get(x % ripples.width, y % ripples.height).r) / 255.0f;
            glass = {glass.r * (0.9f + 0.2f * ripple), glass.g * (0.9f + 0.2f * ripple),
                     glass.b * (0.9f + 0.2f * ripple)};
            Colour c = Mix(glass, metal, rim);
            float alpha = inside * (style.glassOpacity + (1.0f - style.glassOpacity) * rim) +
                          inside * 0.25f * streak * (1.0f - rim);
            if (style.pearls) {
                // A pearl set into the brass at each end, lit from the upper left.
                for (float cx : {14.0f, width - 14.0f}) {
                    const float r = std::hypot(px - cx, py - height * 0.5f);
                    const float cover = 1.0f - SmoothStep(5.0f, 6.5f, r);
                    if (cover <= 0.0f)
                        continue;
                    const float shine =
                        std::exp(-std::pow(std::hypot(px - cx + 2.0f, py - height * 0.5f - 2.0f) / 2.0f, 2.0f));
                    const Colour bead =
                        Mix(Mix(Pearl, style.brassDark, 0.25f * (r / 6.0f)), {255.0f, 255.0f, 255.0f}, shine);
                    c = Mix(c, bead, cover);
                    alpha = std::max(alpha, cover);
                }
            }
            colour.Set(x, y, Rgba{Byte(c.r), Byte(c.g), Byte(c.b), 255});
            const uint8_t a = Byte(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
            opacity.Set(x, y, Rgba{a, a, a, 255});
        }
    }
}

void Save(const fs::path& path, const std::string& bytes)
{
    if (!WriteFileAtomically(path.string(), bytes))
        throw std::runtime_error("cannot write \"" + path.string() + "\"");
}

const char* const ActiveProfileFrame = "interface/mainmenu/active_profile_frame";
const char* const HighScoresFrame = "interface/mainmenu/high_scores_frame";

} // namespace

const std::vector<std::string>& ProfileWindowsPictureNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (std::string name : {ActiveProfileFrame, HighScoresFrame}) {
            std::replace(name.begin(), name.end(), '/', '\\');
            all.push_back(name + ".jpg");
            all.push_back(name + "_alpha.jpg");
        }
        return all;
    }();
    return names;
}

void WriteProfileWindowsData(const fs::path& installRoot)
{
    const fs::path textures = installRoot / "data" / "textures";
    fs::create_directories(textures / "interface" / "mainmenu");
    const Picture ripples = ValueNoise(64, 32, 1, 16, 3, 0x7E11u, Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255});

    // The active profile: cool sea glass in a plain brass rim.
    // The new high score: warm amber glass, a pearl at each end.
    const struct {
        const char* name;
        BandStyle style;
    } bands[] = {
        {ActiveProfileFrame,
         {Mix(DeepSea, Lagoon, 0.3f), Mix(Lagoon, PaleBrass, 0.15f), 0.38f, DarkBrass, PaleBrass, false}},
        {HighScoresFrame,
         {Mix(DeepSea, Amber, 0.45f), Mix(Amber, PaleBrass, 0.35f), 0.42f, DarkBrass, PaleBrass, true}},
    };
    for (const auto& band : bands) {
        Picture colour(512, 32, 3), opacity(512, 32, 1);
        PaintBand(colour, opacity, band.style, ripples);
        Save(textures / (std::string(band.name) + ".jpg"), WriteJpeg(colour, 90));
        Save(textures / (std::string(band.name) + "_alpha.jpg"), WriteJpeg(opacity, 95));
    }
}

} // namespace ContentKit
