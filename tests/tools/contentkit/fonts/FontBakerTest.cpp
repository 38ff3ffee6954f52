// The baker on real typefaces: cells packed apart, every character baked or
// reported, records that match the cells, anti-aliased and outlined opacity,
// glyphs on a shared baseline, and the same bytes on every run.
#include "tools/contentkit/fonts/FontBaker.h"
#include "tools/contentkit/fonts/FontCharacterSet.h"
#include "tools/contentkit/fonts/GlyphSheetPaint.h"
#include "tools/contentkit/writers/TgaWriter.h"

#include "tests/tools/contentkit/fonts/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

using ContentKit::BakedFont;
using ContentKit::FontBakeRequest;
using ContentKit::GlyphCell;

const std::string Sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string Display = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

FontBakeRequest Request(const std::string& typeface, uint32_t height, uint32_t outline)
{
    FontBakeRequest request;
    request.typefacePath = typeface;
    request.pixelHeight = height;
    request.outline = outline;
    request.characters = ContentKit::GameCharacterSet();
    return request;
}

class FontBakerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ContentKit::FontBaker baker;
        body = new BakedFont(baker.Bake(Request(Sans, 20, 0)));
        title = new BakedFont(baker.Bake(Request(Display, 30, 2)));
    }
    static void TearDownTestSuite()
    {
        delete body;
        delete title;
    }

    static const GlyphCell& Cell(const BakedFont& font, char16_t code)
    {
        const auto at =
            std::find_if(font.cells.begin(), font.cells.end(), [code](const GlyphCell& c) { return c.code == code; });
        if (at == font.cells.end())
            throw std::out_of_range("no cell");
        return *at;
    }

    // Lowest and highest row of a cell holding ink (-1 when it holds none), counted from the cell's bottom.
    static std::pair<int, int> InkRows(const BakedFont& font, char16_t code)
    {
        const GlyphCell& cell = Cell(font, code);
        int low = -1, high = -1;
        for (uint32_t y = 0; y < cell.height; ++y)
            for (uint32_t x = 0; x < cell.width; ++x)
                if (font.fill.At(cell.x + x, cell.y + y)[0] > 96) {
                    if (low < 0)
                        low = int(y);
                    high = int(y);
                }
        return {low, high};
    }

    static BakedFont* body;
    static BakedFont* title;
};

BakedFont* FontBakerTest::body = nullptr;
BakedFont* FontBakerTest::title = nullptr;

