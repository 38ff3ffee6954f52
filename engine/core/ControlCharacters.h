#pragma once
// Control characters in text read from the user's files. A settings line that
// holds one (a zero byte, an escape, a delete, a vertical tab or a form feed;
// a tab is a blank, not counted) is not read, since it cannot be written back as it was meant;
// messages show such text with its bytes spelled out.
#include <cstddef>
#include <string>

namespace VantorEngine {

class ControlCharacters {
public:
    // Whether the text holds a byte below 32 other than a tab, or 127.
    static bool In(const std::string& text);
    // The first `length` bytes of the text, fit for a message: bytes below 32,
    // 127, and 128 and above (which may not be valid UTF-8) as \xNN.
    static std::string Shown(const std::string& text, size_t length);
};

} // namespace VantorEngine
