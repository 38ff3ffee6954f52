#pragma once
// The kit's pictures left behind as PNG files to be looked at, and text drawn
// with a glyph sheet as the engine lays it out.
#include "tests/support/PngPicture.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/GuiFontWriter.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace FontTests {

// A 3-channel picture (rows bottom first, as the kit keeps them) as a PNG,
// top row first; the folder is made when missing.
inline void SavePng(const std::filesystem::path& path, const ContentKit::Picture& picture)
{
    std::string rows;
    for (uint32_t row = picture.height; row-- > 0;) {
        rows += '\0';
        rows.append(reinterpret_cast<const char*>(picture.At(0, row)), std::size_t(picture.width) * 3);
    }
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    TestSupport::SaveFilteredRowsPng(path.string(), rows, picture.width, picture.height);
}

// Draws text with a sheet the way the engine lays it out at one texel per
// unit: each glyph's rectangle as a quad at the pen, the pen advancing by the
// glyph's width times the height; white space and characters without glyph
// get no quad. The picture's colour is blended by the opacity over the target.
inline void DrawSheetText(ContentKit::Picture& target, uint32_t x, uint32_t y, const std::u16string& text,
                          const std::vector<ContentKit::GuiFontGlyphRecord>& glyphs, float height, float defaultAdvance,
                          const ContentKit::Picture& colour, const ContentKit::Picture& opacity)
{
    float pen = float(x);
    for (char16_t c : text) {
        const ContentKit::GuiFontGlyphRecord* glyph = nullptr;
        for (const auto& g : glyphs)
            if (g.code == c)
                glyph = &g;
        if (!glyph) {
            pen += defaultAdvance * height;
            continue;
        }
        const auto sx = uint32_t(std::lround(glyph->u * colour.width));
        const auto sy = uint32_t(std::lround(glyph->v * colour.height));
        const auto w = uint32_t(std::lround(glyph->du * colour.width));
        const auto h = uint32_t(std::lround(glyph->dv * colour.height));
        if (c != u' ') {
            for (uint32_t row = 0; row < h && y + row < target.height; ++row) {
                for (uint32_t col = 0; col < w && uint32_t(pen) + col < target.width; ++col) {
                    const float a = opacity.At(sx + col, sy + row)[0] / 255.0f;
                    uint8_t* out = target.At(uint32_t(pen) + col, y + row);
                    const uint8_t* in = colour.At(sx + col, sy + row);
                    for (int k = 0; k < 3; ++k)
                        out[k] = uint8_t(std::lround(out[k] * (1 - a) + in[k] * a));
                }
            }
        }
        pen += glyph->width * height;
    }
}

} // namespace FontTests
