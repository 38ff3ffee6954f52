#include "tools/contentkit/dataset/AppData.h"

#include "game/session/GraphicsQualityDetector.h"

#include "tools/contentkit/pictures/Caustics.h"
#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/JpegWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ContentKit {

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes)
{
    if (!WriteFileAtomically(path.string(), bytes))
        throw std::runtime_error("Failed to write \"" + path.string() + "\"");
}

uint8_t Clamp255(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

Rgba Scale(Rgba colour, float factor)
{
    return Rgba{Clamp255(colour.r * factor), Clamp255(colour.g * factor), Clamp255(colour.b * factor), 255};
}

Rgba KindColour(const std::string& colour)
{
    if (colour == "red")
        return Rgba{200, 58, 48, 255};
    if (colour == "green")
        return Rgba{62, 170, 82, 255};
    return Rgba{52, 104, 206, 255};
}

// One face of a brick: the colour over a material grain, lit from the top
// left, with a bevel along the border and the seams the shape asks for.
//   pack 0 glazed (fine grain and a soft sheen), 1 marbled, 2 rough stone.
//   shape "2x1x1": two halves side by side; "1x1x2": a raised panel;
//   "1x1x05": a thin slab, a groove across; chamfer "half"/"quarter": cut corners.
Picture BrickPicture(int pack, const std::string& shape, const std::string& chamfer, const std::string& colour,
                     uint32_t seed)
{
    const uint32_t size = 128;
    const Rgba base = KindColour(colour);
    const uint32_t cell = pack == 0 ? 32 : pack == 1 ? 16 : 8;
    const Picture grain =
        ValueNoise(size, size, 1, cell, pack == 2 ? 4 : 3, seed, Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255});
    Picture picture(size, size, 3);
    const float bevel = shape == "1x1x05" ? 6.0f : 12.0f;
    const float cut = chamfer == "half" ? 40.0f : chamfer == "quarter" ? 22.0f : 0.0f;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            const float g = grain.At(x, y)[0] / 255.0f;
            float light = pack == 0 ? 0.9f + 0.15f * g : pack == 1 ? 0.75f + 0.4f * g * g : 0.65f + 0.45f * g;
            // A soft sheen towards the top left (rows run bottom up).
            const float dx = fx / size - 0.3f;
            const float dy = fy / size - 0.7f;
            light += 0.25f * std::exp(-(dx * dx + dy * dy) * 6.0f);

            // Distance to the border of the face, and which side is nearest.
            const float left = fx, right = size - fx, bottom = fy, top = size - fy;
            float edge = std::min(std::min(left, right), std::min(bottom, top));
            bool lit = edge == left || edge == top;
            if (cut > 0.0f) {
                // Corners cut at 45 degrees: the cut face is a bevel of its own.
                const float corner = std::min(std::min(fx + fy, (size - fx) + fy),
                                              std::min(fx + (size - fy), (size - fx) + (size - fy)));
                const float toCut = (corner - cut) / std::sqrt(2.0f);
                if (toCut < edge) {
                    edge = toCut;
                    lit = fy > size / 2.0f;
                }
            }
            if (edge < 0.0f)
                light *= 0.35f;
            else if (edge < bevel)
                light *= lit ? 1.3f - 0.2f * edge / bevel : 0.65f + 0.2f * edge / bevel;

            // Seams of the shapes, a dark groove with a light lip.
            float seam = 1e9f;
            if (shape == "2x1x1")
                seam = std::fabs(fx - size / 2.0f);
            else if (shape == "1x1x05")
                seam = std::fabs(fy - size / 2.0f);
            else if (shape == "1x1x2")
                seam = std::min(std::fabs(fx - 28.0f), std::fabs(fx - 100.0f));
            if (seam < 2.0f)
                light *= 0.55f;
            else if (seam < 4.0f)
                light *= 1.15f;
            picture.Set(x, y, Scale(base, light));
        }
    }
    return picture;
}

