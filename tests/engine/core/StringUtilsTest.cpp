/*
 * Checks the text helpers: file extensions, replacing, conversion between numbers and text,
 * trimming, letter case, and conversion between locale-encoded and UTF-16 strings. Tables of
 * inputs and expected results carry much of it, with the input printed on failure. Wide case
 * mapping and encoding conversion depend on the process-wide C locale, so those tests switch it
 * through ScopedLocale, which puts the old one back when the test ends. The last test compares the
 * program's name and folder with the platform layer.
 */
#include "engine/core/StringUtils.h"

#include "platform/folders/Folders.h"

#include <climits>
#include <clocale>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace VantorEngine;

// Runs a test body under another C runtime locale and restores the old one.
class ScopedLocale {
public:
    // The name is copied into a string before the locale changes, because a later setlocale call
    // may overwrite the text behind the returned pointer.
    explicit ScopedLocale(const char* name) : old(std::setlocale(LC_ALL, nullptr))
    {
        // If the system lacks the locale, setlocale returns null and changes nothing; tests read
        // active and skip themselves.
        active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, old.c_str()); }
    bool active;

private:
    std::string old;
};

TEST(StringUtils, TheExtensionIsAfterTheLastPointOfTheFileName)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* changedToX;
    } cases[] = {
        {"a.b.c", "c", "a.b.x"},
        {"name", "", "name.x"},
        {"old.data\\x.tga", "tga", "old.data\\x.x"},
        {"saltmere-1.0\\game", "", "saltmere-1.0\\game.x"},
        {"/opt/saltmere-1.0/game", "", "/opt/saltmere-1.0/game.x"},
        {"file.", "", "file.x"},
        {"data\\Textures\\Rock.JPG", "JPG", "data\\Textures\\Rock.x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
        std::string changed = c.path;
        ChangeExtension(changed, "x");
        EXPECT_EQ(changed, c.changedToX) << c.path;
    }
    EXPECT_TRUE(HasExtension("GAME.SCR", "scr"));
    EXPECT_TRUE(HasExtension("game.scr", "SCR"));
    EXPECT_FALSE(HasExtension("game.scr.bak", "scr"));
    // The text does end in ".0\game", but its last point belongs to the folder, so a plain
    // comparison of the ending would be wrong here.
    EXPECT_FALSE(HasExtension("saltmere-1.0\\game", "0\\game"));
}

TEST(StringUtils, ReplacingGoesOnAfterEachInsertedReplacement)
{
    struct Case {
        std::string text, pattern, replacement, result;
    } cases[] = {
        {"data\\\\models\\\\box", "\\\\", "\\", "data\\models\\box"},
        {"\\\\\\", "\\\\", "\\", "\\\\"},
        {"     ", "  ", "", " "},
        {"    ", "  ", "", ""},
        {"a", "a", "aa", "aa"}, // the replacement holds the pattern: no endless loop
        {"abab", "ab", "abab", "abababab"},
        {"same", "", "x", "same"}, // an empty pattern changes nothing
        {"none", "zz", "y", "none"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.result) << c.text;

        // The table holds ASCII only, so copying character by character gives the same text in
        // UTF-16 and one set of results serves both versions.
        const std::u16string wide(c.text.begin(), c.text.end());
        const std::u16string widePattern(c.pattern.begin(), c.pattern.end());
        const std::u16string wideReplacement(c.replacement.begin(), c.replacement.end());
        EXPECT_EQ(ReplaceAllCopy(wide, widePattern, wideReplacement), std::u16string(c.result.begin(), c.result.end()));
    }
    std::string spaces = "a  b";
    EraseAll(spaces, "  ");
    EXPECT_EQ(spaces, "ab");
    EXPECT_EQ(EraseAllCopy(u"|NAME| won", u"|"), u"NAME won");
}

TEST(StringUtils, ReplacingIgnoringCaseKeepsTheReplacementAsGiven)
{
    std::u16string text = u"NAME and Name";
    ReplaceAllNoCase(text, u"name", u"Bob");
    EXPECT_EQ(text, u"Bob and Bob");
    // The replacement matches the pattern once case is ignored, so it must not be searched again.
    EXPECT_EQ(ReplaceAllNoCaseCopy(u"name", u"NAME", u"Name"), u"Name"); // no endless loop
    EXPECT_EQ(ReplaceAllNoCaseCopy(u"You scored |SCORE| points", u"|score|", u"1200"), u"You scored 1200 points");
    EXPECT_EQ(ReplaceAllNoCaseCopy(u"abc", u"", u"x"), u"abc");
}

