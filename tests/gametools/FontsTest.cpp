// The font table: its file read into numbered fonts made through the widget
// factory, at once or on demand, and files that would have the table read or
// index past its end refused with a fatal error naming the file.
#include "gametools/Fonts.h"

#include "tests/gametools/GUIHelperFixture.h"

#include "engine/core/FatalError.h"
#include "engine/core/FileManager.h"
#include "engine/gui/GUIFont.h"
#include "gametools/GameTexts.h"
#include "tools/contentkit/dataset/FontsData.h"
#include "tools/contentkit/dataset/TextsData.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using GameTools::Fonts;

class FontsTest : public GameToolsTests::GUIHelperFixture {
protected:
    // A fonts file over the test font: `count` at its head, `entries` fonts
    // of heights 10, 11, 12, ... of which font 3 asks for lower-case aliases.
    void WriteFontsFile(const std::string& code, const std::string& count, int entries)
    {
        std::string text = "// test fonts\r\n" + count + "\r\n4\r\n";
        for (int i = 0; i < entries; ++i)
            text += "data\\fonts\\test.fnt glyphs.tga 32bit " + std::to_string(10 + i) + " 0.5 1.25 " +
                    (i == 3 ? "1" : "0") + "   // font " + std::to_string(i) + "\r\n";
        temp.Write("data/fonts_" + code + ".ini", text);
    }
};

TEST_F(FontsTest, OnDemandAFontIsMadeAtItsFirstUseOnceWithItsMetrics)
{
    MakeFont();
    WriteFontsFile("en", "13", 13);
    const size_t before = gui->fonts.size();
    {
        Fonts fonts(engine.get(), helper.get(), "en", true);
        EXPECT_EQ(fonts.path, "data\\fonts_en.ini");
        ASSERT_EQ(fonts.descriptions.size(), 13u);
        EXPECT_EQ(fonts.defaultFont, 4);
        EXPECT_EQ(fonts.descriptions[12].fontFile, "data\\fonts\\test.fnt");
        EXPECT_EQ(fonts.descriptions[12].picture, "glyphs.tga");
        EXPECT_EQ(fonts.descriptions[12].opacityPicture, "32bit");
        for (VantorEngine::GUIFont* font : fonts.fonts)
            EXPECT_EQ(font, nullptr);
        EXPECT_EQ(gui->fonts.size(), before);

        VantorEngine::GUIFont* five = fonts.GetFont(5);
        ASSERT_NE(five, nullptr);
        EXPECT_EQ(fonts.GetFont(5), five);
        EXPECT_EQ(gui->fonts.size(), before + 1);
        EXPECT_FLOAT_EQ(five->height, 15.0f);
        EXPECT_FLOAT_EQ(five->defaultAdvance, 0.5f);
        EXPECT_FLOAT_EQ(five->spacing, 1.25f);
        EXPECT_TRUE(five->HasGlyph(u'A'));
        // Lower-case aliases only where the file asks for them.
        EXPECT_FALSE(five->HasGlyph(u'a'));
        EXPECT_TRUE(fonts.GetFont(3)->HasGlyph(u'a'));
        EXPECT_TRUE(fonts.GetFont(3)->HasGlyph(u'и'));
        EXPECT_EQ(gui->fonts.size(), before + 2);
    }
    // The table's fonts go with it.
    EXPECT_EQ(gui->fonts.size(), before);
    EXPECT_TRUE(helper->fontHandles.empty());
}

TEST_F(FontsTest, AFontWhoseGlyphFileIsMissingStillHasTheFilesMetrics)
{
    temp.Write("data/fonts_fr.ini", [] {
        std::string text = "13 0\n";
        for (int i = 0; i < 13; ++i)
            text += "data\\fonts\\missing.fnt glyphs.tga glyphs_alpha.tga 20 0.3 1 1\n";
        return text;
    }());
    Fonts fonts(engine.get(), helper.get(), "fr", false);
    for (VantorEngine::GUIFont* font : fonts.fonts) {
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(font->height, 20.0f);
        EXPECT_FLOAT_EQ(font->defaultAdvance, 0.3f);
        EXPECT_TRUE(font->glyphs.empty());
    }
}

