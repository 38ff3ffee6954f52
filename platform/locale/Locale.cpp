/*
 * Translates between the game's language names, the host's locale names and two single-byte code
 * pages. Text conversion rests on Decode alone: widening calls it per byte, and narrowing searches
 * it backwards, so both directions follow the same tables. Locale selection goes through
 * HostLocaleName and then a list of fall-backs, while UserLocaleLanguage works the other way, from
 * the environment to a game name. The conversions do not depend on the runtime locale in force.
 */
#include "platform/locale/Locale.h"

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace platform {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t Western1252From80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

// Windows-1251 from 0x80 to 0xBF; 0xC0..0xFF are U+0410..U+044F in order.
const char16_t Cyrillic1251From80[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// Bytes below 0x80 are ASCII in both pages; above that a table covers the irregular part and
// arithmetic the rest. In the Cyrillic page 0xE0 gives 0x0410 + 0x20 = 0x0430.
char16_t Decode(CodePage codePage, unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (codePage == CodePage::Western1252)
        return byte < 0xA0 ? Western1252From80[byte - 0x80] : static_cast<char16_t>(byte);
    return byte < 0xC0 ? Cyrillic1251From80[byte - 0x80] : static_cast<char16_t>(0x0410 + (byte - 0xC0));
}

std::string Lower(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which bytes from 0x80 up become where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct HostLocale {
    const char* language;
    const char* host;
};

const HostLocale HostLocales[] = {
    {"english", "en_US.UTF-8"}, {"russian", "ru_RU.UTF-8"}, {"german", "de_DE.UTF-8"},
    {"french", "fr_FR.UTF-8"},  {"italian", "it_IT.UTF-8"}, {"spanish", "es_ES.UTF-8"},
};

// The language part of a POSIX locale name (before '_', '.' or '@').
struct UserLanguage {
    // Must be lower case, since it is compared with text that has been through Lower.
    const char* prefix;
    const char* language;
};

const UserLanguage UserLanguages[] = {
    {"en", "english"}, {"ru", "russian"}, {"de", "german"}, {"fr", "french"}, {"it", "italian"}, {"es", "spanish"},
};

int CategoryOf(LocaleCategory category)
{
    switch (category) {
    case LocaleCategory::CharacterType:
        return LC_CTYPE;
    case LocaleCategory::Collation:
        return LC_COLLATE;
    case LocaleCategory::All:
        break;
    }
    // Reached by All, and by a value outside the enumeration.
    return LC_ALL;
}

} // namespace

CodePage CodePageOfLocale(const std::string& localeName)
{
    return Lower(localeName) == "russian" ? CodePage::Cyrillic1251 : CodePage::Western1252;
}

std::u16string CodePageToWide(CodePage codePage, const std::string& bytes)
{
    std::u16string wide;
    wide.reserve(bytes.size());
    for (char byte : bytes)
        wide += Decode(codePage, static_cast<unsigned char>(byte));
    return wide;
}

// The result has as many bytes as the text has UTF-16 units, so a character outside the basic
// plane, being a surrogate pair, becomes two replacement bytes.
std::string WideToCodePage(CodePage codePage, const std::u16string& text, char replacement)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t unit : text) {
        char byte = replacement;
        if (unit < 0x80) {
            byte = static_cast<char>(unit);
        } else {
            // Tries the upper 128 bytes until one decodes to the unit: in the Cyrillic page 0x0416
            // is found at 0xC6, since 0x0410 + 6 matches. If none matches, the replacement set
            // above stands.
            for (int candidate = 0x80; candidate <= 0xFF; ++candidate) {
                if (Decode(codePage, static_cast<unsigned char>(candidate)) == unit) {
                    byte = static_cast<char>(candidate);
                    break;
                }
            }
        }
        narrow += byte;
    }
    return narrow;
}

std::string HostLocaleName(const std::string& localeName)
{
    const std::string lowered = Lower(localeName);
    for (const HostLocale& entry : HostLocales) {
        if (lowered == entry.language)
            return entry.host;
    }
    return localeName;
}

std::string SetRuntimeLocale(LocaleCategory category, const std::string& localeName)
{
    const int runtimeCategory = CategoryOf(category);
    // Order is preference. The runtime always accepts "C", so the loop ends with a locale set.
    const std::string candidates[] = {HostLocaleName(localeName), "C.UTF-8", "C"};
    std::string chosen = "C";
    for (const std::string& candidate : candidates) {
        if (const char* set = std::setlocale(runtimeCategory, candidate.c_str())) {
            // Copied at once, because the next setlocale call, the numeric one below, may
            // overwrite the string this points to.
            chosen = set;
            break;
        }
    }
    // Numbers keep the '.' point in every language: files and console
    // variables are written and read the same way everywhere.
    std::setlocale(LC_NUMERIC, "C");
    return chosen;
}

std::string UserLocaleLanguage()
{
    std::string locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // "de_AT.UTF-8" is cut at '_' to "de". With no separator find_first_of gives npos and substr
    // keeps the whole name, so "C" becomes "c" and matches no entry.
    const std::string prefix = Lower(locale.substr(0, locale.find_first_of("_.@")));
    for (const UserLanguage& entry : UserLanguages) {
        if (prefix == entry.prefix)
            return entry.language;
    }
    return "";
}

void ActivateKeyboardLayout(uint32_t)
{
    // Deliberately nothing: a game must not change the user's keyboard layout.
}

} // namespace platform
