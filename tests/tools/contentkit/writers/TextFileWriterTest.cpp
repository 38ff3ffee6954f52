// Text files written by the kit in each encoding are read back by the engine.
#include "tools/contentkit/writers/TextFileWriter.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using ContentKit::EncodeAnsiText;
using ContentKit::TextFileEncoding;
using platform::CodePage;
using VantorEngine::FileBinary;
using VantorEngine::FileTextual;
using VantorEngine::Log;
using VantorEngine::MemoryManager;
using VantorEngine::TextEncoding;

// The text is encoded in memory and handed to the engine's text reader as a binary file, so
// nothing here touches the disk.
class TextFileWriterTest : public ::testing::Test {
protected:
    std::unique_ptr<FileTextual> Reader(const std::string& bytes)
    {
        // The length is passed explicitly because UTF-16 text is full of zero bytes: the letter
        // "f" is 66 00 in little-endian order.
        auto* raw = new FileBinary(bytes.data(), &log, &memory, "text.ini", false, false, true,
                                   static_cast<int32_t>(bytes.size()));
        return std::make_unique<FileTextual>(&log, &memory, raw, 0);
    }

    Log log{"", "text", "Test", false, false};
    MemoryManager memory{&log};
};

TEST_F(TextFileWriterTest, EveryEncodingReadsBackLineForLine)
{
    // The empty line in the middle and the leading, doubled and trailing spaces must all survive,
    // so a reader that trims or skips blank lines fails.
    const std::vector<std::u16string> ascii{u"MAIN_MENU_PLAY Play", u"", u"  spaced  out  ", u"last"};
    const std::u16string pair{0xD83D, 0xDE00};
    // The list ends in an empty line, so even without a final line end the joined text stops right
    // after a line break, and that last empty line is still expected back.
    const std::vector<std::u16string> unicode{u"caf\u00E9 \u20AC5", u"\u041F\u0440\u0438\u0432\u0435\u0442",
                                              pair + u"!", u""};
    const struct {
        TextFileEncoding written;
        TextEncoding read;
        // A reference, so the two lists above must outlive this table.
        const std::vector<std::u16string>& lines;
    } cases[] = {
        {TextFileEncoding::Ansi, TextEncoding::Ansi, ascii},
        {TextFileEncoding::Utf16BE, TextEncoding::Utf16BE, unicode},
        {TextFileEncoding::Utf16LE, TextEncoding::Utf16LE, unicode},
        {TextFileEncoding::Utf8, TextEncoding::Utf8, unicode},
    };
    for (const auto& c : cases) {
        for (bool finalLineEnd : {false, true}) {
            auto file = Reader(ContentKit::EncodeTextFile(ContentKit::JoinLines(c.lines, finalLineEnd), c.written));
            EXPECT_EQ(file->encoding, c.read);
            std::vector<std::u16string> read;
            std::u16string line;
            // The result, not the content of the line, ends the loop: an empty line still returns
            // true.
            while (file->ReadWideLine(line))
                read.push_back(line);
            std::vector<std::u16string> expected = c.lines;
            if (finalLineEnd)
                expected.push_back(u""); // a final line end is followed by one empty line
            EXPECT_EQ(read, expected) << static_cast<int>(c.read) << " " << finalLineEnd;
        }
    }
}

TEST_F(TextFileWriterTest, TokensAndNumbersReadBackFromEveryEncoding)
{
    // To get from 3 to 0.5 the reader has to pass over both the comment and the line end.
    const std::u16string text = u"fish 3 // count\r\n0.5 -1.25 2\r\n";
    for (TextFileEncoding encoding :
         {TextFileEncoding::Ansi, TextFileEncoding::Utf16BE, TextFileEncoding::Utf16LE, TextFileEncoding::Utf8}) {
        auto file = Reader(ContentKit::EncodeTextFile(text, encoding));
        std::string token;
        ASSERT_TRUE(file->ReadToken(token));
        EXPECT_EQ(token, "fish");
        EXPECT_EQ(file->ReadInt(), 3);
        const auto v = file->ReadVector3();
        EXPECT_FLOAT_EQ(v.x, 0.5f);
        EXPECT_FLOAT_EQ(v.y, -1.25f);
        EXPECT_FLOAT_EQ(v.z, 2.0f);
        // Only a line end is left by now, which must count as no token rather than an empty one.
        EXPECT_FALSE(file->ReadToken(token));
    }
}

TEST_F(TextFileWriterTest, AnsiRefusesCharactersBeyondOneByte)
{
    // This encoding takes a character's number as its byte, so U+20AC does not fit while U+00E9
    // becomes E9. EncodeAnsiText differs: in code page 1252 the euro sign has a byte of its own,
    // 80.
    EXPECT_THROW(ContentKit::EncodeTextFile(u"\u20AC", TextFileEncoding::Ansi), std::invalid_argument);
    EXPECT_EQ(ContentKit::EncodeTextFile(u"\u00E9", TextFileEncoding::Ansi), "\xE9");
}

TEST_F(TextFileWriterTest, AnsiTextIsWrittenInTheLanguagesCodePage)
{
    // The expected literal is split after \xDF because the following "e" would otherwise be read
    // as another hex digit.
    EXPECT_EQ(EncodeAnsiText(u"Größe: 5 €\r\n", CodePage::Western1252), "Gr\xF6\xDF"
                                                                        "e: 5 \x80\r\n");
    // The question mark is part of the source text, not a substitute for a letter that failed to
    // convert.
    EXPECT_EQ(EncodeAnsiText(u"Счёт?\r\n", CodePage::Cyrillic1251), "\xD1\xF7\xB8\xF2?\r\n");
}

TEST_F(TextFileWriterTest, TextTheCodePageCannotHoldIsRefused)
{
    EXPECT_THROW(EncodeAnsiText(u"Счёт", CodePage::Western1252), std::invalid_argument);
    // Most of the word fits code page 1251; the ö and the ß alone are enough to have the whole
    // text refused.
    EXPECT_THROW(EncodeAnsiText(u"Größe", CodePage::Cyrillic1251), std::invalid_argument);
}

} // namespace
