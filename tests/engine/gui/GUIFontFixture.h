#pragma once
// A small font made for the tests, nothing baked: a 64 x 64 glyph sheet of
// 16-pixel cells, each glyph a solid block of its own colour (opaque inside
// its cell, transparent around it), and its VTFNT file written by the content
// kit. Latin, Cyrillic and accented letters of different widths.
#include "tests/engine/gui/GUITestEngine.h"

#include "engine/gui/GUIFont.h"

namespace GUITest {

struct TestGlyph {
    char16_t code;
    float width;
    Rgb colour;
};

inline const std::vector<TestGlyph>& TestGlyphs()
{
    static const std::vector<TestGlyph> glyphs = {
        {u'A', 0.5f, {255, 0, 0}},     {u'М', 0.75f, {0, 255, 0}},   {u'и', 1.0f, {0, 0, 255}},
        {u'р', 0.5f, {255, 255, 0}},   {u'é', 0.75f, {0, 255, 255}}, {u't', 0.5f, {255, 0, 255}},
        {u'b', 0.5f, {255, 255, 255}}, {u'_', 0.5f, {255, 128, 0}},
    };
    return glyphs;
}

class GUIFontFixture : public GUIEngineFixture {
protected:
    // The sheet and the font file under data\; returns the font's handle.
    int32_t MakeFont(const std::string& fileName = "data\\fonts\\test.fnt")
    {
        ContentKit::Picture sheet(64, 64, 4);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                sheet.Set(x, y, ContentKit::Rgba{0, 0, 0, 0});
        std::vector<ContentKit::GuiFontGlyphRecord> records;
        const float inset = 1.0f / 64.0f;
        for (size_t i = 0; i < TestGlyphs().size(); ++i) {
            const TestGlyph& glyph = TestGlyphs()[i];
            const uint32_t column = uint32_t(i % 4), row = uint32_t(i / 4);
            for (uint32_t y = row * 16; y < row * 16 + 16; ++y)
                for (uint32_t x = column * 16; x < column * 16 + 16; ++x)
                    sheet.Set(x, y,
                              ContentKit::Rgba{uint8_t(glyph.colour.r), uint8_t(glyph.colour.g),
                                               uint8_t(glyph.colour.b), 255});
            records.push_back({glyph.code, column * 0.25f + inset, row * 0.25f + inset, 0.25f - 2 * inset,
                               0.25f - 2 * inset, glyph.width});
        }
        descriptor = Textured("glyphs.tga", sheet);
        std::string host = fileName;
        for (char& c : host)
            if (c == '\\')
                c = '/';
        EXPECT_TRUE(ContentKit::WriteGuiFont(temp.File(host), records));
        return gui->CreateFont(*descriptor, fileName);
    }

    std::unique_ptr<VantorEngine::ShaderDescriptor> descriptor;
};

} // namespace GUITest
