/*
 * Paints the balls' textures pixel by pixel and writes them below the install root, with a sphere
 * model each for the simple and the super ball. Blended colours are worked out in floats and
 * return to bytes through Mix and Byte. Flare and shadow are a colour and an opacity picture each,
 * and the opacity gives them their round shape. WriteBallsData goes file by file and stops at the
 * first failure, leaving earlier files in place.
 */
#include "tools/contentkit/dataset/BallsData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ContentKit {

namespace fs = std::filesystem;

namespace {

constexpr float Pi = 3.14159265f;

// Rounds to the nearest whole value, so 127.6 gives 128. Clamping comes first: 300 becomes 255,
// and the 255.5 that follows is cut to 255 instead of overflowing the byte.
uint8_t Byte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// t is clamped too, so a weight above 1 gives plain b. The result is opaque whatever alpha a and b
// have.
Rgba Mix(Rgba a, Rgba b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {Byte(a.r + (b.r - a.r) * t), Byte(a.g + (b.g - a.g) * t), Byte(a.b + (b.b - a.b) * t), 255};
}

// A pearl: milky white with a faint play of pink and sea-green over its
// surface, the colours drifting with latitude and longitude.
Picture PearlPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    const Rgba milk{238, 240, 246, 255};
    const Rgba pink{250, 226, 236, 255};
    const Rgba green{214, 242, 236, 255};
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Three colour cycles run down the picture, shifted by up to half a cycle as u
            // changes. The inner sine makes one full turn over u, so the left and right edges
            // match.
            const float play = std::sin(2 * Pi * (3.0f * v + 0.5f * std::sin(2 * Pi * u)));
            Rgba colour = play > 0 ? Mix(milk, pink, play * 0.8f) : Mix(milk, green, -play * 0.8f);
            // A soft sheen band round the middle.
            const float sheen = std::exp(-std::pow((v - 0.5f) / 0.08f, 2.0f));
            colour = Mix(colour, Rgba{255, 255, 255, 255}, 0.5f * sheen);
            picture.Set(x, y, colour);
        }
    return picture;
}

// Gold: warm metal in bands, bright rings at the equator and the tropics.
Picture GoldPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    const Rgba deep{196, 132, 40, 255};
    const Rgba gold{250, 200, 84, 255};
    const Rgba shine{255, 236, 150, 255};
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Four bands down the picture, bent by two waves across it; whole numbers of both keep
            // opposite edges matching.
            const float band = 0.5f + 0.5f * std::cos(2 * Pi * 4.0f * v + 0.6f * std::sin(2 * Pi * 2.0f * u));
            Rgba colour = Mix(deep, gold, 0.35f + 0.65f * band);
            // The middle ring reaches full shine, those at 0.3 and 0.7 about 0.6 of it.
            const float ring = std::exp(-std::pow((v - 0.5f) / 0.04f, 2.0f)) +
                               0.6f * std::exp(-std::pow((v - 0.3f) / 0.025f, 2.0f)) +
                               0.6f * std::exp(-std::pow((v - 0.7f) / 0.025f, 2.0f));
            picture.Set(x, y, Mix(colour, shine, ring));
        }
    return picture;
}

// The flare: a soft glow, bluish white, fading smoothly to nothing.
Picture FlarePicture(uint32_t size)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps the picture symmetric: with 64 pixels dx runs from
            // -0.984 to 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            picture.Set(x, y, Mix(Rgba{255, 255, 255, 255}, Rgba{150, 205, 255, 255}, r * 1.4f));
        }
    return picture;
}

Picture FlareOpacity(uint32_t size)
{
    Picture picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A narrow core and a wide halo add up to 1.1 at the centre, so the cap at 1 below
            // gives a small, evenly bright middle.
            const float glow =
                0.85f * std::exp(-std::pow(r / 0.28f, 2.0f)) + 0.25f * std::exp(-std::pow(r / 0.6f, 2.0f));
            // At the rim the halo still has about 4 of 255 left; cutting it to zero there keeps
            // the square's corners from showing.
            const float edge = r >= 1.0f ? 0.0f : 1.0f;
            picture.Set(x, y, {Byte(255.0f * std::min(1.0f, glow) * edge), 0, 0, 255});
        }
    return picture;
}

// A round blob shadow, dark sea blue, softer than a block's.
Picture ShadowPicture(uint32_t size)
{
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
            picture.Set(x, y, {10, 20, 30, 255});
    return picture;
}

Picture ShadowOpacity(uint32_t size)
{
    Picture picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Half a cosine wave falls from 0.6 (153 of 255) at the centre to 0 at the rim, so no
            // step shows. Beyond r = 1 the cosine would rise again and darken the corners, hence
            // the test.
            const float a = r >= 1.0f ? 0.0f : 0.6f * (0.5f + 0.5f * std::cos(Pi * r));
            picture.Set(x, y, {Byte(255.0f * a), 0, 0, 255});
        }
    return picture;
}

} // namespace

void WriteBallsData(const fs::path& installRoot)
{
    const fs::path data = installRoot / "data";
    auto check = [&](bool written, const fs::path& path) {
        if (!written)
            throw std::runtime_error("could not write " + path.string());
    };
    auto jpeg = [&](const std::string& name, const Picture& picture) {
        const fs::path path = data / "textures" / "balls" / name;
        check(SaveJpeg(path.string(), picture, 90), path);
    };
    // The texture name has to match where jpeg writes: balls\simple.jpg stands for
    // textures/balls/simple.jpg.
    auto model = [&](const std::string& name, float radius, const std::string& texture) {
        const fs::path path = data / "models" / "balls" / name;
        check(ModelPackageWriter::Write(
                  path.string(), {{{MakeSphere(radius, 12, 8)}, ModelPackageWriter::Textured("balls\\" + texture)}}),
              path);
    };
    jpeg("simple.jpg", PearlPicture(128));
    jpeg("super.jpg", GoldPicture(128));
    jpeg("flare.jpg", FlarePicture(64));
    jpeg("flare_alpha.jpg", FlareOpacity(64));
    jpeg("shadow.jpg", ShadowPicture(64));
    jpeg("shadow_alpha.jpg", ShadowOpacity(64));
    model("simple.mlf", SimpleBallRadius, "simple.jpg");
    model("super.mlf", SuperBallRadius, "super.jpg");
}

} // namespace ContentKit
