/*
 * Writes texts files into a temporary installation folder, loads them through GameTexts and checks
 * what each key gives back. The bytes must be on disk before a GameTexts is made, because its
 * constructor already reads the file; one test then rewrites the file and calls Load. One sample
 * file holding every kind of line is encoded in several ways and checked against a shared list of
 * expectations. The later tests cover punctuation by language, texts in a pack, and the ways a
 * load fails. Those failures are read both from the thrown FatalError and from the log the fixture
 * shares with the loader.
 */
#include "gametools/GameTexts.h"

#include "engine/core/FatalError.h"
#include "tests/gametools/GameToolsFixture.h"
#include "tools/contentkit/writers/PackWriter.h"
#include "tools/contentkit/writers/TextFileWriter.h"

#include <clocale>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ContentKit::TextFileEncoding;
using GameTools::GameTexts;
using platform::CodePage;

// A texts file with every kind of line the loader meets; the greeting is the
// one text in the file's own language.
std::u16string TextsFile(const std::u16string& greeting)
{
    // Seven entries come out of these lines: TITLE, SCORE, the empty key, lower, MULTI and the two
    // tips. The blank line after the first key is skipped, so the greeting is still its text. A
    // repeated key keeps its first text, a lone "[" is no key, and LAST is followed by nothing and
    // is not stored.
    return ContentKit::JoinLines({
        u"// Main menu",
        u"  [TITLE]\t ",
        u"",
        greeting,
        u"[SCORE]",
        u"Score:  // the points so far",
        u"[TITLE]",
        u"A second title is ignored",
        u"[]",
        u"Text of the empty key",
        u"[",
        u"not a text: the line above is no key",
        u"[lower]",
        u"never found",
        u"[MULTI]",
        u"first line",
        u"second line is ignored",
        u"[TIP_START_GAME_3]",
        u"Tip three",
        u"[TIP_START_GAME_-1]",
        u"Tip minus one",
        u"[LAST]",
    });
}

// The locale belongs to the whole process, so it is put back to "C" after each test; otherwise the
// encoding test would leave its last one to the tests that follow.
class GameTextsTest : public GameToolsTests::GameToolsFixture {
protected:
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // Takes raw bytes, so the caller settles the encoding. The code must be the one given to
    // GameTexts, which builds the same file name from it.
    void WriteTexts(const std::string& code, const std::string& bytes)
    {
        install.Write("data/texts_" + code + ".ini", bytes);
    }

    // Every rule of the key lines, on a loaded file whose title is greeting.
    void ExpectTheFilesTexts(const GameTexts& texts, const std::u16string& greeting, const std::string& what)
    {
        EXPECT_EQ(texts.GetText("TITLE"), greeting) << what;
        EXPECT_EQ(texts.GetText("title"), greeting) << what << ": keys are looked up in upper case";
        EXPECT_EQ(texts.GetText("SCORE"), u"Score:  ") << what << ": comment cut, spaces kept";
        EXPECT_EQ(texts.GetText(""), u"Text of the empty key") << what;
        // The lookup turns "lower" into "LOWER", while the file's key is stored as written, so the
        // two never meet.
        EXPECT_EQ(texts.GetText("lower"), u"UNKNOWN") << what << ": a lower-case key in the file is never found";
        EXPECT_EQ(texts.GetText("MULTI"), u"first line") << what;
        EXPECT_EQ(texts.GetText("LAST"), u"UNKNOWN") << what << ": a key at the end has no text";
        EXPECT_EQ(texts.GetText("MISSING"), u"UNKNOWN") << what;
        // The count catches what the lookups cannot: a stored LAST or "[" entry would make it
        // eight or more.
        EXPECT_EQ(texts.texts.size(), 7u) << what; // "lower" is stored, under its own case
    }
};

