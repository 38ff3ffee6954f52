/*
 * Checks the conversion between code-page bytes and UTF-16, the choice of code page and host
 * locale for a language name, and the reading of the user's language from the environment. The
 * conversion tests are pure calls. The others touch state of the whole process, the C locale and
 * the environment variables, so a fixture resets the locale and scoped objects hold the variables.
 * Host locales may be absent, so the tests of setting one accept a fallback.
 */
#include "platform/locale/Locale.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

using platform::CodePage;
using platform::CodePageToWide;
using platform::WideToCodePage;

TEST(LocaleTest, RussianTextUsesTheCyrillicCodePageAndEveryOtherLanguageTheWesternOne)
{
    // The name is matched without regard to case.
    EXPECT_EQ(platform::CodePageOfLocale("russian"), CodePage::Cyrillic1251);
    EXPECT_EQ(platform::CodePageOfLocale("Russian"), CodePage::Cyrillic1251);
    // An unknown or empty name is no error and gets the Western page.
    for (const char* name : {"english", "german", "french", "italian", "spanish", "klingon", ""})
        EXPECT_EQ(platform::CodePageOfLocale(name), CodePage::Western1252) << name;
}

TEST(LocaleTest, CodePageBytesDecodeToTheirCharacters)
{
    struct Case {
        CodePage codePage;
        unsigned char byte;
        char16_t expected;
    };
    // The pages differ in their upper half: 0x80 is the euro sign in 1252, while 1251 has it at
    // 0x88. Bytes with no character, 0x81 in 1252 and 0x98 in 1251, decode to the control
    // character of the same number. In 1251 the bytes from 0xC0 run in step with Unicode from
    // U+0410, so 0xDF gives U+0410 + 0x1F = U+042F.
    const Case cases[] = {
        {CodePage::Western1252, 0x41, u'A'},       {CodePage::Western1252, 0x80, u'\u20AC'},
        {CodePage::Western1252, 0x81, u'\u0081'},  {CodePage::Western1252, 0x8C, u'\u0152'},
        {CodePage::Western1252, 0x9F, u'\u0178'},  {CodePage::Western1252, 0xA0, u'\u00A0'},
        {CodePage::Western1252, 0xDF, u'\u00DF'},  {CodePage::Western1252, 0xE9, u'\u00E9'},
        {CodePage::Western1252, 0xFC, u'\u00FC'},  {CodePage::Cyrillic1251, 0x41, u'A'},
        {CodePage::Cyrillic1251, 0x80, u'\u0402'}, {CodePage::Cyrillic1251, 0x88, u'\u20AC'},
        {CodePage::Cyrillic1251, 0x98, u'\u0098'}, {CodePage::Cyrillic1251, 0xA8, u'\u0401'},
        {CodePage::Cyrillic1251, 0xB8, u'\u0451'}, {CodePage::Cyrillic1251, 0xB9, u'\u2116'},
        {CodePage::Cyrillic1251, 0xC0, u'\u0410'}, {CodePage::Cyrillic1251, 0xDF, u'\u042F'},
        {CodePage::Cyrillic1251, 0xE0, u'\u0430'}, {CodePage::Cyrillic1251, 0xFF, u'\u044F'},
    };
    for (const Case& c : cases) {
        const std::u16string wide = CodePageToWide(c.codePage, std::string(1, static_cast<char>(c.byte)));
        // Must stop the test on failure, as wide[0] is read next.
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(static_cast<int>(wide[0]), static_cast<int>(c.expected))
            << "byte " << static_cast<int>(c.byte) << " of code page "
            << (c.codePage == CodePage::Western1252 ? 1252 : 1251);
    }
}

TEST(LocaleTest, EveryByteSurvivesTheRoundTrip)
{
    // Holds the zero byte too, so the conversions must go by the string's length and not stop at a
    // terminator.
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    // Works only if no two bytes decode to the same character, which is why bytes without a
    // character need a value of their own.
    for (CodePage codePage : {CodePage::Western1252, CodePage::Cyrillic1251})
        EXPECT_EQ(WideToCodePage(codePage, CodePageToWide(codePage, all)), all);
}