TEST_F(FontsTest, ACountOrATableThatTheGameCannotUseEndsTheProgramNamingTheFile)
{
    MakeFont();
    struct Case {
        const char* what;
        std::string count;
        int entries;
        std::string message; // a part of the fatal message
    };
    const Case cases[] = {
        {"negative count", "-3", 13, "gives -3 fonts"},
        {"huge count", "2000000000", 13, "gives 2000000000 fonts"},
        {"count past the integers", "99999999999999", 13, "fonts"},
        {"no number", "many", 13, "gives 0 fonts"},
        {"fewer fonts than the game asks for", "12", 12, "gives 12 fonts; the game needs 13"},
        {"fewer entries than the count", "14", 9, "ends after 9 of its 14 fonts"},
    };
    const size_t before = gui->fonts.size();
    for (const Case& c : cases) {
        WriteFontsFile("it", c.count, c.entries);
        try {
            Fonts fonts(engine.get(), helper.get(), "it", false);
            ADD_FAILURE() << c.what << ": no fatal error";
        } catch (const VantorEngine::FatalError& error) {
            EXPECT_NE(error.message.find("\"data/fonts_it.ini\""), std::string::npos)
                << c.what << ": " << error.message;
            EXPECT_EQ(error.message.find('\\'), std::string::npos) << c.what << ": " << error.message;
            EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.message;
        }
        EXPECT_EQ(gui->fonts.size(), before) << c.what;
    }
    // A missing or empty file is fatal with the file manager's message, which
    // names the file where the user finds it.
    try {
        Fonts missing(engine.get(), helper.get(), "xx", true);
        ADD_FAILURE() << "a missing file: no fatal error";
    } catch (const VantorEngine::FatalError& error) {
        EXPECT_EQ(error.message, "Failed to open \"" + engine->fileManager->baseFolder + "/data/fonts_xx.ini\" file");
    }
    temp.Write("data/fonts_it.ini", "");
    EXPECT_THROW(Fonts(engine.get(), helper.get(), "it", true), VantorEngine::FatalError);
    // One the system refuses to read: the fatal error keeps the reason.
    temp.Write("data/fonts_yy.ini/inside", "");
    try {
        Fonts refused(engine.get(), helper.get(), "yy", true);
        ADD_FAILURE() << "a folder in the file's place: no fatal error";
    } catch (const VantorEngine::FatalError& error) {
        EXPECT_EQ(error.message, "Failed to open \"" + engine->fileManager->baseFolder +
                                     "/data/fonts_yy.ini\" file: a folder stands in its place");
    }

    // A number past the table is refused, not read past the list.
    WriteFontsFile("it", "13", 13);
    Fonts fonts(engine.get(), helper.get(), "it", true);
    for (int32_t number : {13, -1, 1000}) {
        try {
            fonts.GetFont(number);
            ADD_FAILURE() << number << ": no fatal error";
        } catch (const VantorEngine::FatalError& error) {
            EXPECT_NE(error.message.find("\"data/fonts_it.ini\""), std::string::npos) << error.message;
        }
    }

    // Without the data folder, beside the packs' folder "Data": the folder
    // named is the one missing, not the packs' folder of another case.
    std::filesystem::remove_all(temp.File("data"));
    temp.Write("Data/readme.txt", "the packs only");
    try {
        Fonts missing(engine.get(), helper.get(), "en", true);
        ADD_FAILURE() << "no data folder: no fatal error";
    } catch (const VantorEngine::FatalError& error) {
        EXPECT_EQ(error.message, "Failed to open \"" + engine->fileManager->baseFolder + "/data/fonts_en.ini\" file");
    }
}

