// Fonts read from files the content kit writes, their metrics and queue, and
// text drawn by the engine: every glyph's quad where the pen puts it, checked
// along a row of pixels, for a Latin, a Cyrillic and an accented word.
#include "engine/gui/GUIFont.h"

#include "engine/core/Log.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/gui/GUIFontFixture.h"

#include <cerrno>
#include <cstring>

using namespace VantorEngine;
using namespace GUITest;

namespace {

class GUIFontTest : public GUIFontFixture {
protected:
    GUIFont* Font(int32_t handle) { return gui->fonts.at(handle); }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const LogMessage& message : engine->log->FrameMessagesCopy())
            if (message.type == LogMessageType::Error)
                errors.push_back(message.text);
        return errors;
    }
    // Position and texture coordinate of one queued vertex.
    static std::vector<float> Vertex(GUIFont* font, int index)
    {
        float values[5];
        const uint8_t* at = font->vertexBuffer->vertices.data() + index * 36;
        std::memcpy(values, at, 8);
        std::memcpy(values + 2, at + 28, 8);
        return {values[0], values[1], values[2], values[3]};
    }
};

TEST_F(GUIFontTest, WrittenFontReadsBackGlyphForGlyph)
{
    GUIFont* font = Font(MakeFont());
    ASSERT_EQ(font->glyphs.size(), TestGlyphs().size());
    const Glyph& m = font->glyphs.at(u'М');
    EXPECT_FLOAT_EQ(m.u, 0.25f + 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(m.width, 0.75f);
    EXPECT_EQ(font->model->name, "font_model");
    EXPECT_EQ(font->model->flags, 0x48C29u);
    EXPECT_FLOAT_EQ(font->model->sortKey, -9.0f);
    EXPECT_EQ(font->indexBuffer->indexCount, 0u);
    EXPECT_TRUE(Errors().empty());
    // The first record of a code that occurs twice stays.
    ContentKit::WriteGuiFont(temp.File("data/fonts/twice.fnt"),
                             {{u'A', 0, 0, 0.1f, 0.1f, 0.5f}, {u'A', 0.5f, 0.5f, 0.1f, 0.1f, 2.0f}});
    GUIFont* twice = Font(gui->CreateFont(*descriptor, "data\\fonts\\twice.fnt"));
    EXPECT_FLOAT_EQ(twice->glyphs.at(u'A').width, 0.5f);
}

TEST_F(GUIFontTest, DamagedFilesAreLoggedAndLeaveAUsableFont)
{
    const std::string good = ContentKit::BuildGuiFont({{u'A', 0, 0, 0.1f, 0.1f, 0.5f}, {u'B', 0, 0, 0.1f, 0.1f, 0.5f}});
    std::string wrongMagic = good;
    wrongMagic[4] = 'X';
    std::string wrongSize = good + "!";
    std::string wrongVersion = good;
    wrongVersion[9] = char(200);
    // The count promises two records, the file holds one and a half.
    std::string cut = good.substr(0, good.size() - 11);
    cut[0] = char(cut.size());
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
        size_t glyphs;
    };
    // A file that cannot be opened is said with the system's reason.
    const std::string opening = "Failed to open \"" + temp.Path() + "/data/fonts/";
    temp.Write("data/fonts/folder.fnt/inside", "");
    const Case cases[] = {
        {"magic.fnt", wrongMagic, "Incorrect \"data/fonts/magic.fnt\" file format", 0},
        {"size.fnt", wrongSize, "Incorrect \"data/fonts/size.fnt\" file format", 0},
        {"version.fnt", wrongVersion, "Incorrect \"data/fonts/version.fnt\" format version, current is 201", 0},
        {"cut.fnt", cut, "", 1},
        {"missing.fnt", "", opening + "missing.fnt\" file: " + std::strerror(ENOENT), 0},
        {"folder.fnt", "", opening + "folder.fnt\" file: a folder stands in its place", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->log->ClearFrameMessages();
        if (!c.bytes.empty())
            temp.Write(std::string("data/fonts/") + c.name, c.bytes);
        GUIFont* font = Font(gui->CreateFont(*Plain(), std::string("data\\fonts\\") + c.name));
        EXPECT_EQ(font->glyphs.size(), c.glyphs);
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        if (!c.message.empty()) {
            EXPECT_NE(errors[0].find("Error: " + c.message + "!"), std::string::npos) << errors[0];
        }
        // It still draws what it has, and nothing for what it lacks.
        font->height = 10.0f;
        font->DrawText(Vector2(0, 0), Color(1, 1, 1, 1), u"AB");
        EXPECT_EQ(font->count, int32_t(c.glyphs));
        font->Flush();
    }
}

TEST_F(GUIFontTest, MetricsAdvanceThePenAndSizeTheQuads)
{
    GUIFont* font = Font(MakeFont());
    font->height = 20.0f;
    font->spacing = 1.1f;
    // Quad width excludes the spacing; the advance includes it. White space,
    // line feeds and characters without glyph get no quad and advance by
    // defaultAdvance x height.
    struct Case {
        const char* what;
        std::u16string text;
        float width;
        int quads;
    };
    for (const Case& c : {Case{"one glyph", u"A", 11.0f, 1}, Case{"space without glyph", u" ", 20.0f, 0},
                          Case{"line feed", u"\n", 20.0f, 0}, Case{"missing glyph", u"Z", 20.0f, 0},
                          Case{"mixed", u"A Zи", 11.0f + 20.0f + 20.0f + 22.0f, 2}}) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(font->GetTextWidth(c.text), c.width, 1e-4f);
        font->DrawText(Vector2(100, 50), Color(1, 1, 1, 1), c.text);
        EXPECT_EQ(font->count, c.quads);
        EXPECT_EQ(font->indexBuffer->indexCount, uint32_t(c.quads * 6));
        // The second flush finds nothing queued and clears the quads.
        font->Flush();
        font->Flush();
    }
    font->DrawText(Vector2(100, 50), Color(1, 1, 1, 1), u"AA");
    // Quad 0: x 100..110; quad 1 starts at the pen, 11 units on.
    const float inset = 1.0f / 64.0f;
    EXPECT_EQ(Vertex(font, 0), (std::vector<float>{100, 70, inset, 0.25f - inset}));
    EXPECT_EQ(Vertex(font, 1), (std::vector<float>{100, 50, inset, inset}));
    EXPECT_EQ(Vertex(font, 3), (std::vector<float>{110, 50, 0.25f - inset, inset}));
    EXPECT_FLOAT_EQ(Vertex(font, 4)[0], 111.0f);
    font->Flush();
    // A space glyph advances by its own width.
    ContentKit::WriteGuiFont(temp.File("data/fonts/space.fnt"), {{u' ', 0, 0, 0.1f, 0.1f, 0.25f}});
    GUIFont* spaced = Font(gui->CreateFont(*descriptor, "data\\fonts\\space.fnt"));
    spaced->height = 20.0f;
    EXPECT_FLOAT_EQ(spaced->GetTextWidth(u" "), 5.0f);
    spaced->DrawText(Vector2(0, 0), Color(1, 1, 1, 1), u" ");
    EXPECT_EQ(spaced->count, 0);
}

