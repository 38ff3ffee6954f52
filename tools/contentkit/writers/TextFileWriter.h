#pragma once
// Encodes text files in the four encodings the engine reads: ANSI (no mark),
// UTF-16 big and little endian and UTF-8, each with its byte-order mark.
#include "platform/locale/Locale.h"

#include <string>
#include <vector>

namespace ContentKit {

enum class TextFileEncoding { Ansi, Utf16BE, Utf16LE, Utf8 };

// Joins lines with CR LF; the last line gets a line end too when asked.
std::u16string JoinLines(const std::vector<std::u16string>& lines, bool finalLineEnd = true);

// The bytes of a text file holding the text exactly as given (line ends are
// the caller's). ANSI text is written one byte per unit and must stay below
// U+0100; anything above throws std::invalid_argument (ANSI files of other
// code pages are written with EncodeAnsiText).
std::string EncodeTextFile(const std::u16string& text, TextFileEncoding encoding);

// An ANSI file of text in a language's code page (Windows-1252 or -1251); a
// character the code page cannot express throws std::invalid_argument.
std::string EncodeAnsiText(const std::u16string& text, platform::CodePage codePage);

// An ANSI file from bytes already in the wanted code page.
inline std::string EncodeAnsi(const std::string& bytes)
{
    return bytes;
}

// UTF-16 to UTF-8, one to three bytes per unit (surrogates are written unit by
// unit, as the reader decodes them).
std::string ToUtf8(const std::u16string& text);

} // namespace ContentKit