// Each encoding is paired with a language, because an ANSI file carries no sign of its code page:
// the reader has to take it from the language code. The same texts must come back in each case.
TEST_F(GameTextsTest, TextsAreReadFromEveryEncodingInTheLanguage)
{
    struct Case {
        const char* what;
        std::string code;
        std::u16string greeting;
        std::string bytes;
    };
    // These characters all exist in code page 1252, and those of the Russian greeting, with Ё and
    // №, in 1251. Read with the wrong page, either would come back as other letters.
    const std::u16string western = u"Größe für Élise: 5 € ¿Sí?";
    const std::u16string russian = u"Новая игра: Ёлка № 5";
    // Neither code page holds both ö and Cyrillic letters, so this greeting survives only if the
    // file is recognised as Unicode, whatever page its language has.
    const std::u16string mixed = u"Größe € Новая игра";
    const Case cases[] = {
        {"ANSI Western", "ge", western, ContentKit::EncodeAnsiText(TextsFile(western), CodePage::Western1252)},
        {"ANSI Western, Spanish", "sp", western, ContentKit::EncodeAnsiText(TextsFile(western), CodePage::Western1252)},
        {"ANSI Cyrillic", "ru", russian, ContentKit::EncodeAnsiText(TextsFile(russian), CodePage::Cyrillic1251)},
        {"UTF-8", "en", mixed, ContentKit::EncodeTextFile(TextsFile(mixed), TextFileEncoding::Utf8)},
        {"UTF-16 little-endian", "fr", mixed, ContentKit::EncodeTextFile(TextsFile(mixed), TextFileEncoding::Utf16LE)},
        {"UTF-16 big-endian", "it", mixed, ContentKit::EncodeTextFile(TextsFile(mixed), TextFileEncoding::Utf16BE)},
    };
    // The host's own locale must not change how a file reads.
    for (const char* hostLocale : {"C", "C.UTF-8"}) {
        // setlocale gives null for a locale the host does not have; that round is skipped instead
        // of failing.
        if (!std::setlocale(LC_ALL, hostLocale))
            continue;
        for (const Case& c : cases) {
            WriteTexts(c.code, c.bytes);
            GameTexts texts(&log, &files, c.code);
            // The path keeps the game's backslash, although the file was written with a forward
            // slash.
            EXPECT_EQ(texts.path, "data\\texts_" + c.code + ".ini");
            ExpectTheFilesTexts(texts, c.greeting, std::string(c.what) + " under " + hostLocale);
        }
    }
}

// The number is appended in decimal, sign included, and the whole key is then looked up like any
// other: "tip_start_game_" with -1 finds TIP_START_GAME_-1. A number without a text gives UNKNOWN.
TEST_F(GameTextsTest, NumberedKeysEndInTheNumber)
{
    WriteTexts("en", ContentKit::EncodeTextFile(TextsFile(u"Hello"), TextFileEncoding::Ansi));
    GameTexts texts(&log, &files, "en");
    EXPECT_EQ(texts.GetTextNumbered("TIP_START_GAME_", 3), u"Tip three");
    EXPECT_EQ(texts.GetTextNumbered("tip_start_game_", -1), u"Tip minus one");
    EXPECT_EQ(texts.GetTextNumbered("TIP_START_GAME_", 4), u"UNKNOWN");
}

