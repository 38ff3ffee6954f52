#include "tools/contentkit/fonts/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ContentKit {

struct FontBaker::Library {
    FT_Library handle = nullptr;
};

namespace {

constexpr uint32_t LargestSheetSide = 4096;

class Face {
public:
    Face(FT_Library library, const std::string& path)
    {
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
            throw std::runtime_error("cannot read the typeface \"" + path + "\"");
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
            FT_Done_Face(face);
            throw std::runtime_error("the typeface \"" + path + "\" has no Unicode character map");
        }
    }
    ~Face() { FT_Done_Face(face); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face operator->() const { return face; }
    FT_Face Get() const { return face; }

private:
    FT_Face face = nullptr;
};

// A glyph rendered and placed in its cell, before packing.
struct RenderedGlyph {
    char16_t code = 0;
    uint32_t cellWidth = 0;
    int inkLeft = 0;   // first ink column in the cell
    int inkBottom = 0; // ink row of the bitmap's last row, counted from the cell's bottom
    uint32_t inkWidth = 0, inkRows = 0;
    uint32_t skippedTopRows = 0;   // bitmap rows left out because the cell is too low
    std::vector<uint8_t> coverage; // inkRows x inkWidth, top row first
};

uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t p = 1;
    while (p < value)
        p *= 2;
    return p;
}

struct Layout {
    uint32_t width = 0, height = 0;
    std::vector<std::pair<uint32_t, uint32_t>> origins; // bottom-left corner of each cell
};

// Rows of cells from the top of the sheet down, each cell `gutter` pixels from
// its neighbours and from the edges. Every power-of-two width is tried; the
// smallest sheet wins, then the squarer one.
Layout Pack(const std::vector<RenderedGlyph>& glyphs, uint32_t cellHeight, uint32_t gutter)
{
    Layout best;
    for (uint32_t width = 16; width <= LargestSheetSide; width *= 2) {
        std::vector<std::pair<uint32_t, uint32_t>> rowAndX;
        uint32_t x = gutter, row = 0;
        bool fits = true;
        for (const RenderedGlyph& glyph : glyphs) {
            if (glyph.cellWidth + 2 * gutter > width) {
                fits = false;
                break;
            }
            if (x + glyph.cellWidth + gutter > width) {
                ++row;
                x = gutter;
            }
            rowAndX.emplace_back(row, x);
            x += glyph.cellWidth + gutter;
        }
        if (!fits)
            continue;
        const uint64_t needed = gutter + uint64_t(row + 1) * (cellHeight + gutter);
        if (needed > LargestSheetSide)
            continue;
        const uint32_t height = NextPowerOfTwo(static_cast<uint32_t>(needed));
        const uint64_t area = uint64_t(width) * height, bestArea = uint64_t(best.width) * best.height;
        const auto skew = [](uint32_t a, uint32_t b) { return a > b ? a / b : b / a; };
        if (best.width == 0 || area < bestArea ||
            (area == bestArea && skew(width, height) < skew(best.width, best.height))) {
            best.width = width;
            best.height = height;
            best.origins.clear();
            for (const auto& [r, cx] : rowAndX)
                best.origins.emplace_back(cx, height - gutter - (r + 1) * cellHeight - r * gutter);
        }
    }
    if (best.width == 0)
        throw std::invalid_argument("the glyphs do not fit a sheet of the largest size");
    return best;
}

// Opacity of a cell with an outline: every pixel takes the strongest coverage
// within `radius` pixels, fading out over the pixel beyond, so the outline is
// anti-aliased like the glyph.
void Outline(const Picture& fill, Picture& opacity, const GlyphCell& cell, uint32_t radius)
{
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    const int reach = static_cast<int>(radius) + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float weight = std::clamp(float(radius) + 1.0f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0)
                taps.push_back({dx, dy, weight});
        }
    }
    for (uint32_t y = cell.y; y < cell.y + cell.height; ++y) {
        for (uint32_t x = cell.x; x < cell.x + cell.width; ++x) {
            float strongest = 0;
            for (const Tap& tap : taps) {
                const int sx = int(x) + tap.dx, sy = int(y) + tap.dy;
                if (sx < int(cell.x) || sy < int(cell.y) || sx >= int(cell.x + cell.width) ||
                    sy >= int(cell.y + cell.height))
                    continue;
                strongest = std::max(strongest, fill.At(uint32_t(sx), uint32_t(sy))[0] * tap.weight);
            }
            *opacity.At(x, y) = static_cast<uint8_t>(std::lround(strongest));
        }
    }
}

} // namespace

FontBaker::FontBaker() : library(std::make_unique<Library>())
{
    if (FT_Init_FreeType(&library->handle) != 0)
        throw std::runtime_error("FreeType could not start");
}

FontBaker::~FontBaker()
{
    FT_Done_FreeType(library->handle);
}

