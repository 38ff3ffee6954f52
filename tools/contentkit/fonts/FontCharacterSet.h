#pragma once
// The characters the game's fonts carry: everything the texts of its six
// languages are written with, and every letter a player types in a name.
#include <string>
#include <vector>

namespace ContentKit {

// Basic Latin (U+0020..U+007E), Latin-1 (U+00A0..U+00FF) and the other
// characters of the Western code page (Œ œ Ÿ Š š Ž ž ƒ, typographic quotes,
// dashes, the ellipsis, the euro sign, ...), in code order.
std::vector<char16_t> WesternCharacters();
// The Russian alphabet (А..я, Ё, ё) and the numero sign, in code order.
std::vector<char16_t> RussianCharacters();
// Both sets together, in code order, without repeats: what every game font is
// baked with, so one sheet serves all six languages.
std::vector<char16_t> GameCharacterSet();
// The letters a player of the language (en, ru, ge, fr, it, sp) types,
// upper and lower case; empty for an unknown code.
std::u16string LanguageLetters(const std::string& languageCode);

} // namespace ContentKit
