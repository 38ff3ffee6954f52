/*
 * Checks reading text as lines, wide lines, words and numbers, the choice of encoding from the
 * byte-order mark, and writing with CR LF line ends. Readers work on bytes held in memory and
 * writers on paths on disk; either way a FileBinary is made first and handed to a FileTextual.
 * Most tables go through helpers that read until the reader answers false, so the expected lists
 * also pin down what happens at the end of the text.
 */
#include "engine/core/FileTextual.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "platform/folders/Folders.h"
#include "tests/engine/core/ThrownMessage.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using VantorEngine::FileBinary;
using VantorEngine::FileError;
using VantorEngine::FileTextual;
using VantorEngine::Log;
using VantorEngine::MemoryManager;
using VantorEngine::TextEncoding;

using Texts = std::vector<std::string>;

class FileTextualTest : public ::testing::Test {
protected:
    FileTextualTest() { platform::OverrideProgramFolder(temp.Path()); }
    ~FileTextualTest() override { platform::OverrideProgramFolder(""); }

    // A reader over bytes held in memory, as a packed file is.
    std::unique_ptr<FileTextual> Reader(const std::string& bytes)
    {
        // The length is passed separately because the UTF-16 texts contain zero bytes, at which a
        // C string would end.
        auto* raw = new FileBinary(bytes.data(), &log, &memory, "text.txt", false, false, true,
                                   static_cast<int32_t>(bytes.size()));
        return std::make_unique<FileTextual>(&log, &memory, raw, 0);
    }
    std::unique_ptr<FileTextual> Writer(const std::string& path)
    {
        auto* raw = new FileBinary(nullptr, &log, &memory, path, true, false, false, 0);
        // The last argument is 1 for writing, where Reader passes 0.
        return std::make_unique<FileTextual>(&log, &memory, raw, 1);
    }

    // Everything one way of reading gives until it answers false.
    template <typename Text, typename ReadOne>
    std::vector<Text> ReadAll(const std::string& bytes, ReadOne readOne)
    {
        auto file = Reader(bytes);
        std::vector<Text> texts;
        Text text;
        // The result of the call that answers false is not collected, so it does not matter here
        // whether that call changed the text.
        while (readOne(*file, text))
            texts.push_back(text);
        return texts;
    }
    std::vector<std::string> Lines(const std::string& bytes, bool stripComments = false)
    {
        return ReadAll<std::string>(
            bytes, [&](FileTextual& file, std::string& line) { return file.ReadLine(line, stripComments, false); });
    }
    std::vector<std::u16string> WideLines(const std::string& bytes)
    {
        return ReadAll<std::u16string>(bytes,
                                       [](FileTextual& file, std::u16string& line) { return file.ReadWideLine(line); });
    }
    std::vector<std::string> Tokens(const std::string& bytes)
    {
        return ReadAll<std::string>(bytes, [](FileTextual& file, std::string& token) { return file.ReadToken(token); });
    }

    TestSupport::TempFolder temp;
    Log log{"", "text", "Test", false, false};
    MemoryManager memory{&log};
};

TEST_F(FileTextualTest, LinesEndAtCRLFOrALoneCROrLF)
{
    const std::string longLine(3000, 'q');
    // A line end at the very end of the text opens one more, empty line, and an empty text is one
    // empty line. LF followed by CR is two line ends, so "c\n\rd" has an empty line in the middle.
    // The first two bytes of a UTF-8 mark without the third are ordinary text. That literal is
    // split because the A would otherwise be read as another digit of the hex escape.
    const struct {
        std::string bytes;
        Texts lines;
    } cases[] = {
        {"a b\r\nc", {"a b", "c"}},
        {"a\r\n", {"a", ""}},
        {"\r\nx", {"", "x"}},
        {"a\nb\rc\n\rd", {"a", "b", "c", "", "d"}},
        {"", {""}},
        {"\xEF\xBB"
         "A",
         {"\xEF\xBB"
          "A"}},
        {"\xFF", {"\xFF"}},
        {longLine + "\r\n" + longLine, {longLine, longLine}},
    };
    // The failure text is cut to 20 bytes so that the 3000-character lines do not flood the
    // output.
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

TEST_F(FileTextualTest, CommentsAreCutKeepingTheSpaceBeforeThem)
{
    EXPECT_EQ(Lines("x // note\r\ny", true), (Texts{"x ", "y"}));
    EXPECT_EQ(Lines("x // note\r\ny", false), (Texts{"x // note", "y"}));
}

TEST_F(FileTextualTest, TheByteOrderMarkChoosesTheEncoding)
{
    // The UTF-16 texts need an explicit length because of their zero bytes: 2 for the mark plus 2
    // for each of the five characters a, b, CR, LF and c make 12.
    const struct {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {std::string("\xFF\xFE"
                     "a\0b\0\r\0\n\0c\0",
                     12),
         TextEncoding::Utf16LE},
        {std::string("\xFE\xFF\0a\0b\0\r\0\n\0c", 12), TextEncoding::Utf16BE},
        {"\xEF\xBB\xBF"
         "ab\r\nc",
         TextEncoding::Utf8},
        {"ab\r\nc", TextEncoding::Ansi},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reader(c.bytes)->encoding, c.encoding);
        EXPECT_EQ(WideLines(c.bytes), (std::vector<std::u16string>{u"ab", u"c"}));
        EXPECT_EQ(Lines(c.bytes), (Texts{"ab", "c"}));
    }
    // Only a complete mark counts; part of one leaves the encoding at Ansi.
    EXPECT_EQ(Reader("\xEF\xBB"
                     "A")
                  ->encoding,
              TextEncoding::Ansi);
    EXPECT_EQ(Reader("\xFF")->encoding, TextEncoding::Ansi);
}