// The default data set's fonts in all six languages, and every text of every
// language, with the marks the code adds to texts, drawn by its fonts without
// a missing glyph.
TEST_F(FontsTest, EveryTextOfEveryLanguageHasItsGlyphsInThatLanguagesFonts)
{
    ContentKit::WriteFontsData(temp.Path());
    ContentKit::WriteTextsData(temp.Path());
    ASSERT_EQ(ContentKit::FontLanguages().size(), 6u);
    for (const std::string& code : ContentKit::FontLanguages()) {
        const size_t before = gui->fonts.size();
        Fonts fonts(engine.get(), helper.get(), code, false);
        ASSERT_EQ(fonts.fonts.size(), 13u) << code;
        EXPECT_EQ(gui->fonts.size(), before + 13) << code;
        EXPECT_EQ(fonts.defaultFont, 2) << code;
        GameTools::GameTexts texts(engine->log, engine->fileManager, code);
        ASSERT_GT(texts.texts.size(), 300u) << code;
        for (size_t number = 0; number < fonts.fonts.size(); ++number) {
            VantorEngine::GUIFont* font = fonts.fonts[number];
            ASSERT_NE(font, nullptr);
            EXPECT_FLOAT_EQ(font->height, float(ContentKit::GameFonts()[number].pixelHeight)) << code << number;
            int missing = 0;
            // With the marks the code adds to texts, as the language sets them.
            std::map<std::string, std::u16string> shown = texts.texts;
            for (char16_t mark : std::u16string(u"!?:;"))
                shown["added " + std::string(1, char(mark))] = GameTools::GameTexts::Punctuated(code, u"x", mark);
            for (const auto& [key, text] : shown) {
                for (char16_t character : text) {
                    if (character == u' ' || character == u'\n' || font->HasGlyph(character))
                        continue;
                    if (++missing <= 5)
                        ADD_FAILURE() << code << ": font " << number << " lacks U+" << std::hex << int(character)
                                      << std::dec << " of " << key;
                }
            }
            EXPECT_EQ(missing, 0) << code << ": font " << number;
            // A mark set off by a no-break space takes the room a space would.
            EXPECT_EQ(font->GetAdvance(u'\u00A0'), font->GetAdvance(u' ')) << code << ": font " << number;
        }
    }
}

// Marked words are drawn in the highlight font but advance by the body font,
// so the two fonts must advance every character alike: a wider highlight
// glyph would eat the space after it ("Pto pause").
TEST_F(FontsTest, TheHighlightFontAdvancesEveryCharacterAsTheBodyFont)
{
    ContentKit::WriteFontsData(temp.Path());
    ContentKit::WriteTextsData(temp.Path());
    const int32_t body = 2, highlight = 3;
    for (const std::string& code : ContentKit::FontLanguages()) {
        Fonts fonts(engine.get(), helper.get(), code, false);
        VantorEngine::GUIFont* bodyFont = fonts.GetFont(body);
        VantorEngine::GUIFont* highlightFont = fonts.GetFont(highlight);
        EXPECT_EQ(highlightFont->height, bodyFont->height) << code;
        GameTools::GameTexts texts(engine->log, engine->fileManager, code);
        std::set<char16_t> characters = {u' '};
        for (const auto& [key, text] : texts.texts)
            characters.insert(text.begin(), text.end());
        int differing = 0;
        for (char16_t character : characters) {
            const std::u16string one(1, character);
            const float bodyAdvance = bodyFont->GetTextWidth(one), highlightAdvance = highlightFont->GetTextWidth(one);
            if (bodyAdvance != highlightAdvance && ++differing <= 5)
                ADD_FAILURE() << code << ": U+" << std::hex << int(character) << std::dec << " advances "
                              << highlightAdvance << " in the highlight font, " << bodyAdvance << " in the body font";
        }
        EXPECT_EQ(differing, 0) << code;
    }
}

} // namespace
