#include "engine/core/ControlCharacters.h"

#include <algorithm>
#include <cstdio>

namespace VantorEngine {

namespace {

// A tab is a blank, as a space is; every other byte below 32 is not (a
// vertical tab or a form feed included, which a settings line could not hold
// as its user meant it either).
bool IsControl(unsigned char c)
{
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

} // namespace

bool ControlCharacters::In(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

std::string ControlCharacters::Shown(const std::string& text, size_t length)
{
    std::string shown;
    for (size_t at = 0; at < text.size() && at < length; ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7F || c >= 0x80) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c));
            shown += code;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

} // namespace VantorEngine