TEST_F(FileTextualTest, Utf8BeyondSixteenBitsAndStrayBytesBecomeReplacementCharacters)
{
    // The bytes C3 A9 join to U+00E9 and E2 82 AC to U+20AC, so two- and three-byte characters are
    // decoded.
    EXPECT_EQ(WideLines("\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC"), (std::vector<std::u16string>{u"\u00E9\u20AC"}));
    // A four-byte character gives one replacement for each of its bytes, and reading is back in
    // step at the "!".
    EXPECT_EQ(WideLines("\xEF\xBB\xBF\xF0\x9F\x98\x80!"), (std::vector<std::u16string>{u"\uFFFD\uFFFD\uFFFD\uFFFD!"}));
    // Cut short at the end of the file: the unfinished character is dropped.
    EXPECT_EQ(WideLines("\xEF\xBB\xBFx\xE2\x82"), (std::vector<std::u16string>{u"x"}));
    // Five bytes are the mark, one whole character and half of another; the odd byte at the end is
    // dropped.
    EXPECT_EQ(WideLines(std::string("\xFF\xFE"
                                    "a\0b",
                                    5)),
              (std::vector<std::u16string>{u"a"}));
}

TEST_F(FileTextualTest, UnicodeTextTheCodePageCannotHoldBecomesQuestionMarks)
{
    // The tests run in the C locale, whose code page is plain ASCII.
    EXPECT_EQ(Lines("\xEF\xBB\xBFn\xC3\xA9"
                    "e"),
              (Texts{"n?e"}));
    // Each 16-bit unit is converted by itself, so the surrogate pair gives two question marks and,
    // with U+00E9, there are three in all.
    const std::u16string surrogates{u'a', 0xE9, 0xD83D, 0xDE00, u'b'};
    EXPECT_EQ(FileTextual::WideToMultiByte(surrogates), "a???b");
    // In this direction a byte outside the code page is left out instead of being replaced.
    EXPECT_EQ(FileTextual::MultiByteToWide("a\xE9"
                                           "b"),
              u"ab");
}

TEST_F(FileTextualTest, TokensSkipBlanksAndCommentsToTheEndOfTheirLine)
{
    // Two slashes start a comment only at the beginning of a word, so "a//b" stays one word and a
    // single "/" is a word too. A text without words gives no tokens at all, whereas reading lines
    // from an empty text gives one.
    const struct {
        std::string bytes;
        Texts tokens;
    } cases[] = {
        {"a b\r\nc", {"a", "b", "c"}},
        {"1 // a comment\r\n2", {"1", "2"}},
        {"1 //comment\r\n2", {"1", "2"}},
        {"  a \t  b  \r\n\r\n  c  ", {"a", "b", "c"}},
        {"a//b / //", {"a//b", "/"}},
        {"// only a comment", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.bytes), c.tokens) << c.bytes;
}

// Each word with the line it stands on, so that a message about a damaged
// list can name the line: CR LF, a lone CR and a lone LF end one line each,
// blank and comment lines count, a byte-order mark does not.
TEST_F(FileTextualTest, EachWordKnowsTheLineItStandsOn)
{
    const struct {
        std::string bytes;
        std::string words;
    } cases[] = {
        {"a b\r\nc", "a@1 b@1 c@2"},
        {"a\rb\nc\r\n\r\nd", "a@1 b@2 c@3 d@5"},
        {"// comment\r\n\r\n  x // y\r\n z", "x@3 z@4"},
        {"\n\n\nlast", "last@4"},
        {"\xEF\xBB\xBF" "a\r\nb", "a@1 b@2"},
        {std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10), "a@1 b@2"},
    };
    for (const auto& c : cases) {
        auto file = Reader(c.bytes);
        // The count is 0 until something is read; the first line is number 1.
        EXPECT_EQ(file->line, 0);
        std::string words;
        for (std::string word; file->ReadToken(word);)
            words += (words.empty() ? "" : " ") + word + "@" + std::to_string(file->line);
        EXPECT_EQ(words, c.words) << c.bytes;
    }
}