bool IsPowerOfTwo(uint32_t n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

TEST_F(FontBakerTest, CellsArePackedApartWithAGutterAndNothingOutsideThemIsOpaque)
{
    for (const BakedFont* font : {body, title}) {
        const uint32_t width = font->opacity.width, height = font->opacity.height;
        EXPECT_TRUE(IsPowerOfTwo(width) && IsPowerOfTwo(height)) << width << " x " << height;
        std::vector<uint8_t> covered(std::size_t(width) * height, 0);
        for (const GlyphCell& cell : font->cells) {
            // One empty pixel at least between a cell and the sheet's edges.
            ASSERT_GE(cell.x, 1u);
            ASSERT_GE(cell.y, 1u);
            ASSERT_LE(cell.x + cell.width + 1, width);
            ASSERT_LE(cell.y + cell.height + 1, height);
            // ... and between it and every other cell: the cell grown by the
            // gutter covers no pixel of another.
            for (uint32_t y = cell.y - 1; y <= cell.y + cell.height; ++y)
                for (uint32_t x = cell.x - 1; x <= cell.x + cell.width; ++x)
                    ASSERT_NE(covered[std::size_t(y) * width + x], 2) << "cell of U+" << std::hex << cell.code;
            for (uint32_t y = cell.y; y < cell.y + cell.height; ++y)
                for (uint32_t x = cell.x; x < cell.x + cell.width; ++x)
                    covered[std::size_t(y) * width + x] = 2;
        }
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                if (!covered[std::size_t(y) * width + x]) {
                    ASSERT_EQ(0, font->opacity.At(x, y)[0]) << "gutter pixel " << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(FontBakerTest, EveryRequestedCharacterIsBakedOrReportedAsSkipped)
{
    // The game's set is whole in both faces, and nothing is cut off.
    for (const BakedFont* font : {body, title}) {
        EXPECT_TRUE(font->missing.empty());
        EXPECT_EQ(0u, font->clippedRows);
        std::vector<char16_t> codes;
        for (const auto& glyph : font->glyphs)
            codes.push_back(glyph.code);
        EXPECT_EQ(ContentKit::GameCharacterSet(), codes);
    }
    // A character the face lacks, a lone surrogate and a repeat.
    FontBakeRequest request = Request(Sans, 12, 0);
    request.characters = {u'b', u'\u4E00', u'a', u'\xD800', u'a', u'\u0416'};
    const BakedFont small = ContentKit::FontBaker().Bake(request);
    ASSERT_EQ(3u, small.glyphs.size());
    EXPECT_EQ(u'a', small.glyphs[0].code);
    EXPECT_EQ(u'b', small.glyphs[1].code);
    EXPECT_EQ(u'\u0416', small.glyphs[2].code);
    EXPECT_EQ((std::vector<char16_t>{u'\u4E00', u'\xD800'}), small.missing);
}

TEST_F(FontBakerTest, RecordsDescribeTheirCellsInTextureCoordinates)
{
    for (const BakedFont* font : {body, title}) {
        const float width = float(font->opacity.width), height = float(font->opacity.height);
        ASSERT_EQ(font->cells.size(), font->glyphs.size());
        for (std::size_t i = 0; i < font->cells.size(); ++i) {
            const GlyphCell& cell = font->cells[i];
            const auto& glyph = font->glyphs[i];
            EXPECT_EQ(cell.code, glyph.code);
            EXPECT_FLOAT_EQ(cell.x / width, glyph.u);
            EXPECT_FLOAT_EQ(cell.y / height, glyph.v);
            EXPECT_FLOAT_EQ(cell.width / width, glyph.du);
            EXPECT_FLOAT_EQ(font->cellHeight / height, glyph.dv);
            // Drawn at the baked height the quad is exactly the cell.
            EXPECT_FLOAT_EQ(float(cell.width), glyph.width * float(font->cellHeight));
        }
        EXPECT_FLOAT_EQ(float(Cell(*font, u' ').width) / float(font->cellHeight), font->spaceWidth);
    }
}

TEST_F(FontBakerTest, GlyphsSitOnOneBaselineWithAccentsAboveAndDescendersBelow)
{
    for (const BakedFont* font : {body, title}) {
        const int baseline = InkRows(*font, u'H').first;
        EXPECT_EQ(baseline, InkRows(*font, u'x').first);
        EXPECT_EQ(baseline, InkRows(*font, u'\u0416').first); // Ж
        EXPECT_LT(InkRows(*font, u'p').first, baseline);
        EXPECT_LT(InkRows(*font, u'\u0443').first, baseline);                          // у
        EXPECT_GT(InkRows(*font, u'\u00C9').second, InkRows(*font, u'E').second);      // É above E
        EXPECT_GT(InkRows(*font, u'\u0401').second, InkRows(*font, u'\u0415').second); // Ё above Е
        EXPECT_GT(InkRows(*font, u'H').second, InkRows(*font, u'x').second);
        EXPECT_EQ(-1, InkRows(*font, u' ').first);
    }
}

TEST_F(FontBakerTest, OpacityIsAntiAliasedAndOutlinesSurroundTheGlyphs)
{
    for (const BakedFont* font : {body, title}) {
        std::size_t partial = 0, opaque = 0;
        for (uint8_t value : font->opacity.pixels) {
            partial += value > 0 && value < 255;
            opaque += value == 255;
        }
        EXPECT_GT(partial, opaque / 4) << "edges should be soft, not stepped";
        EXPECT_GT(opaque, 0u);
    }
    // Without an outline the opacity is the glyph's coverage.
    EXPECT_EQ(body->fill.pixels, body->opacity.pixels);
    // With one, the pixels just left of the I's stem are opaque outline.
    const GlyphCell& i = Cell(*title, u'I');
    const uint32_t middle = i.y + i.height / 2;
    uint32_t stem = i.x;
    while (title->fill.At(stem, middle)[0] < 128)
        ++stem;
    EXPECT_LT(title->fill.At(stem - 2, middle)[0], 64);
    EXPECT_EQ(255, title->opacity.At(stem - 2, middle)[0]);
}

TEST_F(FontBakerTest, PaintingGivesGlyphsTheirGradientAndOutlinesTheirColour)
{
    const ContentKit::Rgba top{250, 240, 200, 255}, bottom{200, 120, 40, 255}, rim{0, 0, 80, 255};
    const ContentKit::Picture flat = ContentKit::PaintGlyphSheet(*body, {top, bottom, rim});
    const GlyphCell& cell = Cell(*body, u'M');
    EXPECT_EQ(bottom.r, flat.Get(cell.x, cell.y).r);
    EXPECT_EQ(top.r, flat.Get(cell.x, cell.y + cell.height - 1).r);
    // The gutter next to a cell carries the cell's colours, not black.
    EXPECT_EQ(top.g, flat.Get(cell.x - 1, cell.y + cell.height - 1).g);

    const ContentKit::Picture outlined = ContentKit::PaintGlyphSheet(*title, {top, bottom, rim});
    const GlyphCell& i = Cell(*title, u'I');
    EXPECT_EQ(rim.b, outlined.Get(i.x, i.y).b);
    for (uint32_t y = i.y; y < i.y + i.height; ++y) {
        for (uint32_t x = i.x; x < i.x + i.width; ++x) {
            if (title->fill.At(x, y)[0] == 255) {
                ASSERT_LT(outlined.Get(x, y).b, 200) << "glyph body painted with the outline colour";
            }
        }
    }
}

TEST_F(FontBakerTest, BakingIsDeterministic)
{
    ContentKit::FontBaker other;
    const BakedFont again = other.Bake(Request(Display, 30, 2));
    EXPECT_EQ(ContentKit::BuildGuiFont(title->glyphs), ContentKit::BuildGuiFont(again.glyphs));
    EXPECT_EQ(title->opacity.pixels, again.opacity.pixels);
    EXPECT_EQ(title->fill.pixels, again.fill.pixels);
}

// Every cell of an outlined face is the plain face's cell (the same letters
// at the same size) widened by the outline once: the letters of a word stay
// as evenly spaced as the typeface spaces them.
TEST_F(FontBakerTest, OutlinedLettersAreSpacedAsThePlainOnes)
{
    ContentKit::FontBaker baker;
    const BakedFont plain = baker.Bake(Request(Display, 26, 0));
    ASSERT_EQ(title->cellHeight - 2 * title->outline, plain.cellHeight);
    std::u16string letters = u" .,!?'";
    for (char16_t c = u'a'; c <= u'z'; ++c)
        letters += {c, char16_t(c - u'a' + u'A')};
    for (char16_t c = u'а'; c <= u'я'; ++c)
        letters += c;
    // A glyph whose ink is wider than its advance (an "f" reaching over its
    // neighbours) has a cell as wide as its ink, in both faces.
    auto inkFillsTheCell = [](const BakedFont& font, char16_t code) {
        const GlyphCell& cell = Cell(font, code);
        bool left = false, right = false;
        for (uint32_t y = 0; y < cell.height; ++y) {
            left = left || font.fill.At(cell.x, cell.y + y)[0] > 0;
            right = right || font.fill.At(cell.x + cell.width - 1, cell.y + y)[0] > 0;
        }
        return left && right;
    };
    int spaced = 0;
    for (char16_t code : letters) {
        if (inkFillsTheCell(plain, code) || inkFillsTheCell(*title, code))
            continue;
        EXPECT_EQ(Cell(*title, code).width, Cell(plain, code).width + title->outline)
            << "U+" << std::hex << uint32_t(code);
        ++spaced;
    }
    EXPECT_GT(spaced, int(letters.size()) * 3 / 4);
}

// An outline kept inside the advances: every glyph is the plain face's glyph
// at the same ink size, pixel for pixel, in a cell as wide and taller by the
// outline above and below, so text measures exactly as the plain face does;
// the outline still surrounds the ink wherever the cell has room for it.
TEST_F(FontBakerTest, AnOutlineKeptInsideTheAdvancesLeavesEveryGlyphAsThePlainOne)
{
    ContentKit::FontBaker baker;
    FontBakeRequest request = Request(Sans, 24, 2);
    request.outlineWidensCells = false;
    const BakedFont kept = baker.Bake(request);
    ASSERT_EQ(kept.cells.size(), body->cells.size());
    ASSERT_EQ(kept.cellHeight, body->cellHeight + 4);
    int differing = 0;
    for (std::size_t i = 0; i < kept.cells.size(); ++i) {
        const GlyphCell &outlined = kept.cells[i], &plain = body->cells[i];
        ASSERT_EQ(outlined.code, plain.code);
        EXPECT_EQ(outlined.width, plain.width) << "U+" << std::hex << uint32_t(plain.code);
        EXPECT_FLOAT_EQ(kept.glyphs[i].width * float(kept.cellHeight), body->glyphs[i].width * float(body->cellHeight));
        for (uint32_t y = 0; y < plain.height; ++y)
            for (uint32_t x = 0; x < std::min(plain.width, outlined.width); ++x)
                differing +=
                    kept.fill.At(outlined.x + x, outlined.y + 2 + y)[0] != body->fill.At(plain.x + x, plain.y + y)[0];
    }
    EXPECT_EQ(differing, 0) << "ink pixels moved or changed";
    EXPECT_FLOAT_EQ(kept.spaceWidth * float(kept.cellHeight), body->spaceWidth * float(body->cellHeight));
    // Left of the stem of an "H", where the plain face leaves its bearing,
    // the first pixel without ink is opaque outline.
    const GlyphCell& h = Cell(kept, u'H');
    const uint32_t middle = h.y + h.height / 2;
    uint32_t x = h.x;
    while (kept.fill.At(x, middle)[0] < 255)
        ++x;
    while (x > h.x && kept.fill.At(x, middle)[0] > 0)
        --x;
    ASSERT_EQ(kept.fill.At(x, middle)[0], 0);
    EXPECT_EQ(kept.opacity.At(x, middle)[0], 255);
}

TEST_F(FontBakerTest, RequestsNoSheetCanHoldAndMissingTypefacesAreRefused)
{
    ContentKit::FontBaker baker;
    EXPECT_THROW(baker.Bake(Request("/nonexistent/typeface.ttf", 20, 0)), std::runtime_error);
    EXPECT_THROW(baker.Bake(Request(Sans, 3, 0)), std::invalid_argument);
    EXPECT_THROW(baker.Bake(Request(Sans, 600, 0)), std::invalid_argument);
    EXPECT_THROW(baker.Bake(Request(Sans, 12, 5)), std::invalid_argument);
}

// Leaves the body sheet and the title sheet over deep water in the build
// folder, to be looked at.
TEST_F(FontBakerTest, SheetsAreLeftAsPicturesToLookAt)
{
    for (const auto& [font, name] :
         {std::pair{body, "font_sheet_body.png"}, std::pair{title, "font_sheet_title.png"}}) {
        const ContentKit::Picture colour =
            ContentKit::PaintGlyphSheet(*font, {{255, 255, 255, 255}, {210, 235, 245, 255}, {6, 30, 48, 255}});
        ContentKit::Picture shown(colour.width, colour.height, 3);
        for (uint32_t y = 0; y < shown.height; ++y) {
            for (uint32_t x = 0; x < shown.width; ++x) {
                const float a = font->opacity.At(x, y)[0] / 255.0f;
                const ContentKit::Rgba c = colour.Get(x, y);
                shown.Set(x, y,
                          {uint8_t(20 * (1 - a) + c.r * a), uint8_t(70 * (1 - a) + c.g * a),
                           uint8_t(100 * (1 - a) + c.b * a), 255});
            }
        }
        FontTests::SavePng(std::filesystem::path("screens") / name, shown);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path("screens") / name));
    }
}

} // namespace