TEST(StringUtils, IntegersToText)
{
    struct Case {
        int base, value, width;
        const char* text;
    } cases[] = {
        {16, 255, 4, "00ff"},  {16, -1, 0, "ffffffff"},         {10, 7, 2, "07"}, {10, -5, 3, "0-5"}, {8, 9, 0, "9"},
        {10, 1234, 2, "1234"}, {10, INT_MIN, 0, "-2147483648"}, {16, 0, 0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntToString(c.base, c.value, c.width), c.text) << c.base << " " << c.value << " " << c.width;
    EXPECT_EQ(IntToString(1234, 2), "1234");
    EXPECT_EQ(IntToString(3, 3), "003");
    EXPECT_EQ(IntToWString(-42), u"-42");
    EXPECT_EQ(IntToWString(5, 2), u"05");
}

TEST(StringUtils, FloatsToTextAlwaysUseAPoint)
{
    EXPECT_EQ(FloatToString(1.0f / 3, 3), "0.333");
    EXPECT_EQ(FloatToString(2.0f, 0), "2");
    EXPECT_EQ(FloatToString(-1.5f, 1), "-1.5");
    EXPECT_EQ(FloatToString(0.5f, 6), "0.500000");
    // 0.125 is exact in binary and so a true tie, which goes to the even digit 2.
    EXPECT_EQ(FloatToString(0.125f, 2), "0.12"); // as the f format rounds a tie
    EXPECT_EQ(FloatToWString(5.0f), u"5.00");
    EXPECT_EQ(BoolToString(true), "1");
    EXPECT_EQ(BoolToString(false), "0");
    EXPECT_EQ(CharToString('q'), "q");
}

TEST(StringUtils, TextToValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct FloatCase {
        const char* text;
        float value;
    } floats[] = {
        {"1.5", 1.5f},   {"  -2.25x", -2.25f}, {"+3", 3.0f}, {".5", 0.5f},
        {"1e2", 100.0f}, {"abc", 0.0f},        {"", 0.0f},   {"+-1", 0.0f},
    };
    for (const FloatCase& c : floats)
        EXPECT_FLOAT_EQ(StringToFloat(c.text), c.value) << c.text;
    // Beyond the range of a float, and beyond that of a double.
    const FloatCase beyond[] = {
        {"1e39", inf},          {"-1e39", -inf},
        {"1e309", inf},         {"-1e309x", -inf},
        {"123456789e400", inf}, {"0.00001e320", inf},
        {"1e-400", 0.0f},       {"-1e-400", 0.0f},
        {"100000e-330", 0.0f},  {"1e99999999999999999999", inf},
    };
    for (const FloatCase& c : beyond)
        EXPECT_FLOAT_EQ(StringToFloat(c.text), c.value) << c.text;

    struct BoolCase {
        const char* text;
        // The text is read as an integer and any value but 0 is true, so the word "true" gives
        // false.
        bool value;
    } bools[] = {{"1", true}, {"7", true}, {"-1", true}, {"0", false}, {"true", false}, {"", false}, {" 2", true}};
    for (const BoolCase& c : bools)
        EXPECT_EQ(StringToBool(c.text), c.value) << c.text;
}

TEST(StringUtils, TrimmingAndCase)
{
    std::string right = "value \t\r\n";
    TrimRight(right);
    EXPECT_EQ(right, "value");
    std::string left = " \v\f value ";
    TrimLeft(left);
    EXPECT_EQ(left, "value ");
    // Text made of blanks alone must become empty without the scan running past its end.
    std::string white = " \t\r\n";
    TrimLeft(white);
    EXPECT_EQ(white, "");
    EXPECT_EQ(TrimLeftCopy(u"\t x "), u"x ");
    EXPECT_EQ(TrimRightCopy(u" x \r\n"), u" x");
    EXPECT_EQ(TrimRightCopy(u"   "), u"");

    std::string slashes = "\\\\data\\x";
    TrimLeadingBackslashes(slashes);
    EXPECT_EQ(slashes, "data\\x");
    std::string onlySlashes = "\\\\";
    TrimLeadingBackslashes(onlySlashes);
    EXPECT_EQ(onlySlashes, "");

    EXPECT_EQ(ToLowerCopy(std::string("MiXeD 1\\Path")), "mixed 1\\path");
    EXPECT_EQ(ToUpperCopy("MiXeD 1"), "MIXED 1");
    EXPECT_EQ(ToLowerCopy(u"ABC def"), u"abc def");
}

TEST(StringUtils, WideCaseFollowsTheLocale)
{
    // Characters outside ASCII, here one Latin and one Cyrillic letter, need a locale that knows
    // their case pairs.
    ScopedLocale locale("C.UTF-8");
    if (!locale.active)
        GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_EQ(ToLowerCopy(u"\u00C0\u0416B"), u"\u00E0\u0436b");
}

TEST(StringUtils, ConversionsSkipWhatTheLocaleCannotExpress)
{
    // The C locale knows seven-bit characters only.
    EXPECT_EQ(MultiByteToWide("a\xe9z"), u"az");
    EXPECT_EQ(WideToMultiByte(u"caf\u00e9!"), "caf!");
    // The explicit length keeps the zero character inside the string; the conversion stops there
    // and drops "cd".
    EXPECT_EQ(MultiByteToWide(std::string("ab\0cd", 5)), u"ab");
    EXPECT_EQ(WideToMultiByte(std::u16string(u"ab\0cd", 5)), "ab");

    ScopedLocale locale("C.UTF-8");
    if (!locale.active)
        GTEST_SKIP() << "no C.UTF-8 locale";
    // The lone byte 0xff is never valid in UTF-8 and is skipped, while the text after it is still
    // converted.
    EXPECT_EQ(MultiByteToWide("caf\xc3\xa9 \xff!"), u"caf\u00e9 !");
    EXPECT_EQ(WideToMultiByte(u"caf\u00e9"), "caf\xc3\xa9");
    // This character lies above U+FFFF: four bytes in UTF-8 and two UTF-16 units, which have to be
    // read and written as a pair.
    EXPECT_EQ(MultiByteToWide("\xf0\x9f\x90\x9f"), u"\U0001F41F");
    EXPECT_EQ(WideToMultiByte(u"\U0001F41F"), "\xf0\x9f\x90\x9f");
}

TEST(StringUtils, TheExecutablesNameAndFolder)
{
    // The expected name is that of the test program itself, so renaming the program means changing
    // this line.
    EXPECT_EQ(GetExecutableName(), "engine_core_tests");
    EXPECT_EQ(GetExecutableDirectory(), platform::ProgramFolder());
    platform::OverrideProgramFolder("/opt/saltmere");
    EXPECT_EQ(GetExecutableDirectory(), "/opt/saltmere");
    platform::OverrideProgramFolder("");
}

} // namespace