TEST_F(FileTextualTest, NumbersAreReadFromTokens)
{
    auto file = Reader("12abc abc 2.5\r\n1 -2 3.5e1");
    // The digits in front are used and the rest of the word is dropped with them. A word without
    // digits gives 0 but is still consumed, which is why the third read gets 2.5.
    EXPECT_EQ(file->ReadInt(), 12);
    EXPECT_EQ(file->ReadInt(), 0);
    EXPECT_FLOAT_EQ(file->ReadFloat(), 2.5f);
    const auto v = file->ReadVector3();
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, -2.0f);
    EXPECT_FLOAT_EQ(v.z, 35.0f);
    // With no word left the number reads return zero, so a caller cannot tell the end from a zero
    // in the text.
    EXPECT_EQ(file->ReadInt(), 0);
    EXPECT_FLOAT_EQ(file->ReadFloat(), 0.0f);
}

TEST_F(FileTextualTest, AtTheEndReadsFailAndLeaveTheirOutput)
{
    auto file = Reader("last");
    std::string line;
    ASSERT_TRUE(file->ReadLine(line, true, false));
    line = "kept";
    EXPECT_FALSE(file->ReadLine(line, true, false));
    EXPECT_EQ(line, "kept");
    std::u16string wide = u"kept";
    EXPECT_FALSE(file->ReadWideLine(wide));
    EXPECT_EQ(wide, u"kept");
    std::string token = "kept";
    EXPECT_FALSE(file->ReadToken(token));
    EXPECT_EQ(token, "kept");
}

TEST_F(FileTextualTest, ATokenReadThatRunsIntoTheEndEmptiesItsOutput)
{
    auto file = Reader("word  // comment");
    std::string token;
    ASSERT_TRUE(file->ReadToken(token));
    EXPECT_EQ(token, "word");
    // Blanks and a comment are still left, so the read begins, clears its output and then finds no
    // word. The next call starts at the end and does not touch the output.
    EXPECT_FALSE(file->ReadToken(token));
    EXPECT_EQ(token, "");
    token = "kept";
    EXPECT_FALSE(file->ReadToken(token));
    EXPECT_EQ(token, "kept");
}

TEST_F(FileTextualTest, RewindStartsAgainAtTheFirstByte)
{
    auto file = Reader("\xEF\xBB\xBFone\r\ntwo");
    std::string line;
    file->ReadLine(line, false, false);
    // Rewind goes back to byte 0, not to the first byte after the mark, and does not choose the
    // encoding again. The mark then decodes to U+FEFF, which the code page cannot hold, hence the
    // question mark.
    file->Rewind();
    ASSERT_TRUE(file->ReadLine(line, false, false));
    EXPECT_EQ(line, "?one"); // the mark is read again, as a character
    EXPECT_EQ(file->encoding, TextEncoding::Utf8);
}

TEST_F(FileTextualTest, WritingGivesTheBytesAsPassedWithoutAMark)
{
    {
        // The writer goes out of scope before the file is read back, so nothing may be left in its
        // buffer by then.
        auto file = Writer(temp.File("out.ini"));
        file->WriteString("name value");
        file->WriteNewLine();
    }
    EXPECT_EQ(temp.Read("out.ini"), "name value\r\n");

    // More than one buffer's worth goes out in pieces and arrives whole.
    std::string big;
    // The expected text comes to 4890 bytes: 10 lines of 8, 90 of 9 and 400 of 10, line ends
    // included.
    for (int i = 0; i < 500; ++i)
        big += "line " + std::to_string(i) + "\r\n";
    {
        auto file = Writer(temp.File("big.ini"));
        for (int i = 0; i < 500; ++i) {
            file->WriteString("line " + std::to_string(i));
            file->WriteNewLine();
        }
        // Flush has to put everything on disk while the writer is still open; the check after the
        // block shows that closing it adds nothing a second time.
        file->Flush();
        EXPECT_EQ(temp.Read("big.ini"), big);
    }
    EXPECT_EQ(temp.Read("big.ini"), big);
}

TEST_F(FileTextualTest, AFlushThatCannotWriteThrows)
{
    // On Linux this device can be opened, but writes to it fail as if the disk were full. Systems
    // without it skip the test.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    auto file = Writer("/dev/full");
    file->WriteString("settings");
    // The error must come out of Flush, as WriteString has already returned by then. Searching
    // backwards from position 0 tests only how the message starts.
    EXPECT_EQ(CoreTests::ThrownMessage<FileError>([&] { file->Flush(); }).rfind("Failed to write ", 0), 0u);
}

} // namespace