// The marks the code adds to a text: French sets each off by a no-break
// space, Spanish opens an exclamation or a question with its inverted mark
// (once), the others write the mark straight after the word.
TEST_F(GameTextsTest, TheMarksTheCodeAddsAreSetAsTheLanguageSetsThem)
{
    struct Case {
        const char* language;
        std::u16string text;
        char16_t mark;
        std::u16string set;
    };
    // Besides the plain cases: the language code counts in either case ("FR"), an empty text gets
    // the bare mark with no space before it, a Spanish text that already opens with its inverted
    // mark gets no second one, and a Spanish colon has no opening mark. An empty language code
    // falls under the plain rule.
    const Case cases[] = {
        {"fr", u"Résolution", u':', u"Résolution\u00A0:"},
        {"fr", u"Bon retour, Ann", u'!', u"Bon retour, Ann\u00A0!"},
        {"fr", u"Vraiment", u'?', u"Vraiment\u00A0?"},
        {"fr", u"Voici", u';', u"Voici\u00A0;"},
        {"FR", u"Vies", u':', u"Vies\u00A0:"},
        {"fr", u"", u'!', u"!"},
        {"sp", u"Hola de nuevo, Ann", u'!', u"\u00A1Hola de nuevo, Ann!"},
        {"sp", u"Bienvenido", u'!', u"\u00A1Bienvenido!"},
        {"sp", u"De verdad", u'?', u"\u00BFDe verdad?"},
        {"sp", u"\u00A1Hola", u'!', u"\u00A1Hola!"},
        {"sp", u"Resolución", u':', u"Resolución:"},
        {"en", u"Resolution", u':', u"Resolution:"},
        {"ge", u"Willkommen", u'!', u"Willkommen!"},
        {"it", u"Vite", u':', u"Vite:"},
        {"ru", u"Графика", u':', u"Графика:"},
        {"", u"Welcome", u'!', u"Welcome!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameTexts::Punctuated(c.language, c.text, c.mark), c.set) << c.language << " " << char(c.mark);

    // A label is the key's text and its colon, in the file's language.
    WriteTexts("fr", "[LIVES]\r\nVies\r\n");
    // From here the language comes from the loaded object: the two-argument Punctuated takes it
    // from there, where the calls above pass it in.
    GameTexts french(&log, &files, "fr");
    EXPECT_EQ(french.GetLabel("LIVES"), u"Vies\u00A0:");
    EXPECT_EQ(french.Punctuated(u"Bienvenue", u'!'), u"Bienvenue\u00A0!");
}

// A blank line may stand between key and text, and the last line counts even without a line end.
TEST_F(GameTextsTest, TheSimplestFileMapsItsKey)
{
    WriteTexts("en", "[TITLE]\r\n\r\nHello");
    GameTexts texts(&log, &files, "en");
    EXPECT_EQ(texts.GetText("TITLE"), u"Hello");
    EXPECT_EQ(texts.texts.size(), 1u);
}

// Load must empty the map before it reads. Otherwise GONE would still be found, and as the first
// text of a key wins, TITLE could stay "Old".
TEST_F(GameTextsTest, LoadReadsTheFileAfresh)
{
    WriteTexts("en", "[TITLE]\r\nOld\r\n[GONE]\r\nx\r\n");
    GameTexts texts(&log, &files, "en");
    WriteTexts("en", "[TITLE]\r\nNew\r\n");
    texts.Load();
    EXPECT_EQ(texts.GetText("TITLE"), u"New");
    EXPECT_EQ(texts.GetText("GONE"), u"UNKNOWN");
}

// The text is in code page 1251, so the language must choose the page for a packed file too. A
// second file manager is made once the pack is on disk; the fixture's own was built before that.
TEST_F(GameTextsTest, TextsAreFoundInAPack)
{
    ContentKit::PackWriter pack;
    pack.Add("data\\texts_ru.ini", ContentKit::EncodeAnsiText(u"[TITLE]\r\nПривет\r\n", CodePage::Cyrillic1251));
    ASSERT_TRUE(pack.Write(install.File("Data/texts.pak")));
    VantorEngine::FileManager packedFiles(&log, &memory, install.Path(), "Data");
    GameTexts texts(&log, &packedFiles, "ru");
    EXPECT_EQ(texts.GetText("TITLE"), u"Привет");
}

// A texts file that holds no text (empty, or comments only) is said, naming
// it; another language then shows the English texts, and English itself
// cannot be done without. Every label would otherwise read "UNKNOWN".
TEST_F(GameTextsTest, ATextsFileWithoutTextsIsSaidAndEnglishStandsIn)
{
    struct Case {
        const char* what;
        const char* language;
        const char* texts;   // of the language
        const char* english; // null: no English file
        const char* title;   // null: the program ends
    };
    const Case cases[] = {
        {"empty Russian", "ru", "", "[TITLE]\r\nTitle\r\n", "Title"},
        {"Russian of comments only", "ru", "// nothing yet\r\n\r\n", "[TITLE]\r\nTitle\r\n", "Title"},
        {"empty Russian, no English", "ru", "", nullptr, nullptr},
        {"empty English", "en", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The English file of an earlier case would otherwise stand in for the third one, which
        // needs it absent to reach the fatal error.
        std::filesystem::remove_all(install.File("data"));
        install.Write(std::string("data/texts_") + c.language + ".ini", c.texts);
        if (c.english && std::string(c.language) != "en")
            install.Write("data/texts_en.ini", c.english);
        // The log is shared by the cases, so it is cleared to let the count of errors below start
        // at zero.
        log.ClearFrameMessages();
        const std::string said =
            "The texts file \"" + install.File(std::string("data/texts_") + c.language + ".ini") + "\" holds no texts";
        if (!c.title) {
            // The fatal error, shown in the box, names the file as the log does.
            std::string fatal = "no fatal error";
            // The text set beforehand stays if the constructor does not throw, so the comparison
            // fails with words that say so.
            try {
                GameTexts texts(&log, &files, c.language);
            } catch (const VantorEngine::FatalError& error) {
                fatal = error.message;
            }
            EXPECT_EQ(fatal, "Failed to read game texts: \"" +
                                 install.File(std::string("data/texts_") + c.language + ".ini") + "\" holds no texts");
        } else {
            GameTexts texts(&log, &files, c.language);
            EXPECT_EQ(texts.GetText("TITLE"), u"Title");
            // The object takes on the language of the texts it really holds, not the one it was
            // asked for.
            EXPECT_EQ(texts.languageCode, "en");
        }
        // Only entries of type Error are gathered; the entry that ends the program has the type
        // Fatal, so one error is expected in either outcome.
        std::vector<std::string> errors;
        for (const auto& message : log.FrameMessagesCopy())
            if (message.type == VantorEngine::LogMessageType::Error)
                errors.push_back(message.text);
        // An ASSERT, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.title ? said + ": the English texts of \"" + install.File("data/texts_en.ini") +
                                               "\" are used instead!"
                                         : said + "!"),
                  std::string::npos)
            << errors[0];
    }
}

TEST_F(GameTextsTest, AMissingTextsFileEndsTheProgram)
{
    std::string message;
    try {
        GameTexts texts(&log, &files, "ge");
    } catch (const VantorEngine::FatalError& error) {
        message = error.message;
    }
    EXPECT_EQ(message, "Failed to read game texts: \"" + install.File("data/texts_ge.ini") + "\" is missing");
    const auto entries = log.FrameMessagesCopy();
    // With fewer than two entries, size() - 2 would wrap round to a huge index. The last two must
    // be the failed open and then the fatal entry, in that order.
    ASSERT_GE(entries.size(), 2u);
    const auto& error = entries[entries.size() - 2];
    EXPECT_EQ(error.type, VantorEngine::LogMessageType::Error);
    EXPECT_NE(error.text.find("Failed to open"), std::string::npos) << error.text;
    EXPECT_NE(error.text.find("texts_ge.ini"), std::string::npos) << error.text;
    EXPECT_EQ(entries.back().type, VantorEngine::LogMessageType::Fatal);
    EXPECT_NE(entries.back().text.find("PROGRAM ABORTING: " + message), std::string::npos) << entries.back().text;
}

// A texts file that cannot be read: the fatal error names it and gives the
// reason. A folder in its place stops root as any user.
TEST_F(GameTextsTest, ATextsFileThatCannotBeReadEndsTheProgramNamingIt)
{
    // A file written below this name makes texts_en.ini itself a folder: the path exists, so the
    // message must differ from that of a missing file.
    install.Write("data/texts_en.ini/inside", "[TITLE]\r\nTitle\r\n");
    std::string message = "no fatal error";
    try {
        GameTexts texts(&log, &files, "en");
    } catch (const VantorEngine::FatalError& error) {
        message = error.message;
    }
    EXPECT_EQ(message, "Failed to read game texts: \"" + install.File("data/texts_en.ini") +
                           "\" cannot be read (a folder stands in its place)");
}

} // namespace
