/*
 * Checks that paths written with backslashes and in loose letter case become paths that a host
 * with slashes and case-sensitive names can open. The tests that need real names make a small tree
 * in a temporary folder, pass a differently spelt path below it to platform::ToHostPath and
 * compare the text that comes back. IsAbsolutePath and ToShownPath, the form meant for messages,
 * are checked from tables of cases.
 */
#include "platform/folders/HostPath.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPath, AbsolutePathsStartWithASeparatorOrHaveADriveColon)
{
    // A colon marks a drive just in second place: "c:" is absolute even with nothing after it,
    // while "ab:c" is relative. The empty path counts as relative too.
    struct Case {
        const char* path;
        bool absolute;
    } cases[] = {
        {"/home/user", true},   {"\\data\\x", true}, {"C:\\games", true}, {"c:", true},
        {"data\\x.tga", false}, {"", false},         {"x", false},        {"ab:c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(HostPath, BackslashesBecomeSlashesAndCaseIsFoundOnDisk)
{
    TestSupport::TempFolder temp;
    temp.Write("Data/Models/Box.TGA", "x");
    EXPECT_EQ(platform::ToHostPath(temp.Path() + "\\data\\MODELS\\box.tga"), temp.Path() + "/Data/Models/Box.TGA");
    EXPECT_EQ(platform::ToHostPath(temp.Path() + "/Data/Models/Box.TGA"), temp.Path() + "/Data/Models/Box.TGA");
}

TEST(HostPath, MissingNamesKeepTheCaseGivenBelowTheLastFoundFolder)
{
    TestSupport::TempFolder temp;
    temp.Write("Data/readme.txt", "x");
    // DATA is found as Data and takes that spelling. New is not on disk, so from there on
    // New/File.Txt keeps the letters given.
    EXPECT_EQ(platform::ToHostPath(temp.Path() + "\\DATA\\New\\File.Txt"), temp.Path() + "/Data/New/File.Txt");
    EXPECT_EQ(platform::ToHostPath("nowhere\\At\\All"), "nowhere/At/All");
}

TEST(HostPath, AnExactMatchWinsOverOtherCases)
{
    TestSupport::TempFolder temp;
    temp.Write("a.txt", "lower");
    // The two files stand side by side just on a case-sensitive file system; elsewhere this write
    // would land in a.txt.
    temp.Write("A.txt", "upper");
    EXPECT_EQ(platform::ToHostPath(temp.Path() + "\\A.txt"), temp.Path() + "/A.txt");
    EXPECT_EQ(platform::ToHostPath(temp.Path() + "\\a.txt"), temp.Path() + "/a.txt");
}

TEST(HostPath, TrailingSeparatorIsKept)
{
    TestSupport::TempFolder temp;
    temp.Write("Logs/x", "x");
    EXPECT_EQ(platform::ToHostPath(temp.Path() + "\\logs\\"), temp.Path() + "/Logs/");
}

// What a message shows: slashes, and from the root the names as they are on
// disk, also where the file itself is missing. A relative path is not looked
// up: it lies below a folder the process need not be in.
TEST(HostPath, AShownPathHasSlashesAndTheNamesFoundOnDisk)
{
    TestSupport::TempFolder temp;
    temp.Write("Salt mere/Data/readme.txt", "x");
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {temp.Path() + "\\Salt mere\\data\\fonts_en.ini", temp.Path() + "/Salt mere/Data/fonts_en.ini"},
        {temp.Path() + "\\salt MERE\\DATA\\readme.txt", temp.Path() + "/Salt mere/Data/readme.txt"},
        {temp.Path() + "/Salt mere/Data/readme.txt", temp.Path() + "/Salt mere/Data/readme.txt"},
        {"data\\levels\\floats.flt", "data/levels/floats.flt"},
        {"usersdata\\profiles/A.prf", "usersdata/profiles/A.prf"},
        {"fonts_en.ini", "fonts_en.ini"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ToShownPath(c.path), c.shown) << c.path;
}

} // namespace
