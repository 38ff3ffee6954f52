/*
 * Checks reading, key creation and writing through the game's registry helpers against a registry
 * kept in two temporary files, one for the machine and one for the user. The fixture points the
 * registry at these files before a test and detaches it afterwards, while the temporary folder
 * still exists. Values are planted or checked through the lower-level Registry class, so a helper
 * is not tested merely against itself.
 */
#include "gametools/RegistryAccess.h"

#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::Registry;
using platform::RegistryRoot;

// The two registry roots are files of the test's own.
class RegistryAccessTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFiles(folder.File("machine.reg"), folder.File("user.reg")); }
    void TearDown() override { platform::SetRegistryFiles("", ""); }

    static void Put(RegistryRoot root, const std::string& name, const std::string& value)
    {
        // A failed assertion here leaves Put but not the calling test, which goes on and then
        // fails at the reads.
        ASSERT_TRUE(Registry::CreateKey(root, GameTools::ProductKey()));
        ASSERT_TRUE(Registry::WriteString(root, GameTools::ProductKey(), name, value));
    }

    static std::string Read(int32_t root, const std::string& name)
    {
        std::string value = "<none>";
        return GameTools::ReadRegistryString(name, root, value) ? value : "<none>";
    }

    TestSupport::TempFolder folder;
};

TEST_F(RegistryAccessTest, TheProductKeyNamesMakerAndProduct)
{
    EXPECT_EQ(GameTools::ProductKey(), "SOFTWARE\\Brindlecraft\\Saltmere");
}

TEST_F(RegistryAccessTest, ValuesAreReadUnderTheProductKeyOfTheRoot)
{
    Put(RegistryRoot::LocalMachine, "Version", "100");
    Put(RegistryRoot::CurrentUser, "Version", "101");
    // The explicit length of 18 keeps the zero byte and the four characters behind it. Reading
    // stops at the zero byte and gives the 13 characters before it.
    Put(RegistryRoot::CurrentUser, "InstallPath", std::string("/opt/saltmere\0rest", 18));
    Put(RegistryRoot::CurrentUser, "Long", std::string(4095, 'x'));
    // 4095 characters is the longest value that can be read; one more makes the read fail instead
    // of cutting the text.
    Put(RegistryRoot::CurrentUser, "TooLong", std::string(4096, 'x'));

    struct Case {
        int32_t root;
        const char* name;
        std::string expected;
    };
    // The name is matched without regard to case, and a value missing under one root is not looked
    // for under the other, as InstallPath shows.
    const Case cases[] = {
        {GameTools::RegistryLocalMachine, "Version", "100"},
        {GameTools::RegistryCurrentUser, "Version", "101"},
        {GameTools::RegistryCurrentUser, "version", "101"},
        {17, "Version", "101"}, // any other index is the current user
        {-1, "Version", "101"},
        {GameTools::RegistryClassesRoot, "Version", "<none>"},
        {GameTools::RegistryCurrentConfig, "Version", "<none>"},
        {GameTools::RegistryUsers, "Version", "<none>"},
        {GameTools::RegistryLocalMachine, "InstallPath", "<none>"},
        {GameTools::RegistryCurrentUser, "InstallPath", "/opt/saltmere"},
        {GameTools::RegistryCurrentUser, "Long", std::string(4095, 'x')},
        {GameTools::RegistryCurrentUser, "TooLong", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.root, c.name), c.expected) << c.name << " under root " << c.root;
}

TEST_F(RegistryAccessTest, AKeyPathIsCreatedOneLevelAtATime)
{
    EXPECT_TRUE(GameTools::CreateRegistryKeyPath("A\\B\\C"));
    for (const char* key : {"A", "A\\B", "A\\B\\C"})
        EXPECT_TRUE(Registry::KeyExists(RegistryRoot::CurrentUser, key)) << key;
    EXPECT_FALSE(Registry::KeyExists(RegistryRoot::LocalMachine, "A"));
    // An empty path has no level to create and counts as success.
    EXPECT_TRUE(GameTools::CreateRegistryKeyPath(""));
}

TEST_F(RegistryAccessTest, TheScreensaverSettingIsWrittenUnderTheUsersDesktopKey)
{
    ASSERT_TRUE(GameTools::WriteRegistryString("/usr/games/saltmere.scr", "Control Panel\\Desktop", "SCRNSAVE.EXE"));
    std::string value;
    ASSERT_TRUE(Registry::ReadString(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "SCRNSAVE.EXE", value));
    EXPECT_EQ(value, "/usr/games/saltmere.scr");
}

TEST_F(RegistryAccessTest, ARegistryThatCannotBeWrittenReportsFailure)
{
    // Without files behind the roots nothing can be stored, so both helpers must return false.
    platform::SetRegistryFiles("", "");
    EXPECT_FALSE(GameTools::CreateRegistryKeyPath("A\\B"));
    EXPECT_FALSE(GameTools::WriteRegistryString("x", "Control Panel\\Desktop", "SCRNSAVE.EXE"));
}

} // namespace
