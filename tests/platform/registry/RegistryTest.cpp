/*
 * Checks a registry that keeps its two roots in two tab-separated text files. The fixture points
 * the registry at files in a temporary folder; that setting lives outside the fixture, so it is
 * made before each test and undone after it. A test goes from CreateKey to WriteString to the
 * fixture's Read, in that order, because a string cannot be written under a key that does not
 * exist. Several tests also read the files, or prepare them by hand, to pin down what is stored
 * and what a refused write leaves behind.
 */
#include "platform/registry/Registry.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {

const char* const productKey = "SOFTWARE\\Brindlecraft\\Saltmere";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFiles(folder.File("machine.reg"), folder.File("config/user.reg")); }
    // Runs before the folder member is destroyed, so the registry no longer points into the folder
    // when that goes.
    void TearDown() override { SetRegistryFiles("", ""); }

    std::string Read(RegistryRoot root, const std::string& key, const std::string& name)
    {
        std::string value = "<none>";
        Registry::ReadString(root, key, name, value);
        return value;
    }

    TestSupport::TempFolder folder;
};

TEST_F(RegistryTest, WrittenValuesReadBackUnderTheirOwnRoot)
{
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::CurrentUser, productKey));
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::CurrentUser, productKey, "Language", "fr"));
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::LocalMachine, productKey));
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::LocalMachine, productKey, "Language", "ru"));
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::LocalMachine, productKey, "InstallPath", "/opt/saltmere"));

    EXPECT_EQ(Read(RegistryRoot::CurrentUser, productKey, "Language"), "fr");
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, productKey, "Language"), "ru");
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, productKey, "InstallPath"), "/opt/saltmere");
    // Written under the other root only, so a read must not fall back from one root to the other.
    EXPECT_EQ(Read(RegistryRoot::CurrentUser, productKey, "InstallPath"), "<none>");
    EXPECT_TRUE(std::filesystem::exists(folder.File("config/user.reg")));
}

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCase)
{
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::CurrentUser, "Control Panel\\Desktop"));
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::CurrentUser, "control panel\\DESKTOP", "SCRNSAVE.EXE", "a"));
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::CurrentUser, "CONTROL PANEL\\desktop", "scrnsave.exe", "b"));

    EXPECT_EQ(Read(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "ScrnSave.Exe"), "b");
    // One value, kept with the case it was first written with.
    std::string file = folder.Read("config/user.reg");
    // Three sources meet in this line: the key's case comes from CreateKey, the name's from the
    // first write and the value from the last.
    EXPECT_NE(file.find("Control Panel\\Desktop\tSCRNSAVE.EXE\tS\tb"), std::string::npos) << file;
    EXPECT_EQ(file.find("scrnsave.exe"), std::string::npos) << file;
}

TEST_F(RegistryTest, CreatingAPathCreatesEveryKeyOnIt)
{
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::CurrentUser, "A\\"));
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::CurrentUser, "A\\B\\"));
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::CurrentUser, "A\\B\\C"));
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::CurrentUser, "X\\Y\\Z"));
    // Lookups differ from the created paths in case and in the closing backslash. X and X\Y were
    // never asked for by themselves; creating X\Y\Z made them.
    for (const char* key : {"A", "a\\b", "A\\B\\C\\", "X", "X\\Y", "x\\y\\z"})
        EXPECT_TRUE(Registry::KeyExists(RegistryRoot::CurrentUser, key)) << key;
    // C exists, but under A\B: the whole path has to match, not just its last part.
    EXPECT_FALSE(Registry::KeyExists(RegistryRoot::CurrentUser, "A\\C"));
    EXPECT_FALSE(Registry::KeyExists(RegistryRoot::LocalMachine, "A"));
}

TEST_F(RegistryTest, MissingKeysAndValuesAreNotRead)
{
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, productKey, "Version"), "<none>");
    EXPECT_FALSE(Registry::WriteString(RegistryRoot::CurrentUser, "No\\Such\\Key", "Name", "v"));
    // A refused write does not bring the root's file into being either.
    EXPECT_FALSE(std::filesystem::exists(folder.File("config/user.reg")));
}