TEST(LocaleTest, CharactersACodePageLacksBecomeTheReplacement)
{
    // The Cyrillic letter has no place in 1252 and becomes the default '?', while the other two
    // characters pass.
    EXPECT_EQ(WideToCodePage(CodePage::Western1252, u"Дa\u00E9"), "?a\xE9");
    // Here the accented letter is the one missing, and the caller's '*' replaces it. U+0414 is 4
    // past U+0410, hence 0xC0 + 4 = 0xC4.
    EXPECT_EQ(WideToCodePage(CodePage::Cyrillic1251, u"Д\u00E9", '*'), "\xC4*");
    EXPECT_EQ(WideToCodePage(CodePage::Cyrillic1251, u"Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

// Each test gives the process back the plain C locale it runs in.
class RuntimeLocaleTest : public ::testing::Test {
protected:
    // The locale belongs to the process, so one left set would leak into later tests. TearDown
    // runs even when an assertion ended the test early.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(RuntimeLocaleTest, LanguageNamesMapToHostLocales)
{
    EXPECT_EQ(platform::HostLocaleName("english"), "en_US.UTF-8");
    EXPECT_EQ(platform::HostLocaleName("Russian"), "ru_RU.UTF-8");
    EXPECT_EQ(platform::HostLocaleName("german"), "de_DE.UTF-8");
    EXPECT_EQ(platform::HostLocaleName("french"), "fr_FR.UTF-8");
    EXPECT_EQ(platform::HostLocaleName("italian"), "it_IT.UTF-8");
    EXPECT_EQ(platform::HostLocaleName("spanish"), "es_ES.UTF-8");
    // A name that is already a locale passes through unchanged.
    EXPECT_EQ(platform::HostLocaleName("C"), "C");
}

TEST_F(RuntimeLocaleTest, ALanguageTheHostLacksFallsBackToALocaleThatExists)
{
    // Whichever locales this host has, the result is one that was set.
    for (const char* name : {"english", "russian", "spanish", "no such language"}) {
        const std::string chosen = platform::SetRuntimeLocale(platform::LocaleCategory::All, name);
        EXPECT_FALSE(chosen.empty()) << name;
        const std::string candidates[] = {platform::HostLocaleName(name), "C.UTF-8", "C"};
        // A null locale only queries. The result is copied because a later setlocale call may
        // overwrite it.
        const std::string current = std::setlocale(LC_CTYPE, nullptr);
        // The extra spelling is there because the C library may report C.UTF-8 as C.utf8.
        EXPECT_TRUE(current == candidates[0] || current == candidates[1] || current == candidates[2] ||
                    current == "C.utf8")
            << name << " set " << current;
    }
}

TEST_F(RuntimeLocaleTest, NumbersKeepThePointInEveryLanguage)
{
    // German, for one, writes 2,50, which would break code that prints or parses numbers. Where
    // these locales are not installed the fallback has a point anyway, so the check bites only on
    // hosts that have them.
    for (const char* name : {"german", "french", "russian", "italian", "spanish"}) {
        platform::SetRuntimeLocale(platform::LocaleCategory::All, name);
        // Setting a single category afterwards must not bring the comma back either.
        platform::SetRuntimeLocale(platform::LocaleCategory::CharacterType, name);
        platform::SetRuntimeLocale(platform::LocaleCategory::Collation, name);
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 2.5);
        EXPECT_STREQ(text, "2.50") << name;
        EXPECT_STREQ(std::localeconv()->decimal_point, ".") << name;
    }
}

TEST_F(RuntimeLocaleTest, OnlyTheAskedCategoryChanges)
{
    // A known start, so that any change of LC_CTYPE can only come from the next call.
    std::setlocale(LC_ALL, "C");
    platform::SetRuntimeLocale(platform::LocaleCategory::Collation, "german");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

// LC_ALL outranks LC_MESSAGES, which outranks LANG.
TEST(LocaleTest, TheUserLocaleNamesALanguageInPosixOrder)
{
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    };
    // An empty variable counts as unset and the search goes on, so "", "" and de_DE give german. C
    // or POSIX is a real answer that ends the search, so LC_ALL=C gives no language even with a
    // German LANG. A language outside the known ones, or a value too short to name one, also gives
    // the empty string.
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", "russian"},
        {nullptr, nullptr, "de_DE", "german"},
        {nullptr, nullptr, "es_ES.UTF-8", "spanish"},
        {nullptr, nullptr, "fr_CA.UTF-8", "french"},
        {nullptr, nullptr, "it_IT@euro", "italian"},
        {nullptr, nullptr, "en_GB.UTF-8", "english"},
        {nullptr, nullptr, "EN_US", "english"},
        {nullptr, "it_IT.UTF-8", "de_DE.UTF-8", "italian"},
        {"fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", "french"},
        {"", "", "de_DE.UTF-8", "german"},
        {"C", nullptr, "de_DE.UTF-8", ""},
        {nullptr, "POSIX", "ru_RU.UTF-8", ""},
        {nullptr, nullptr, "nl_NL.UTF-8", ""},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "e", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Each row covers all three variables, since an LC_ALL left over from the host would
        // outrank the LANG being tested.
        TestSupport::ScopedEnvironment all("LC_ALL", c.all);
        TestSupport::ScopedEnvironment messages("LC_MESSAGES", c.messages);
        TestSupport::ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(platform::UserLocaleLanguage(), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

} // namespace