BakedFont FontBaker::Bake(const FontBakeRequest& request)
{
    const uint32_t cellHeight = request.pixelHeight, outline = request.outline;
    if (cellHeight < 4 || cellHeight > 512)
        throw std::invalid_argument("a glyph cell must be 4 to 512 pixels high");
    if (cellHeight < 2 * outline + 4)
        throw std::invalid_argument("the outline leaves no room for the glyphs");

    Face face(library->handle, request.typefacePath);
    BakedFont baked;
    baked.cellHeight = cellHeight;
    baked.outline = outline;

    std::vector<char16_t> codes = request.characters;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    // The vertical extent of the whole set, in font units, decides the size:
    // the highest accent and the lowest descender of the set just fit a cell.
    std::vector<std::pair<char16_t, FT_UInt>> present;
    FT_Pos top = 0, bottom = 0;
    for (char16_t code : codes) {
        const FT_UInt index = (code >= 0xD800 && code <= 0xDFFF) ? 0 : FT_Get_Char_Index(face.Get(), code);
        if (index == 0) {
            baked.missing.push_back(code);
            continue;
        }
        present.emplace_back(code, index);
        if (FT_Load_Glyph(face.Get(), index, FT_LOAD_NO_SCALE) != 0)
            continue;
        const FT_Glyph_Metrics& metrics = face->glyph->metrics;
        if (metrics.height == 0)
            continue;
        top = std::max(top, metrics.horiBearingY);
        bottom = std::min(bottom, metrics.horiBearingY - metrics.height);
    }
    if (top <= bottom)
        top = face->ascender, bottom = face->descender;
    const uint32_t inkHeight = cellHeight - 2 * outline;
    const double emPixels = double(inkHeight) * face->units_per_EM / double(top - bottom);
    if (FT_Set_Char_Size(face.Get(), 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64)), 72, 72) != 0)
        throw std::runtime_error("cannot size the typeface \"" + request.typefacePath + "\"");
    const int baseline = int(outline) + int(std::lround(-double(bottom) * emPixels / face->units_per_EM));

    std::vector<RenderedGlyph> rendered;
    for (const auto& [code, index] : present) {
        if (FT_Load_Glyph(face.Get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            baked.missing.push_back(code);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        RenderedGlyph glyph;
        glyph.code = code;
        glyph.inkWidth = bitmap.width;
        glyph.inkRows = bitmap.rows;
        const uint32_t advance = static_cast<uint32_t>(std::max<FT_Pos>(0, (slot->advance.x + 32) >> 6));
        // The pen moves by the cell's width, so every cell is the glyph's
        // advance widened by the same amount: the outline once, room for the
        // outline right of the ink. Neighbouring outlines then meet where the plain
        // letters' bearings allow, and the letters of a word stay as evenly
        // spaced as the typeface spaces them; widening only the glyphs whose
        // outlined ink overflows their advance would space them unevenly.
        // An outline that reaches past its cell is cut at the cell's edge;
        // ink reaching past it moves inside, ink wider than it (rare) widens
        // the cell. A request that keeps the plain advances does without the
        // widening.
        const uint32_t widening = request.outlineWidensCells ? outline : 0;
        glyph.cellWidth = std::max({advance + widening, glyph.inkWidth, 1u});
        glyph.inkLeft = std::clamp(slot->bitmap_left, 0, int(glyph.cellWidth - glyph.inkWidth));
        if (glyph.inkRows + 2 * outline > cellHeight) {
            glyph.skippedTopRows = glyph.inkRows + 2 * outline - cellHeight;
            baked.clippedRows += glyph.skippedTopRows;
        }
        const uint32_t keptRows = glyph.inkRows - glyph.skippedTopRows;
        const int highestBottom = int(cellHeight - outline - keptRows);
        glyph.inkBottom = std::clamp(baseline + slot->bitmap_top - int(glyph.inkRows), int(outline), highestBottom);
        glyph.coverage.resize(std::size_t(glyph.inkWidth) * glyph.inkRows);
        for (uint32_t row = 0; row < glyph.inkRows; ++row) {
            const unsigned char* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
            std::copy(source, source + glyph.inkWidth, glyph.coverage.begin() + std::ptrdiff_t(row) * glyph.inkWidth);
        }
        rendered.push_back(std::move(glyph));
    }
    std::sort(baked.missing.begin(), baked.missing.end());

    const uint32_t gutter = request.gutter;
    const Layout layout = Pack(rendered, cellHeight, gutter);
    baked.fill = Picture(layout.width, layout.height, 1);
    baked.opacity = Picture(layout.width, layout.height, 1);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const RenderedGlyph& glyph = rendered[i];
        GlyphCell cell;
        cell.code = glyph.code;
        cell.x = layout.origins[i].first;
        cell.y = layout.origins[i].second;
        cell.width = glyph.cellWidth;
        cell.height = cellHeight;
        // Bitmap row r (top first) lands on cell row inkBottom + inkRows - 1 - r.
        for (uint32_t row = glyph.skippedTopRows; row < glyph.inkRows; ++row) {
            const uint32_t y = cell.y + uint32_t(glyph.inkBottom) + (glyph.inkRows - 1 - row);
            for (uint32_t column = 0; column < glyph.inkWidth; ++column)
                *baked.fill.At(cell.x + uint32_t(glyph.inkLeft) + column, y) =
                    glyph.coverage[std::size_t(row) * glyph.inkWidth + column];
        }
        if (outline > 0) {
            Outline(baked.fill, baked.opacity, cell, outline);
        } else {
            for (uint32_t y = cell.y; y < cell.y + cell.height; ++y)
                std::copy(baked.fill.At(cell.x, y), baked.fill.At(cell.x, y) + cell.width, baked.opacity.At(cell.x, y));
        }
        GuiFontGlyphRecord record{};
        record.code = glyph.code;
        record.u = float(cell.x) / float(layout.width);
        record.v = float(cell.y) / float(layout.height);
        record.du = float(cell.width) / float(layout.width);
        record.dv = float(cell.height) / float(layout.height);
        record.width = float(cell.width) / float(cellHeight);
        if (glyph.code == u' ')
            baked.spaceWidth = record.width;
        baked.cells.push_back(cell);
        baked.glyphs.push_back(record);
    }
    return baked;
}

} // namespace ContentKit
