#pragma once
// Free functions over the system's two string kinds: narrow strings (names,
// paths, keys, log text) and wide UTF-16 strings (displayed text). In-place
// operations change the string passed by reference; the ...Copy forms return
// a new string. Case mapping, white space and the narrow/wide conversions
// follow the C runtime's current locale.
#include <string>

namespace VantorEngine {

// The running program's file name and its folder (no trailing separator).
std::string GetExecutableName();
std::string GetExecutableDirectory();

// The text after the last '.' of the path's last component; empty when it has none.
std::string GetExtension(const std::string& path);
// GetExtension of the path equals the extension, ignoring case.
bool HasExtension(const std::string& path, const std::string& extension);
// Replaces the extension (see GetExtension), or appends '.' and the extension.
void ChangeExtension(std::string& path, const std::string& extension);

void ToLower(std::string& text);
void ToLower(std::u16string& text);
std::string ToLowerCopy(const std::string& text);
std::u16string ToLowerCopy(const std::u16string& text);
void ToUpper(std::string& text);
std::string ToUpperCopy(const std::string& text);

void TrimLeft(std::string& text);
void TrimLeft(std::u16string& text);
std::u16string TrimLeftCopy(const std::u16string& text);
void TrimRight(std::string& text);
void TrimRight(std::u16string& text);
std::u16string TrimRightCopy(const std::u16string& text);
void TrimLeadingBackslashes(std::string& text);

// Every occurrence of the pattern is replaced, scanning left to right; the
// search goes on after each inserted replacement, so a replacement is never
// searched again. An empty pattern changes nothing.
void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
std::u16string ReplaceAllCopy(const std::u16string& source, const std::u16string& pattern,
                              const std::u16string& replacement);
// The same, matching the pattern ignoring case; the replacement goes in as given.
void ReplaceAllNoCase(std::u16string& text, const std::u16string& pattern, const std::u16string& replacement);
std::u16string ReplaceAllNoCaseCopy(const std::u16string& source, const std::u16string& pattern,
                                    const std::u16string& replacement);
void EraseAll(std::string& text, const std::string& pattern);
std::u16string EraseAllCopy(const std::u16string& source, const std::u16string& pattern);

// Decimal, or lower-case hexadecimal when base is 16 (a negative value shows
// its 32-bit two's complement); filled on the left with '0' to at least width
// characters, the fill going before a minus sign.
std::string IntToString(int base, int value, int width);
std::string IntToString(int value, int width);
std::u16string IntToWString(int value, int width);
std::u16string IntToWString(int value);
// Fixed-point with exactly precision digits after a '.' point (none for 0).
std::string FloatToString(float value, int precision);
// Fixed-point with two digits after the point.
std::u16string FloatToWString(float value);
std::string BoolToString(bool value);
std::string CharToString(char character);

// The number the text starts with ('.' as the point), 0 when it starts with none.
// A number beyond the float range is infinite (with its sign); one too small
// to tell from zero is zero.
float StringToFloat(const std::string& text);
// The integer the text starts with is not 0.
bool StringToBool(const std::string& text);

// Narrow text in the current locale's encoding to UTF-16; a byte that starts
// no valid character is skipped. Stops at the first zero byte.
std::u16string MultiByteToWide(const std::string& text);
// UTF-16 to narrow text in the current locale's encoding; a character the
// encoding cannot express is dropped. Stops at the first zero unit.
std::string WideToMultiByte(const std::u16string& text);

} // namespace VantorEngine
