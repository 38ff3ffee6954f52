/*
 * Turns UTF-16 text into the bytes of a text file without touching the disk. JoinLines can
 * assemble the text, and EncodeTextFile or EncodeAnsiText then encodes it; both throw when a
 * character does not fit the ANSI form instead of replacing it.
 */
#include "tools/contentkit/writers/TextFileWriter.h"

#include <stdexcept>

namespace ContentKit {

std::u16string JoinLines(const std::vector<std::u16string>& lines, bool finalLineEnd)
{
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // Without a final line end, two lines get one CR LF between them. An empty list gives
        // empty text either way.
        if (i + 1 < lines.size() || finalLineEnd) {
            text += u"\r\n";
        }
    }
    return text;
}

std::string ToUtf8(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        const unsigned value = unit;
        if (value < 0x80) {
            bytes += static_cast<char>(value);
        } else if (value < 0x800) {
            // Eleven bits split five and six: U+00E9 becomes C3 A9.
            bytes += static_cast<char>(0xC0 | (value >> 6));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        } else {
            // Sixteen bits split four, six and six: U+20AC becomes E2 82 AC.
            bytes += static_cast<char>(0xE0 | (value >> 12));
            bytes += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return bytes;
}

std::string EncodeTextFile(const std::u16string& text, TextFileEncoding encoding)
{
    std::string bytes;
    switch (encoding) {
    case TextFileEncoding::Ansi:
        for (char16_t unit : text) {
            // No code page is consulted: the unit's value is the byte.
            if (unit > 0xFF) {
                throw std::invalid_argument("text cannot be written as ANSI one byte per character");
            }
            bytes += static_cast<char>(unit);
        }
        break;
    case TextFileEncoding::Utf16BE:
        // The mark has to agree with the byte order of the loop: U+0041 follows as 00 41, and as
        // 41 00 in the little-endian case.
        bytes = "\xFE\xFF";
        for (char16_t unit : text) {
            bytes += static_cast<char>(unit >> 8);
            bytes += static_cast<char>(unit & 0xFF);
        }
        break;
    case TextFileEncoding::Utf16LE:
        bytes = "\xFF\xFE";
        for (char16_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        break;
    case TextFileEncoding::Utf8:
        bytes = "\xEF\xBB\xBF" + ToUtf8(text);
        break;
    }
    return bytes;
}

std::string EncodeAnsiText(const std::u16string& text, platform::CodePage codePage)
{
    // A unit the page lacks comes back from the round trip as '?', which
    // differs from the text.
    const std::string bytes = platform::WideToCodePage(codePage, text, '?');
    // Comparing the whole text, not looking for '?', lets a genuine question mark through.
    if (platform::CodePageToWide(codePage, bytes) != text) {
        throw std::invalid_argument("text cannot be written in the code page");
    }
    return bytes;
}

} // namespace ContentKit
