// The fonts of the data set read back as the game reads them: the fonts file
// of every language through the engine's token reader, every glyph file
// parsed, every picture through the engine's image loader, and every letter
// of every language in every font.
#include "tools/contentkit/dataset/FontsData.h"
#include "tools/contentkit/fonts/FontCharacterSet.h"

#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/contentkit/fonts/PngFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

namespace {

using ContentKit::GuiFontGlyphRecord;
using ContentKit::Picture;

// One font's seven tokens, in the order they stand in the fonts file. The aliases start at -1
// because the expected value is 0, so an entry that was not filled in cannot pass for a good one.
struct FontEntry {
    std::string fontFile, picture, opacityPicture;
    float height = 0, defaultAdvance = 0, spacing = 0;
    int lowerCaseAliases = -1;
};

struct FontsFile {
    int count = 0, defaultFont = 0;
    std::vector<FontEntry> fonts;
};

// Turns an engine name into a path the standard streams can open where a backslash is no
// separator: root "/tmp/t" and "data\fonts\a.fnt" give "/tmp/t/data/fonts/a.fnt".
std::string HostPath(const std::string& root, std::string enginePath)
{
    for (char& c : enginePath)
        if (c == '\\')
            c = '/';
    return root + "/" + enginePath;
}

// Binary mode keeps each CR LF as written, which the byte checks on the fonts file depend on. A
// file that cannot be opened gives an empty string, which ParseFont then reports as too short.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The VTFNT file's records; fails the test on a malformed file.
std::vector<GuiFontGlyphRecord> ParseFont(const std::string& bytes)
{
    std::vector<GuiFontGlyphRecord> glyphs;
    uint32_t size = 0, count = 0;
    int32_t version = 0;
    // The header takes 17 bytes: size (4), tag (5), version (4), count (4). ASSERT macros cannot
    // be used in a function that returns a value, so the length is tested again below to leave
    // before the copies read past the end.
    EXPECT_GE(bytes.size(), 17u);
    if (bytes.size() < 17)
        return glyphs;
    // The fields are copied out because the version at offset 9 and the count at offset 13 are not
    // aligned for direct access.
    std::memcpy(&size, bytes.data(), 4);
    std::memcpy(&version, bytes.data() + 9, 4);
    std::memcpy(&count, bytes.data() + 13, 4);
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ("VTFNT", bytes.substr(4, 5));
    EXPECT_EQ(201, version);
    // A record takes 22 bytes, a two-byte code and five four-byte floats, so a file with 2 glyphs
    // has 17 + 44 = 61 bytes.
    EXPECT_EQ(17 + 22 * std::size_t(count), bytes.size());
    // The second condition stops at the last whole record, so a count larger than the file holds
    // fails the check above without reading beyond the buffer.
    for (uint32_t i = 0; i < count && 17 + 22 * (i + 1) <= bytes.size(); ++i) {
        const char* at = bytes.data() + 17 + 22 * i;
        GuiFontGlyphRecord glyph{};
        uint16_t code = 0;
        std::memcpy(&code, at, 2);
        glyph.code = code;
        std::memcpy(&glyph.u, at + 2, 4);
        std::memcpy(&glyph.v, at + 6, 4);
        std::memcpy(&glyph.du, at + 10, 4);
        std::memcpy(&glyph.dv, at + 14, 4);
        std::memcpy(&glyph.width, at + 18, 4);
        glyphs.push_back(glyph);
    }
    return glyphs;
}

class FontsDataTest : public ::testing::Test {
protected:
    // The fonts are written once and shared by all tests of the suite, so tests must not change
    // the folder. It has to exist before a fixture is built, because the files member dereferences
    // it.
    static void SetUpTestSuite()
    {
        folder = new TestSupport::TempFolder;
        ContentKit::WriteFontsData(folder->Path());
    }
    static void TearDownTestSuite() { delete folder; }

