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

// The texture is 256 x 256, but the options window shows the tank between
// its two arrows: the picture fills a 4:3 rectangle at the lower left, and
// the rest of the texture is transparent.
constexpr uint32_t TextureSize = 256;
constexpr uint32_t PictureLeft = 4;
constexpr uint32_t PictureBottom = 8;
constexpr uint32_t PictureWidth = 176;
constexpr uint32_t PictureHeight = 132;
constexpr float CornerRadius = 12.0f;
constexpr float FrameWidth = 3.0f;
const Rgba FrameColour{225, 240, 235, 255};

std::string ThumbnailName(int index)
{
    return "thumbnail_" + (index > 3 ? std::string("random") : std::to_string(index));
}

// Distance from the edge of the rounded picture rectangle (negative inside).
float RoundedDistance(float x, float y)
{
    const float halfWidth = PictureWidth / 2.0f, halfHeight = PictureHeight / 2.0f;
    const float dx = std::max(std::fabs(x + 0.5f - PictureLeft - halfWidth) - (halfWidth - CornerRadius), 0.0f);
    const float dy = std::max(std::fabs(y + 0.5f - PictureBottom - halfHeight) - (halfHeight - CornerRadius), 0.0f);
    return std::sqrt(dx * dx + dy * dy) - CornerRadius;
}

// The picture placed in the texture in a light rounded frame, and the
// opacity of the rounded rectangle with a soft edge one pixel wide.
void Place(const Picture& picture, Picture& texture, Picture& opacity)
{
    for (uint32_t y = 0; y < TextureSize; ++y)
        for (uint32_t x = 0; x < TextureSize; ++x) {
            const float d = RoundedDistance(float(x), float(y));
            opacity.Set(x, y, Rgba{uint8_t(std::clamp(-d, 0.0f, 1.0f) * 255.0f), 0, 0, 255});
            const bool inside = x >= PictureLeft && x < PictureLeft + PictureWidth && y >= PictureBottom &&
                                y < PictureBottom + PictureHeight;
            const Rgba under = inside ? picture.Get(x - PictureLeft, y - PictureBottom) : FrameColour;
            const float ring = std::clamp(d + FrameWidth + 1.0f, 0.0f, 1.0f);
            const auto mix = [ring](uint8_t a, uint8_t b) { return uint8_t(a + (b - a) * ring); };
            texture.Set(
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
        tanks[t] = AquariumBackPicture(PictureWidth, PictureHeight, AquariumTankLook(t));
    // Random: each quarter shows a small picture of its own tank, split by light lines.
    Picture random(PictureWidth, PictureHeight, 3);
    const uint32_t middleX = PictureWidth / 2, middleY = PictureHeight / 2;
    Picture quarters[4];
    for (int t = 0; t < 4; ++t)
        quarters[t] = AquariumBackPicture(middleX, middleY, AquariumTankLook(t));
    for (uint32_t y = 0; y < PictureHeight; ++y)
        for (uint32_t x = 0; x < PictureWidth; ++x) {
            const int quarter = (y >= middleY ? 0 : 2) + (x >= middleX ? 1 : 0);
            const bool line = (x + 1 >= middleX && x <= middleX) || (y + 1 >= middleY && y <= middleY);
            random.Set(x, y, line ? FrameColour : quarters[quarter].Get(x % middleX, y % middleY));
        }
    for (int index = 0; index <= 4; ++index) {
        Picture texture(TextureSize, TextureSize, 3);
        Picture opacity(TextureSize, TextureSize, 1);
        Place(index < 4 ? tanks[index] : random, texture, opacity);
        Save(folder, ThumbnailName(index) + ".jpg", WriteJpeg(texture, 90));
        Save(folder, ThumbnailName(index) + "_alpha.jpg", WriteJpeg(opacity, 95));
    }
}

} // namespace ContentKit
