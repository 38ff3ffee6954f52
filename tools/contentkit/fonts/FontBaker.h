#pragma once
// Renders a TrueType typeface into a glyph sheet: every requested character in
// a cell of the sheet, the cells packed in rows with empty gutters between
// them, anti-aliased coverage, and the glyph records of the GUI font file.
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/GuiFontWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ContentKit {

struct FontBakeRequest {
    std::string typefacePath;  // a TrueType file on the host
    uint32_t pixelHeight = 20; // cell height: the text's height in pixels on the sheet
    uint32_t outline = 0;      // radius of an outline round every glyph, in pixels
    uint32_t gutter = 1;       // empty pixels between cells and along the sheet's edges
    std::vector<char16_t> characters;
    // Whether each cell is widened by the outline. When not, every cell keeps
    // the advance of the glyph without outline, so the font measures text as
    // the plain face at the same ink size does; the outline is then cut where
    // the ink reaches a cell's edge.
    bool outlineWidensCells = true;
};

// One glyph's cell on the sheet in pixels; y counts rows from the bottom row.
struct GlyphCell {
    char16_t code = 0;
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

struct BakedFont {
    uint32_t cellHeight = 0;
    uint32_t outline = 0;
    Picture fill;                           // 1 channel: coverage of the glyph shapes
    Picture opacity;                        // 1 channel: shapes and outlines, the opacity picture
    std::vector<GlyphCell> cells;           // in code order
    std::vector<GuiFontGlyphRecord> glyphs; // the same glyphs, as the font file holds them
    std::vector<char16_t> missing;          // requested characters the typeface lacks: skipped
    uint32_t clippedRows = 0;               // ink rows that did not fit a cell (0 for sane faces)
    float spaceWidth = 0;                   // advance of the space relative to the cell height
};

class FontBaker {
public:
    // Throws std::runtime_error when FreeType cannot start.
    FontBaker();
    ~FontBaker();
    FontBaker(const FontBaker&) = delete;
    FontBaker& operator=(const FontBaker&) = delete;

    // Throws std::runtime_error when the typeface cannot be read, and
    // std::invalid_argument for a request no sheet can hold (a cell height
    // below 4 pixels or above 512, an outline that leaves no room for ink).
    BakedFont Bake(const FontBakeRequest& request);

private:
    struct Library;
    std::unique_ptr<Library> library;
};

} // namespace ContentKit
