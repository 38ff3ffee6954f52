/*
 * Edits, converts and parses narrow and UTF-16 strings. The in-place functions and their copying
 * forms end in the same small templates, so both string kinds follow one set of rules. Numbers are
 * written and read mostly through to_chars and from_chars, which ignore the locale, while case,
 * white space and the narrow/wide conversions depend on it. The two encoding conversions work one
 * character at a time, each call with its own conversion state, so calls do not affect one
 * another.
 */
#include "engine/core/StringUtils.h"

#include "platform/folders/Folders.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>

namespace VantorEngine {

namespace {

template <typename String>
void ReplaceFrom(String& text, const String& pattern, const String& replacement)
{
    // An empty pattern is found at every position, so the loop below would never end.
    if (pattern.empty())
        return;
    size_t at = text.find(pattern);
    while (at != String::npos) {
        text.replace(at, pattern.size(), replacement);
        // Going on behind the inserted text lets the replacement contain the pattern: with "a"
        // replaced by "aa", "aba" becomes "aabaa" and the loop ends.
        at = text.find(pattern, at + replacement.size());
    }
}

// The '0' fill goes in front of everything, a minus sign included.
std::string FillLeft(std::string digits, int width)
{
    // The width is tested for being positive first, because a negative one cast to size_t would be
    // huge. "-5" filled to width 4 becomes "00-5".
    if (width > 0 && digits.size() < static_cast<size_t>(width))
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

std::u16string Widen(const std::string& ascii)
{
    // Each char becomes one unit with no decoding, which is right for ASCII only; the callers pass
    // number text.
    return std::u16string(ascii.begin(), ascii.end());
}

bool IsSpace(char c)
{
    // A plain char may be negative, and isspace is defined only for unsigned char values and EOF.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsSpace(char16_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

template <typename String>
void TrimLeftOf(String& text)
{
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    text.erase(0, first);
}

template <typename String>
void TrimRightOf(String& text)
{
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    // When nothing is trimmed end equals the size, which erase accepts; text of white space alone
    // gives end = 0 and becomes empty.
    text.erase(end);
}

// Where the extension's point is: the last '.' after the last separator.
size_t ExtensionPoint(const std::string& path)
{
    const size_t point = path.find_last_of('.');
    if (point == std::string::npos)
        return point;
    // A point in a folder name does not count: in "a.b/c" the point is at 1 and the separator at
    // 3, so there is no extension. A name such as ".cfg" has the extension "cfg".
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos && separator > point)
        return std::string::npos;
    return point;
}

} // namespace

std::string GetExecutableName()
{
    const std::string path = platform::ProgramPath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetExecutableDirectory()
{
    return platform::ProgramFolder();
}

std::string GetExtension(const std::string& path)
{
    const size_t point = ExtensionPoint(path);
    return point == std::string::npos ? std::string() : path.substr(point + 1);
}

bool HasExtension(const std::string& path, const std::string& extension)
{
    // The extension is given without its point, as GetExtension returns it.
    return ToLowerCopy(GetExtension(path)) == ToLowerCopy(extension);
}

void ChangeExtension(std::string& path, const std::string& extension)
{
    const size_t point = ExtensionPoint(path);
    // The existing point is kept and only the text behind it replaced, so "name." with "bin"
    // becomes "name.bin" and not "name..bin".
    if (point == std::string::npos)
        path += "." + extension;
    else
        path.replace(point + 1, std::string::npos, extension);
}

void ToLower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void ToLower(std::u16string& text)
{
    // One unit to one unit: a mapping that leaves 16 bits is not taken.
    for (char16_t& c : text) {
        const wint_t lower = std::towlower(static_cast<wint_t>(c));
        if (lower <= 0xFFFF)
            c = static_cast<char16_t>(lower);
    }
}

std::string ToLowerCopy(const std::string& text)
{
    std::string copy = text;
    ToLower(copy);
    return copy;
}

std::u16string ToLowerCopy(const std::u16string& text)
{
    std::u16string copy = text;
    ToLower(copy);
    return copy;
}

void ToUpper(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string ToUpperCopy(const std::string& text)
{
    std::string copy = text;
    ToUpper(copy);
    return copy;
}

void TrimLeft(std::string& text)
{
    TrimLeftOf(text);
}
void TrimLeft(std::u16string& text)
{
    TrimLeftOf(text);
}

std::u16string TrimLeftCopy(const std::u16string& text)
{
    std::u16string copy = text;
    TrimLeftOf(copy);
    return copy;
}

void TrimRight(std::string& text)
{
    TrimRightOf(text);
}
void TrimRight(std::u16string& text)
{
    TrimRightOf(text);
}

std::u16string TrimRightCopy(const std::u16string& text)
{
    std::u16string copy = text;
    TrimRightOf(copy);
    return copy;
}

void TrimLeadingBackslashes(std::string& text)
{
    // For text made up only of backslashes the search returns npos, and erasing npos characters
    // from 0 empties the string.
    text.erase(0, text.find_first_not_of('\\'));
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement)
{
    ReplaceFrom(text, pattern, replacement);
}

std::u16string ReplaceAllCopy(const std::u16string& source, const std::u16string& pattern,
                              const std::u16string& replacement)
{
    std::u16string copy = source;
    ReplaceFrom(copy, pattern, replacement);
    return copy;
}

void ReplaceAllNoCase(std::u16string& text, const std::u16string& pattern, const std::u16string& replacement)
{
    if (pattern.empty())
        return;
    // Positions found in the lower-cased copy are valid in the text, because
    // case mapping keeps every unit in place; both get the same replacement.
    std::u16string lowered = ToLowerCopy(text);
    const std::u16string loweredPattern = ToLowerCopy(pattern);
    size_t at = lowered.find(loweredPattern);
    while (at != std::u16string::npos) {
        text.replace(at, loweredPattern.size(), replacement);
        lowered.replace(at, loweredPattern.size(), replacement);
        // The lowered copy receives the replacement with its capitals, which does not matter
        // because the search resumes behind it.
        at = lowered.find(loweredPattern, at + replacement.size());
    }
}

std::u16string ReplaceAllNoCaseCopy(const std::u16string& source, const std::u16string& pattern,
                                    const std::u16string& replacement)
{
    std::u16string copy = source;
    ReplaceAllNoCase(copy, pattern, replacement);
    return copy;
}

void EraseAll(std::string& text, const std::string& pattern)
{
    // One pass only: a pattern formed by closing the gap stays. Erasing "ab" from "aabb" leaves
    // "ab", since the search goes on at position 1.
    ReplaceFrom(text, pattern, std::string());
}

std::u16string EraseAllCopy(const std::u16string& source, const std::u16string& pattern)
{
    return ReplaceAllCopy(source, pattern, std::u16string());
}

std::string IntToString(int base, int value, int width)
{
    // The longest result is "-2147483648" with 11 characters, so the conversion cannot run out of
    // room.
    char digits[16];
    std::to_chars_result result;
    // The unsigned cast makes -1 come out as "ffffffff"; a base other than 16 is treated as 10.
    if (base == 16)
        result = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(value), 16);
    else
        result = std::to_chars(digits, digits + sizeof digits, value, 10);
    // to_chars writes no terminating zero, so the string is bounded by result.ptr.
    return FillLeft(std::string(digits, result.ptr), width);
}

std::string IntToString(int value, int width)
{
    return IntToString(10, value, width);
}

std::u16string IntToWString(int value, int width)
{
    return Widen(IntToString(10, value, width));
}

std::u16string IntToWString(int value)
{
    return IntToWString(value, 0);
}

std::string FloatToString(float value, int precision)
{
    // to_chars always writes '.', whatever locale the language has set.
    char digits[128];
    const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                      std::chars_format::fixed, precision < 0 ? 0 : precision);
    // Fails when the text needs more than 128 characters. The largest float has 39 digits before
    // the point, so with a sign and the point up to 87 decimals fit whatever the value.
    if (result.ec != std::errc())
        return std::string();
    return std::string(digits, result.ptr);
}

std::u16string FloatToWString(float value)
{
    return Widen(FloatToString(value, 2));
}

std::string BoolToString(bool value)
{
    return value ? "1" : "0";
}

std::string CharToString(char character)
{
    return std::string(1, character);
}

namespace {

// Whether the decimal number in [begin, end) (digits, a point, an exponent)
// is 1 or more in size: its first significant digit stands at a power of ten
// of 0 or above. Used only on numbers beyond the double range, which are
// far from 1 either way.
bool IsBeyondOne(const char* begin, const char* end)
{
    // The power of ten of the first significant digit. "250" gives 2, for 2 x 10^2; "0.001e3"
    // counts down to -3 at the 1 and the exponent brings it back to 0, so it is 1 or more.
    long long power = 0;
    bool significant = false, afterPoint = false;
    const char* at = begin;
    for (; at < end && *at != 'e' && *at != 'E'; ++at) {
        if (*at == '.') {
            afterPoint = true;
        } else if (significant) {
            // Once the first significant digit is found, each further digit before the point
            // raises its power by one; digits after the point do not move it.
            power += afterPoint ? 0 : 1;
        } else if (*at != '0') {
            significant = true;
            power = afterPoint ? power - 1 : 0;
        } else if (afterPoint) {
            --power;
        }
    }
    if (at < end) {
        ++at;
        const bool negative = at < end && *at == '-';
        if (at < end && (*at == '-' || *at == '+'))
            ++at;
        // The exponent is capped at 1000000000 after each digit, so a very long one cannot
        // overflow.
        long long exponent = 0;
        for (; at < end; ++at)
            exponent = std::min<long long>(exponent * 10 + (*at - '0'), 1000000000LL);
        power += negative ? -exponent : exponent;
    }
    return power >= 0;
}

} // namespace

float StringToFloat(const std::string& text)
{
    // Read with '.' as the point whatever the locale: leading white space and
    // a sign are taken as the C runtime takes them.
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    while (begin < end && IsSpace(*begin))
        ++begin;
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // from_chars takes a minus sign itself, so without this test "+-5" and "--5" would be read as
    // numbers after the first sign was removed.
    if (begin < end && (*begin == '+' || *begin == '-'))
        return 0.0f;
    double value = 0.0;
    // Reads as far as the text forms a number: "12abc" gives 12. A leading '+' is not accepted
    // here, which is why the sign is taken off beforehand.
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0f;
    // Beyond the double range the conversion gives no value: a number too
    // large is infinite, one too small to tell from zero is zero.
    if (result.ec == std::errc::result_out_of_range)
        value = IsBeyondOne(begin, result.ptr) ? std::numeric_limits<double>::infinity() : 0.0;
    // Beyond the float range the value is infinite (the conversion itself
    // would be undefined), which the readers then refuse.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        value = std::numeric_limits<double>::infinity();
    // The sign goes on last, so it also reaches infinity and zero: "-0" gives negative zero.
    return static_cast<float>(negative ? -value : value);
}

bool StringToBool(const std::string& text)
{
    // Only a leading whole number counts: "-1" is true, while "0.5" and "true" both read as 0 and
    // give false.
    return std::strtol(text.c_str(), nullptr, 10) != 0;
}

std::u16string MultiByteToWide(const std::string& text)
{
    std::u16string wide;
    // Carries the shift state from one character to the next, for encodings that have one.
    std::mbstate_t state{};
    const char* at = text.c_str();
    const char* end = at + text.size();
    while (at < end && *at != '\0') {
        wchar_t character = 0;
        const size_t length = std::mbrtowc(&character, at, static_cast<size_t>(end - at), &state);
        if (length == 0)
            break;
        // -1 marks an invalid sequence and -2 a character cut off by the end of the text. Both are
        // huge as size_t, so they must be caught before length is added to the position.
        if (length == static_cast<size_t>(-1) || length == static_cast<size_t>(-2)) {
            // A byte that starts no valid character: skip it and start afresh.
            state = std::mbstate_t{};
            ++at;
            continue;
        }
        const uint32_t code = static_cast<uint32_t>(character);
        // Characters beyond 16 bits become a surrogate pair. For 0x1F600 the remainder is 0xF600:
        // its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
        if (code > 0xFFFF && code <= 0x10FFFF) {
            wide += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else if (code <= 0xFFFF) {
            wide += static_cast<char16_t>(code);
        }
        // Moves on by the bytes consumed, also when the code was above 0x10FFFF and nothing was
        // appended.
        at += length;
    }
    return wide;
}

std::string WideToMultiByte(const std::u16string& text)
{
    std::string narrow;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (size_t i = 0; i < text.size() && text[i] != u'\0'; ++i) {
        uint32_t code = text[i];
        // A surrogate pair is one character.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The reverse of the split in MultiByteToWide: 0xD83D and 0xDE00 give 0x10000 + 0xF400
            // + 0x200 = 0x1F600. The extra step of i skips the second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(code), &state);
        // The conversion state is unspecified after a failure, so it is reset before the next
        // character.
        if (length == static_cast<size_t>(-1)) {
            state = std::mbstate_t{};
            continue;
        }
        // wcrtomb adds no terminating zero here, so exactly length bytes are taken.
        narrow.append(bytes, length);
    }
    return narrow;
}

} // namespace VantorEngine
