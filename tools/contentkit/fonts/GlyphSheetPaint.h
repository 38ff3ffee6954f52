#pragma once
// Colours a baked glyph sheet: the picture that goes with the sheet's opacity
// picture. The glyphs get a vertical gradient from the bottom of their cell to
// the top, and outlined fonts their outline colour round them. Pixels outside
// the glyphs carry the colour of the glyph edge they border, so that filtering
// the picture never darkens or tints an edge.
#include "tools/contentkit/fonts/FontBaker.h"

namespace ContentKit {

struct GlyphColours {
    Rgba top;
    Rgba bottom;
    Rgba outline; // used when the font was baked with an outline
};

// A 3-channel picture of the sheet's size.
Picture PaintGlyphSheet(const BakedFont& font, const GlyphColours& colours);

} // namespace ContentKit
