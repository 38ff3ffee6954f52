#include "tools/contentkit/dataset/SaverData.h"

#include "tools/contentkit/dataset/AquariumData.h"
#include "tools/contentkit/pictures/AquariumPictures.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/JpegWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ContentKit {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t ThumbnailSize = 256;
constexpr float CornerRadius = 28.0f;
constexpr float FrameWidth = 6.0f;
const Rgba FrameColour{225, 240, 235, 255};

std::string ThumbnailName(int index)
{
    return "thumbnail_" + (index > 3 ? std::string("random") : std::to_string(index));
}

// Distance from the inside edge of the rounded square (negative inside).
float RoundedDistance(float x, float y)
{
    const float half = ThumbnailSize / 2.0f;
    const float inner = half - CornerRadius - 1.0f;
    const float dx = std::max(std::fabs(x + 0.5f - half) - inner, 0.0f);
    const float dy = std::max(std::fabs(y + 0.5f - half) - inner, 0.0f);
    return std::sqrt(dx * dx + dy * dy) - CornerRadius;
}

// A light frame around the picture, and the opacity of the rounded square
// with a soft edge one pixel wide.
void Frame(Picture& picture, Picture& opacity)
{
    for (uint32_t y = 0; y < ThumbnailSize; ++y)
        for (uint32_t x = 0; x < ThumbnailSize; ++x) {
            const float d = RoundedDistance(float(x), float(y));
            const float edge = std::clamp(-d, 0.0f, 1.0f);
            opacity.Set(x, y, Rgba{uint8_t(edge * 255.0f), 0, 0, 255});
            const float ring = std::clamp(d + FrameWidth + 1.0f, 0.0f, 1.0f);
            if (ring <= 0.0f)
                continue;
            const Rgba under = picture.Get(x, y);
            const auto mix = [ring](uint8_t a, uint8_t b) { return uint8_t(a + (b - a) * ring); };
            picture.Set(
                x, y, Rgba{mix(under.r, FrameColour.r), mix(under.g, FrameColour.g), mix(under.b, FrameColour.b), 255});
        }
}

void Save(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    const fs::path path = folder / name;
    if (!WriteFileAtomically(path.string(), bytes))
        throw std::runtime_error("cannot write \"" + path.string() + "\"");
}

} // namespace

std::vector<std::string> SaverPictureNames()
{
    std::vector<std::string> names;
    for (int index = 0; index <= 4; ++index) {
        names.push_back("interface\\aquarium\\" + ThumbnailName(index) + ".jpg");
        names.push_back("interface\\aquarium\\" + ThumbnailName(index) + "_alpha.jpg");
    }
    return names;
}

void WriteSaverData(const fs::path& installRoot)
{
    const fs::path folder = installRoot / "data" / "textures" / "interface" / "aquarium";
    fs::create_directories(folder);
    Picture tanks[4];
    for (int t = 0; t < 4; ++t)
        tanks[t] = AquariumBackPicture(ThumbnailSize, ThumbnailSize, AquariumTankLook(t));
    // Random: each quarter shows its own tank, split by light lines.
    Picture random(ThumbnailSize, ThumbnailSize, 3);
    const uint32_t half = ThumbnailSize / 2;
    for (uint32_t y = 0; y < ThumbnailSize; ++y)
        for (uint32_t x = 0; x < ThumbnailSize; ++x) {
            const int quarter = (y >= half ? 0 : 2) + (x >= half ? 1 : 0);
            const bool line = x + 2 >= half && x <= half + 1 ? true : (y + 2 >= half && y <= half + 1);
            random.Set(x, y, line ? FrameColour : tanks[quarter].Get(x, y));
        }
    for (int index = 0; index <= 4; ++index) {
        Picture picture = index < 4 ? tanks[index] : random;
        Picture opacity(ThumbnailSize, ThumbnailSize, 1);
        Frame(picture, opacity);
        Save(folder, ThumbnailName(index) + ".jpg", WriteJpeg(picture, 90));
        Save(folder, ThumbnailName(index) + "_alpha.jpg", WriteJpeg(opacity, 95));
    }
}

} // namespace ContentKit
