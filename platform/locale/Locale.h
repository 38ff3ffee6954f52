#pragma once
// The language side of the host: the C runtime's locale, the code pages of the
// narrow text of the game's six languages, and keyboard layouts.
//
// Locale names are those the game knows its languages by ("english",
// "russian", "german", "french", "italian", "spanish"); each is mapped to the
// host's UTF-8 locale of that language, and to C.UTF-8 (then C) where the host
// has none. Numbers are always read and written with a '.' point.
//
// Narrow text in files written for one of the languages is in that language's
// code page (Windows-1252 for the Western languages, Windows-1251 for
// Russian). The tables here convert it whatever locale the host has.
#include <cstdint>
#include <string>

namespace platform {

enum class CodePage { Western1252, Cyrillic1251 };

// The code page of the narrow text of a language: Cyrillic1251 for "russian"
// (in any letter case), Western1252 for every other name.
CodePage CodePageOfLocale(const std::string& localeName);

// Every byte becomes one UTF-16 unit (bytes the code page leaves undefined
// become the control character of the same number, so no byte is dropped).
std::u16string CodePageToWide(CodePage codePage, const std::string& bytes);
// Every unit the code page cannot express becomes the replacement byte.
std::string WideToCodePage(CodePage codePage, const std::u16string& text, char replacement = '?');

enum class LocaleCategory { All, CharacterType, Collation };

// Sets a category of the C runtime's locale to the host locale of the named
// language, or to the fall-back; returns the host locale now in force. The
// numeric category always stays "C".
std::string SetRuntimeLocale(LocaleCategory category, const std::string& localeName);

// The host locale of a language ("english" gives "en_US.UTF-8"); a name the
// table does not know is returned unchanged. SetRuntimeLocale tries it first,
// then C.UTF-8, then C.
std::string HostLocaleName(const std::string& localeName);

// The language the user's own locale names, by the game's name for it
// ("russian" for ru_RU.UTF-8, "german" for de_AT): the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides, as POSIX orders
// them. Empty when that locale is none of the six languages (C, POSIX, nl_NL)
// or none of the three is set.
std::string UserLocaleLanguage();

// Asked to make the keyboard type in the language with this Windows language
// identifier. The user's keyboard layout belongs to the user's desktop, so the
// request is accepted and nothing is changed.
void ActivateKeyboardLayout(uint32_t languageId);

} // namespace platform
