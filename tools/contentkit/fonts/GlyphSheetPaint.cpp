#include "tools/contentkit/fonts/GlyphSheetPaint.h"

#include <algorithm>
#include <cmath>

namespace ContentKit {

namespace {

uint8_t Mix(uint8_t a, uint8_t b, float t)
{
    return static_cast<uint8_t>(std::lround(a + (float(b) - float(a)) * t));
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), 255};
}

} // namespace

Picture PaintGlyphSheet(const BakedFont& font, const GlyphColours& colours)
{
    const bool outlined = font.outline > 0;
    Picture picture(font.fill.width, font.fill.height, 3);
    const Rgba background = outlined ? colours.outline : colours.bottom;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            picture.Set(x, y, background);

    // Each cell and the gutter ring round it: the gutters between cells of a
    // row get the same gradient from both sides.
    const float span = float(std::max(font.cellHeight, 2u) - 1);
    for (const GlyphCell& cell : font.cells) {
        const uint32_t x0 = cell.x > 0 ? cell.x - 1 : 0, y0 = cell.y > 0 ? cell.y - 1 : 0;
        const uint32_t x1 = std::min(cell.x + cell.width + 1, picture.width);
        const uint32_t y1 = std::min(cell.y + cell.height + 1, picture.height);
        for (uint32_t y = y0; y < y1; ++y) {
            const float t = std::clamp((float(y) - float(cell.y)) / span, 0.0f, 1.0f);
            const Rgba gradient = Mix(colours.bottom, colours.top, t);
            for (uint32_t x = x0; x < x1; ++x) {
                if (!outlined) {
                    picture.Set(x, y, gradient);
                    continue;
                }
                // The glyph lies over its outline: the share of the glyph in
                // what is opaque here decides between the two colours.
                const uint8_t opacity = font.opacity.At(x, y)[0];
                const float share = opacity == 0 ? 0.0f : std::min(1.0f, float(font.fill.At(x, y)[0]) / float(opacity));
                picture.Set(x, y, Mix(colours.outline, gradient, share));
            }
        }
    }
    return picture;
}

} // namespace ContentKit