TEST_F(GUIFontTest, QueueHoldsAtMost1024CharactersAndAnEmptyFlushClearsIt)
{
    GUIFont* font = Font(MakeFont());
    font->DrawText(Vector2(0, 0), Color(1, 1, 1, 1), std::u16string(1030, u'A'));
    EXPECT_EQ(font->count, 1024);
    font->AddCharacter(Vector2(0, 0), Color(1, 1, 1, 1), u'A');
    EXPECT_EQ(font->count, 1024);
    font->Flush();
    // The quads of the flushed queue stay drawn until a flush finds nothing.
    EXPECT_EQ(font->count, 0);
    EXPECT_EQ(font->indexBuffer->indexCount, 1024u * 6u);
    EXPECT_FALSE(font->vertexBuffer->locked);
    font->Flush();
    EXPECT_EQ(font->indexBuffer->indexCount, 0u);
}

TEST_F(GUIFontTest, LowerCaseAliasesFillOnlyMissingLetters)
{
    ContentKit::WriteGuiFont(temp.File("data/fonts/upper.fnt"), {{u'A', 0.1f, 0, 0.1f, 0.1f, 0.5f},
                                                                 {u'B', 0.2f, 0, 0.1f, 0.1f, 0.6f},
                                                                 {u'b', 0.3f, 0, 0.1f, 0.1f, 0.7f},
                                                                 {u'Ж', 0.4f, 0, 0.1f, 0.1f, 0.8f}});
    auto plain = Plain();
    GUIFont* font = Font(gui->CreateFont(*plain, "data\\fonts\\upper.fnt"));
    font->AddLowerCaseAliases();
    EXPECT_FLOAT_EQ(font->glyphs.at(u'a').u, 0.1f);
    EXPECT_FLOAT_EQ(font->glyphs.at(u'a').width, 0.5f);
    EXPECT_EQ(font->glyphs.at(u'a').code, u'a');
    EXPECT_FLOAT_EQ(font->glyphs.at(u'b').u, 0.3f);
    EXPECT_EQ(font->glyphs.size(), 4u + 1u + (font->glyphs.count(u'ж') ? 1u : 0u));
}