TEST_F(RegistryTest, ValuesOfOtherTypesAreNotStrings)
{
    // Only SOFTWARE has a K line, yet the values two levels below it can be read and rewritten, so
    // a V line is enough for its key to exist. The file appears after SetUp has named it, so it
    // must be read later than that. The \r before a line end is not part of the value, and a line
    // of no known form is passed over.
    folder.Write("machine.reg", "K\tSOFTWARE\n"
                                "V\tSOFTWARE\\Brindlecraft\\Saltmere\tLanguage\tD\t1033\n"
                                "V\tSOFTWARE\\Brindlecraft\\Saltmere\tVersion\tS\t100\r\n"
                                "a stray line\n");
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, productKey, "Language"), "<none>");
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, productKey, "Version"), "100");
    // Rewriting the root keeps the value it cannot read.
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::LocalMachine, productKey, "Version", "101"));
    EXPECT_NE(folder.Read("machine.reg").find("Language\tD\t1033"), std::string::npos);
}

TEST_F(RegistryTest, AwkwardTextSurvivesTheFile)
{
    // Tab and newline separate fields and lines in the file, so they must be stored in another
    // form and turned back on reading. The \r here is inside the text and has to survive, unlike
    // one at a line's end. The space after \x01 is needed: without it the e of "end" would be read
    // as part of the hex number.
    const std::string awkward = "tab\there\nnew line 100% \\ back\rslash \x01 end";
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::CurrentUser, "Key\twith tab"));
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::CurrentUser, "Key\twith tab", "name\n2", awkward));
    EXPECT_EQ(Read(RegistryRoot::CurrentUser, "Key\twith tab", "NAME\n2"), awkward);
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::CurrentUser, "Key\twith tab", "", "default"));
    EXPECT_EQ(Read(RegistryRoot::CurrentUser, "Key\twith tab", ""), "default");
}

TEST_F(RegistryTest, AFailedWriteLeavesTheOldFileWhole)
{
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::LocalMachine, productKey));
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::LocalMachine, productKey, "Version", "100"));
    std::string before = folder.Read("machine.reg");
    EXPECT_FALSE(std::filesystem::exists(folder.File("machine.reg.new")));

    // The file beside the target cannot be made: the write fails and the
    // registry file is untouched.
    std::filesystem::create_directory(folder.File("machine.reg.new"));
    EXPECT_FALSE(Registry::WriteString(RegistryRoot::LocalMachine, productKey, "Version", "200"));
    EXPECT_EQ(folder.Read("machine.reg"), before);
    // The refused 200 must not be served from memory while the file still says 100.
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, productKey, "Version"), "100");

    // A file left beside the target by a crash is simply replaced.
    std::filesystem::remove(folder.File("machine.reg.new"));
    // Cut off in the middle of a line; none of it may end up in the new file.
    folder.Write("machine.reg.new", "V\thalf a li");
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::LocalMachine, productKey, "Version", "300"));
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, productKey, "Version"), "300");
    EXPECT_FALSE(std::filesystem::exists(folder.File("machine.reg.new")));
}

TEST_F(RegistryTest, ARegistryFileMadeReadOnlyIsLeftAlone)
{
    ASSERT_TRUE(Registry::CreateKey(RegistryRoot::CurrentUser, productKey));
    ASSERT_TRUE(Registry::WriteString(RegistryRoot::CurrentUser, productKey, "Language", "en"));
    const std::string before = folder.Read("config/user.reg");
    // Replacing a file by renaming another over it needs write permission on the folder, not on
    // the file, so the mode alone would not stop such a write; the registry has to heed it.
    std::filesystem::permissions(folder.File("config/user.reg"), std::filesystem::perms::owner_read);
    EXPECT_FALSE(Registry::WriteString(RegistryRoot::CurrentUser, productKey, "Language", "de"));
    EXPECT_FALSE(Registry::CreateKey(RegistryRoot::CurrentUser, "Other"));
    EXPECT_EQ(folder.Read("config/user.reg"), before);
    EXPECT_EQ(Read(RegistryRoot::CurrentUser, productKey, "Language"), "en");
}

TEST_F(RegistryTest, WithoutFilesNothingIsKept)
{
    SetRegistryFiles("", "");
    EXPECT_FALSE(Registry::CreateKey(RegistryRoot::CurrentUser, productKey));
    EXPECT_FALSE(Registry::WriteString(RegistryRoot::CurrentUser, productKey, "Language", "en"));
    EXPECT_EQ(Read(RegistryRoot::CurrentUser, productKey, "Language"), "<none>");
}

} // namespace