// The playfield floor: rippled sand lit by a caustic pattern.
Picture FieldPicture()
{
    const uint32_t size = 256;
    const Picture sand = ValueNoise(size, size, 3, 64, 5, 901, Rgba{150, 128, 88, 255}, Rgba{226, 206, 158, 255});
    const Picture caustic = CausticFrames(size, 1, 77).front();
    Picture picture(size, size, 3);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const Rgba s = sand.Get(x, y);
            const float light = caustic.Get(x, y).r / 255.0f;
            // Long ripples across the sand, and the water's blue in the shadows.
            const float ripple = 0.92f + 0.08f * std::sin(static_cast<float>(x + y / 3) * 0.19f);
            const float f = ripple * (0.78f + 0.45f * light);
            picture.Set(x, y,
                        Rgba{Clamp255(s.r * f * 0.95f), Clamp255(s.g * f), Clamp255(s.b * f * 1.08f + 10.0f), 255});
        }
    }
    return picture;
}

std::string HostName(std::string gameName)
{
    std::replace(gameName.begin(), gameName.end(), '\\', '/');
    std::transform(gameName.begin(), gameName.end(), gameName.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return gameName;
}

} // namespace

std::vector<std::string> DetectorTextureNames()
{
    return Corvalid::GraphicsQualityDetector::TextureNames();
}

std::string PresetText(int quality)
{
    // low: what a software rasteriser keeps smooth at 800 x 600; medium: the
    // low environment (no plants or light rays, whose large blended surfaces
    // cost about as much fill as all the rest) with shadows and fish, but
    // without the caustic light (which there would be one more blended layer
    // over the whole floor), plankton, chest glow or mip maps (a software
    // rasteriser samples a mip-mapped texture from two levels, which costs a
    // quarter of the medium frame); high: everything, with mip maps but
    // without anisotropic filtering (at 4 a software rasteriser's frame of
    // level 1-1 takes twice as long, for a sharper far floor).
    struct Setting {
        const char* name;
        const char* values[3];
    };
    const Setting settings[] = {
        {"r_geometry_detail", {"0", "1", "1"}},
        {"r_environment_detail", {"0", "0", "2"}},
        {"r_block_fragments", {"0", "1", "1"}},
        {"r_chest_glow", {"0", "0", "1"}},
        {"r_caustic", {"0", "0", "1"}},
        {"r_shadows", {"0", "1", "1"}},
        {"r_plankton", {"0", "0", "1"}},
        {"r_particles", {"1", "1", "1"}},
        {"r_fish", {"0", "1", "1"}},
        {"r_use_mip_mapping", {"0", "0", "1"}},
        {"r_texture_anisotropy", {"1", "1", "1"}},
    };
    const char* const names[3] = {"low", "medium", "high"};
    const int q = std::clamp(quality, 0, 2);
    std::string text = std::string("// Graphics preset: ") + names[q] + "\r\n";
    if (q == 0)
        text += "v_mode 800x600x32\r\n";
    for (const Setting& setting : settings)
        text += std::string(setting.name) + " " + setting.values[q] + "\r\n";
    return text;
}

void WriteAppData(const fs::path& installRoot)
{
    const char* const presetNames[3] = {"low.ini", "medium.ini", "high.ini"};
    for (int quality = 0; quality < 3; ++quality)
        Write(installRoot / "data" / "config" / presetNames[quality], PresetText(quality));

    uint32_t seed = 4100;
    for (const std::string& name : DetectorTextureNames()) {
        // "Blocks\Simple\pack1\simple_2x1x1_red.jpg" and "...\chamfer_1x1x1_half_blue.jpg".
        const std::string file = name.substr(name.find_last_of('\\') + 1);
        const int pack = name[name.find("pack") + 4] - '0';
        std::vector<std::string> parts;
        size_t start = 0;
        const std::string stem = file.substr(0, file.size() - 4);
        for (size_t at = stem.find('_');; at = stem.find('_', start)) {
            parts.push_back(stem.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos)
                break;
            start = at + 1;
        }
        const bool chamfered = parts.front() == "chamfer";
        const std::string shape = parts[1];
        const std::string chamfer = chamfered ? parts[2] : "";
        const std::string colour = parts.back();
        Write(installRoot / "data" / "textures" / HostName(name),
              WriteJpeg(BrickPicture(pack, shape, chamfer, colour, seed++), 90));
    }
    Write(installRoot / "data" / "textures" / "fields" / "field_0.jpg", WriteJpeg(FieldPicture(), 90));
}

} // namespace ContentKit