TEST_F(GUIFontTest, CopiesDrawWithTheirSourcesMetricsAtTheirOwnDepth)
{
    GUIFont* font = Font(MakeFont());
    GUIFont copy;
    copy.CopyFrom(font);
    EXPECT_EQ(copy.source, font);
    EXPECT_EQ(copy.glyphs.size(), font->glyphs.size());
    EXPECT_NE(copy.model, font->model);
    EXPECT_TRUE(copy.model->flags & ModelFlags::Visible);
    font->height = 30.0f;
    font->spacing = 2.0f;
    copy.DrawText(Vector2(0, 0), Color(1, 1, 1, 1), u"A");
    EXPECT_FLOAT_EQ(copy.height, 30.0f);
    EXPECT_FLOAT_EQ(Vertex(&copy, 0)[1], 30.0f);
    copy.Flush();
    copy.Release();
    EXPECT_TRUE(copy.released);
    EXPECT_TRUE(copy.glyphs.empty());
    copy.Release();
}

TEST_F(GUIFontTest, TextDrawsEveryGlyphAtItsPenPosition)
{
    GUIFont* font = Font(MakeFont());
    font->height = 20.0f;
    font->spacing = 1.5f;
    struct Line {
        const char* what;
        std::u16string text;
        int y;
    };
    const Line lines[] = {
        {"Latin with a gap", u"AbZ A", 400},
        {"Cyrillic", u"Мир", 300},
        {"accented", u"été", 200},
    };
    for (int frameIndex = 0; frameIndex < 2; ++frameIndex) {
        for (const Line& line : lines)
            font->DrawText(Vector2(100, float(line.y)), Color(1, 1, 1, 1), line.text);
        Frame();
    }
    SavePicture("font_text");
    for (const Line& line : lines) {
        SCOPED_TRACE(line.what);
        // Along the middle row of the line, every pixel between x 90 and 260
        // is the colour of the glyph whose quad covers it, or background;
        // one pixel at each quad edge is left unchecked.
        std::vector<std::pair<float, float>> quads;
        std::vector<Rgb> colours;
        float pen = 100.0f;
        for (char16_t c : line.text) {
            for (const TestGlyph& glyph : TestGlyphs())
                if (glyph.code == c) {
                    quads.push_back({pen, pen + glyph.width * 20.0f});
                    colours.push_back(glyph.colour);
                }
            pen += font->GetAdvance(c);
        }
        const int y = line.y + 10;
        int checked = 0;
        for (int x = 90; x < 260; ++x) {
            const float centre = float(x) + 0.5f;
            bool edge = false;
            Rgb expected = black;
            for (size_t q = 0; q < quads.size(); ++q) {
                if (std::fabs(centre - quads[q].first) < 1.5f || std::fabs(centre - quads[q].second) < 1.5f)
                    edge = true;
                else if (centre > quads[q].first && centre < quads[q].second)
                    expected = colours[q];
            }
            if (edge)
                continue;
            ++checked;
            ASSERT_TRUE(Near(expected, At(x, y))) << "at x " << x;
        }
        EXPECT_GT(checked, 150);
        // The glyph's full height is drawn, and nothing above or below it.
        EXPECT_TRUE(Near(colours[0], At(int(quads[0].first) + 4, line.y + 2)));
        EXPECT_TRUE(Near(colours[0], At(int(quads[0].first) + 4, line.y + 17)));
        EXPECT_TRUE(Near(black, At(int(quads[0].first) + 4, line.y - 2)));
        EXPECT_TRUE(Near(black, At(int(quads[0].first) + 4, line.y + 22)));
    }
    // Nothing drawn in a frame: the next flush clears the text.
    Frame();
    EXPECT_TRUE(Near(black, At(105, 310)));
}

} // namespace
