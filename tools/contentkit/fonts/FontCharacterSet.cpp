/*
 * Composes the character lists from code ranges and a few codes given by hand. The set builders
 * append their pieces in any order and leave ascending order without repeats to Sort, while the
 * letters of a language come back as plain text in the order of their pieces, unsorted.
 */
#include "tools/contentkit/fonts/FontCharacterSet.h"

#include <algorithm>

namespace ContentKit {

namespace {

// The characters that the Western code page places at 0x80..0x9F.
const char16_t WesternExtras[] = {
    u'\u20AC', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021', u'\u02C6', u'\u2030',
    u'\u0160', u'\u2039', u'\u0152', u'\u017D', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022',
    u'\u2013', u'\u2014', u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u017E', u'\u0178',
};

// Removing repeats after the sort matters: std::unique drops only equal neighbours.
void Sort(std::vector<char16_t>& set)
{
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
}

std::u16string Range(char16_t first, char16_t last)
{
    std::u16string letters;
    // Both ends are included, and last must stay below U+FFFF, where ++c would wrap to 0 and the
    // loop never end.
    for (char16_t c = first; c <= last; ++c)
        letters += c;
    return letters;
}

} // namespace

std::vector<char16_t> WesternCharacters()
{
    std::vector<char16_t> set;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        set.push_back(c);
    // Unicode has control codes at 0x7F to 0x9F, so they are left out; the code page's characters
    // for that stretch have codes elsewhere and come from WesternExtras.
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        set.push_back(c);
    set.insert(set.end(), std::begin(WesternExtras), std::end(WesternExtras));
    Sort(set);
    return set;
}

std::vector<char16_t> RussianCharacters()
{
    // Ё, ё and the numero sign lie outside the unbroken run U+0410 to U+044F.
    std::vector<char16_t> set{u'\u0401', u'\u0451', u'\u2116'};
    for (char16_t c = 0x0410; c <= 0x044F; ++c)
        set.push_back(c);
    Sort(set);
    return set;
}

std::vector<char16_t> GameCharacterSet()
{
    std::vector<char16_t> set = WesternCharacters();
    const std::vector<char16_t> russian = RussianCharacters();
    set.insert(set.end(), russian.begin(), russian.end());
    // Appending alone would break the order, since the Cyrillic codes belong between U+02DC and
    // U+2013 of the Western set.
    Sort(set);
    return set;
}

// Codes are compared exactly, in lower case. Russian gets the Latin letters too.
std::u16string LanguageLetters(const std::string& languageCode)
{
    const std::u16string latin = Range(u'A', u'Z') + Range(u'a', u'z');
    if (languageCode == "en")
        return latin;
    if (languageCode == "ru")
        return Range(u'\u0410', u'\u044F') + u"\u0401\u0451" + latin;
    if (languageCode == "ge")
        return latin + u"ÄÖÜäöüß";
    if (languageCode == "fr")
        return latin + u"ÀÂÆÇÈÉÊËÎÏÔŒÙÛÜŸàâæçèéêëîïôœùûüÿ";
    if (languageCode == "it")
        return latin + u"ÀÈÉÌÍÎÒÓÙÚàèéìíîòóùú";
    if (languageCode == "sp")
        return latin + u"ÁÉÍÑÓÚÜáéíñóúü";
    return {};
}

} // namespace ContentKit