    // Reads a fonts file the way the game's font table does.
    FontsFile ReadFontsFile(const std::string& language)
    {
        // The file has no field names, so the order of the reads is the format: count, default
        // font, then seven values per font. One read too many or too few shifts all that follow.
        FontsFile file;
        std::unique_ptr<VantorEngine::FileTextual> text(files.OpenTextual("data\\fonts_" + language + ".ini", false));
        file.count = text->ReadInt();
        file.defaultFont = text->ReadInt();
        for (int i = 0; i < file.count; ++i) {
            FontEntry entry;
            text->ReadToken(entry.fontFile);
            text->ReadToken(entry.picture);
            text->ReadToken(entry.opacityPicture);
            entry.height = text->ReadFloat();
            entry.defaultAdvance = text->ReadFloat();
            entry.spacing = text->ReadFloat();
            entry.lowerCaseAliases = text->ReadInt();
            file.fonts.push_back(entry);
        }
        // Nothing may follow the last font. A leftover token means that the count is too low or
        // that the fonts carry more fields than are read here.
        std::string rest;
        EXPECT_FALSE(text->ReadToken(rest)) << "unexpected token " << rest;
        return file;
    }

    // A picture as the texture manager finds it: under data\textures.
    bool LoadPicture(const std::string& name, VantorEngine::Image& image)
    {
        return image.Load(&files, &log, &memory, "data\\textures\\" + name);
    }

