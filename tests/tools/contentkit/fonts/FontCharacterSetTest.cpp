// The fonts' character set holds what the languages' texts are written with:
// every printable character of the Western code page, and the Russian letters
// and punctuation of the Cyrillic one.
#include "tools/contentkit/fonts/FontCharacterSet.h"

#include "platform/locale/Locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using platform::CodePage;

TEST(FontCharacterSetTest, HoldsThePrintableCharactersOfBothCodePages)
{
    const std::vector<char16_t> set = ContentKit::GameCharacterSet();
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    EXPECT_EQ(set.end(), std::adjacent_find(set.begin(), set.end()));
    const std::set<char16_t> codes(set.begin(), set.end());

    std::string western;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        western += static_cast<char>(byte);
    for (char16_t c : platform::CodePageToWide(CodePage::Western1252, western)) {
        // Bytes the code page leaves undefined come back as control characters.
        if (c != 0x7F && !(c >= 0x80 && c <= 0x9F)) {
            EXPECT_TRUE(codes.count(c)) << "U+" << std::hex << unsigned(c);
        }
    }

    // Russian letters, Ё ё, №, quotes, dashes and the ellipsis.
    std::string russian = "\xA8\xB8\xB9\xAB\xBB\x84\x93\x94\x96\x97\x85";
    for (int byte = 0xC0; byte <= 0xFF; ++byte)
        russian += static_cast<char>(byte);
    for (char16_t c : platform::CodePageToWide(CodePage::Cyrillic1251, russian))
        EXPECT_TRUE(codes.count(c)) << "U+" << std::hex << unsigned(c);
}

TEST(FontCharacterSetTest, EveryLanguagesLettersAreInTheSet)
{
    const std::vector<char16_t> set = ContentKit::GameCharacterSet();
    const std::set<char16_t> codes(set.begin(), set.end());
    for (const char* language : {"en", "ru", "ge", "fr", "it", "sp"}) {
        const std::u16string letters = ContentKit::LanguageLetters(language);
        EXPECT_GE(letters.size(), 52u) << language;
        for (char16_t c : letters)
            EXPECT_TRUE(codes.count(c)) << language << " U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(66u, ContentKit::LanguageLetters("ru").size() - 52);
    EXPECT_TRUE(ContentKit::LanguageLetters("xx").empty());
}

} // namespace
