#pragma once
// The encodings of text files, told apart by their byte-order mark.
#include <cstdint>

namespace VantorEngine {

enum class TextEncoding : int32_t {
    Ansi = 0,    // no mark; one byte per character of the current code page
    Utf16BE = 1, // FE FF
    Utf16LE = 2, // FF FE
    Utf8 = 3     // EF BB BF
};

} // namespace VantorEngine