    static TestSupport::TempFolder* folder;
    // Declaration order matters: memory takes the address of log, and files takes both, so they
    // are built in this order and destroyed in reverse.
    VantorEngine::Log log{"", "fonts", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, folder->Path(), ""};
};

TestSupport::TempFolder* FontsDataTest::folder = nullptr;

TEST_F(FontsDataTest, EveryLanguageDescribesThirteenFontsAsTheFontTableReadsThem)
{
    const std::string english = ReadBytes(folder->File("data/fonts_en.ini"));
    for (const std::string& language : ContentKit::FontLanguages()) {
        SCOPED_TRACE(language);
        const FontsFile file = ReadFontsFile(language);
        // Fatal, because the loop below uses the same index for GameFonts(), which must list its
        // fonts in the order of the file.
        ASSERT_EQ(13, file.count);
        EXPECT_EQ(2, file.defaultFont);
        for (int i = 0; i < file.count; ++i) {
            const FontEntry& font = file.fonts[std::size_t(i)];
            SCOPED_TRACE(i);
            const ContentKit::GameFont& made = ContentKit::GameFonts()[std::size_t(i)];
            EXPECT_EQ(float(made.pixelHeight), font.height);
            EXPECT_EQ(1.0f, font.spacing);
            EXPECT_EQ(0, font.lowerCaseAliases);
            EXPECT_TRUE(files.Exists(font.fontFile)) << font.fontFile;
            // A character without glyph advances like a space.
            const auto glyphs = ParseFont(ReadBytes(HostPath(folder->Path(), font.fontFile)));
            const auto space = std::find_if(glyphs.begin(), glyphs.end(), [](auto& g) { return g.code == u' '; });
            // Stops the test before the end iterator is dereferenced on the next line.
            ASSERT_NE(space, glyphs.end());
            // The font file stores the width as a binary float while the fonts file spells the
            // advance out as text, hence the small tolerance.
            EXPECT_NEAR(space->width, font.defaultAdvance, 1e-5);
        }
        // The files differ only in the language named in their first comment.
        std::string bytes = ReadBytes(folder->File("data/fonts_" + language + ".ini"));
        EXPECT_EQ(english.size(), bytes.size());
        // In the first line the two-letter language code stands at offsets 17 and 18 and its
        // closing quote at 19, so from offset 20 on the files must match. A language code of
        // another length would fail the size check.
        EXPECT_EQ(english.substr(20), bytes.substr(20));
    }
    // Its bytes: ANSI lines ending in CR LF, names with backslashes.
    EXPECT_EQ(0u, english.find("// Fonts of the \"en\" interface"));
    EXPECT_NE(std::string::npos, english.find("\r\n13\r\n2\r\n"));
    // The glyph file is named from the install root, but the pictures are named relative to
    // data\textures, where LoadPicture looks for them.
    EXPECT_NE(std::string::npos,
              english.find("\r\ndata\\fonts\\dejavusans_22_o1_in.fnt fonts\\dejavusans_22_o1_in_white.tga "
                           "fonts\\dejavusans_22_o1_in_alpha.tga 22 "));
    // The first line feed must directly follow the first carriage return; a bare line feed before
    // it would make the positions differ.
    EXPECT_EQ(english.find('\n'), english.find("\r\n") + 1);
}

TEST_F(FontsDataTest, GlyphFilesHoldEveryCharacterOfEveryLanguageInsideTheirSheets)
{
    // One language is enough here, since the test above requires the fonts files to be alike apart
    // from the language name.
    const FontsFile file = ReadFontsFile("en");
    const std::vector<char16_t> all = ContentKit::GameCharacterSet();
    for (const FontEntry& font : file.fonts) {
        SCOPED_TRACE(font.fontFile);
        const auto glyphs = ParseFont(ReadBytes(HostPath(folder->Path(), font.fontFile)));
        std::set<char16_t> codes;
        for (const GuiFontGlyphRecord& glyph : glyphs) {
            codes.insert(glyph.code);
            EXPECT_GE(glyph.u, 0.0f);
            EXPECT_GE(glyph.v, 0.0f);
            // Texture coordinates are fractions of the sheet, so a glyph's right and bottom edges
            // may touch 1 but not pass it.
            EXPECT_LE(glyph.u + glyph.du, 1.0f);
            EXPECT_LE(glyph.v + glyph.dv, 1.0f);
            EXPECT_GT(glyph.width, 0.0f);
        }
        for (char16_t c : all)
            EXPECT_TRUE(codes.count(c)) << "U+" << std::hex << unsigned(c);
        // What a player types in a name, in each language: font 9 draws it.
        for (const std::string& language : ContentKit::FontLanguages())
            for (char16_t c : ContentKit::LanguageLetters(language))
                EXPECT_TRUE(codes.count(c)) << language << " U+" << std::hex << unsigned(c);
    }
}

TEST_F(FontsDataTest, PicturesLoadAsTexturesWithoutResizingOrDepthWarnings)
{
    for (const FontEntry& font : ReadFontsFile("ru").fonts) {
        SCOPED_TRACE(font.picture);
        VantorEngine::Image colour, opacity;
        ASSERT_TRUE(LoadPicture(font.picture, colour));
        ASSERT_TRUE(LoadPicture(font.opacityPicture, opacity));
        EXPECT_EQ(24u, colour.bitsPerPixel);
        EXPECT_EQ(8u, opacity.bitsPerPixel);
        EXPECT_EQ(colour.width, opacity.width);
        EXPECT_EQ(colour.height, opacity.height);
        // A power of two has a single bit set, so 512 & 511 is 0, while 500 & 499 leaves 496.
        EXPECT_EQ(0u, colour.width & (colour.width - 1));
        EXPECT_EQ(0u, colour.height & (colour.height - 1));
        // One glyph sheet row holds whole cells of the font's height.
        const auto glyphs = ParseFont(ReadBytes(HostPath(folder->Path(), font.fontFile)));
        ASSERT_FALSE(glyphs.empty());
        // The glyph's dv is a fraction of the sheet height: for a font of height 22 on a sheet 256
        // high it is 0.0859375, and multiplying gives 22 again.
        EXPECT_FLOAT_EQ(font.height, glyphs[0].dv * float(colour.height));
    }
}

TEST_F(FontsDataTest, EachTypefaceAndSizeIsBakedOnceAndShared)
{
    const FontsFile file = ReadFontsFile("ge");
    std::set<std::string> fontFiles, pictures;
    for (const FontEntry& font : file.fonts) {
        fontFiles.insert(font.fontFile);
        pictures.insert(font.picture);
    }
    std::size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder->File("data/fonts")))
        written += entry.path().extension() == ".fnt";
    // As many files on disk as distinct names in the list: no glyph file is written that no font
    // uses.
    EXPECT_EQ(fontFiles.size(), written);
    // Fewer files than fonts means that at least two fonts share one.
    EXPECT_LT(fontFiles.size(), file.fonts.size());
    // The change-profile line and its hovered look, and the body text and its
    // highlighted words: one sheet, two colours each, so both measure the same.
    const std::pair<std::size_t, std::size_t> shared[] = {{4, 5}, {2, 3}};
    for (const auto& [plain, coloured] : shared) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(file.fonts[plain].fontFile, file.fonts[coloured].fontFile);
        EXPECT_EQ(file.fonts[plain].opacityPicture, file.fonts[coloured].opacityPicture);
        EXPECT_NE(file.fonts[plain].picture, file.fonts[coloured].picture);
    }
}

// Lines of text in several fonts, laid out from the written files as the
// engine draws them, left in the build folder to be looked at.
TEST_F(FontsDataTest, SampleTextIsLeftAsAPictureToLookAt)
{
    const FontsFile file = ReadFontsFile("fr");
    Picture page(800, 330, 3);
    // The background is a gradient that stays within a byte: row 0 is (16, 60, 86) and row 329 is
    // (43, 125, 151). A much taller page would overflow the casts.
    for (uint32_t y = 0; y < page.height; ++y)
        for (uint32_t x = 0; x < page.width; ++x)
            page.Set(x, y, {uint8_t(16 + y / 12), uint8_t(60 + y / 5), uint8_t(86 + y / 5), 255});
    // Each number is an index into file.fonts, which is not range checked, so it must stay below
    // the number of fonts.
    const std::pair<int, std::u16string> lines[] = {
        {1, u"Pause — Ёжик"},
        {7, u"Œuvres complètes — Опции"},
        {2, u"Straße, ¡Olé!, Ça va? «Привет» №5 €12"},
        {3, u"Score: 12 345 — Счёт"},
        {8, u"Nouvelle partie"},
        {9, u"Élodie_Ÿ Юрий"},
        {12, u"*25"},
        {0, u"FPS: 59.94 Triangles count: 1234"},
    };
    // Lines are placed from the highest row downwards, each taking its font height plus 6, so a
    // font of height 22 uses 28 rows. The value is unsigned: more or larger lines need a taller
    // page, or it wraps around.
    uint32_t y = page.height;
    for (const auto& [index, text] : lines) {
        const FontEntry& font = file.fonts[std::size_t(index)];
        VantorEngine::Image colour, opacity;
        ASSERT_TRUE(LoadPicture(font.picture, colour));
        ASSERT_TRUE(LoadPicture(font.opacityPicture, opacity));
        // Three channels and one channel match the 24-bit and 8-bit depths the picture test
        // demands. The copies below take their length from these pictures, so an image of a lesser
        // depth would be read past its end.
        Picture sheet(colour.width, colour.height, 3), alpha(opacity.width, opacity.height, 1);
        std::memcpy(sheet.pixels.data(), colour.pixels, sheet.pixels.size());
        std::memcpy(alpha.pixels.data(), opacity.pixels, alpha.pixels.size());
        const auto glyphs = ParseFont(ReadBytes(HostPath(folder->Path(), font.fontFile)));
        y -= uint32_t(font.height) + 6;
        FontTests::DrawSheetText(page, 10, y, text, glyphs, font.height, font.defaultAdvance, sheet, alpha);
    }
    // The path is relative to the working directory and lies outside the shared temporary folder,
    // so the picture outlasts the suite.
    FontTests::SavePng("screens/fonts_sample_text.png", page);
    EXPECT_TRUE(std::filesystem::exists("screens/fonts_sample_text.png"));
}

} // namespace
