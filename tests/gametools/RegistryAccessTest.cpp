#include "gametools/RegistryAccess.h"

#include "tests/support/TempFolder.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace GameTools;

namespace {

class RegistryAccessTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFiles(temp.File("machine.txt"), temp.File("user.txt")); }
    void TearDown() override { platform::SetRegistryFiles("", ""); }

    TestSupport::TempFolder temp;
};

TEST_F(RegistryAccessTest, ReadsTheProductKeyUnderTheRootAsked) {
    ASSERT_TRUE(platform::Registry::CreateKey(platform::RegistryRoot::LocalMachine, productKey));
    ASSERT_TRUE(platform::Registry::WriteString(platform::RegistryRoot::LocalMachine, productKey, "Version", "123"));
    ASSERT_TRUE(platform::Registry::CreateKey(platform::RegistryRoot::CurrentUser, productKey));
    ASSERT_TRUE(platform::Registry::WriteString(platform::RegistryRoot::CurrentUser, productKey, "Version", "200"));

    struct Case {
        int root;
        const char* expected;
    };
    for (Case c : {Case{LocalMachine, "123"}, Case{CurrentUser, "200"}, Case{Users, "200"}, Case{99, "200"}}) {
        std::string value;
        EXPECT_TRUE(ReadRegistryString("version", c.root, value)) << c.root;
        EXPECT_EQ(value, c.expected) << c.root;
    }
    std::string value = "untouched";
    EXPECT_FALSE(ReadRegistryString("InstallPath", LocalMachine, value));
    EXPECT_EQ(value, "untouched");
}

TEST_F(RegistryAccessTest, ValueOfAnotherTypeIsNotRead) {
    temp.Write("machine.txt", "K\tSOFTWARE\\Brindlecraft\\Saltmere\n"
                              "V\tSOFTWARE\\Brindlecraft\\Saltmere\tLanguage\tD\t7\n");
    std::string value;
    EXPECT_FALSE(ReadRegistryString("Language", LocalMachine, value));
}

TEST_F(RegistryAccessTest, KeyPathIsCreatedStepByStepAndWrittenForTheUser) {
    EXPECT_TRUE(CreateRegistryKeyPath("A\\B\\C"));
    for (const char* key : {"A", "A\\B", "A\\B\\C"})
        EXPECT_TRUE(platform::Registry::KeyExists(platform::RegistryRoot::CurrentUser, key)) << key;
    EXPECT_FALSE(platform::Registry::KeyExists(platform::RegistryRoot::LocalMachine, "A"));
    EXPECT_TRUE(CreateRegistryKeyPath(""));

    EXPECT_TRUE(WriteRegistryString("saltmere.scr", "Control Panel\\Desktop", "SCRNSAVE.EXE"));
    std::string value;
    EXPECT_TRUE(platform::Registry::ReadString(platform::RegistryRoot::CurrentUser, "Control Panel\\Desktop",
                                               "SCRNSAVE.EXE", value));
    EXPECT_EQ(value, "saltmere.scr");
}

TEST_F(RegistryAccessTest, WritingFailsWhenTheUserRootCannotBeWritten) {
    platform::SetRegistryFiles(temp.File("machine.txt"), temp.File("missing/folder/that/is/a/file.txt/user.txt"));
    temp.Write("missing", "a file where a folder would be");
    EXPECT_FALSE(CreateRegistryKeyPath("A\\B"));
    EXPECT_FALSE(WriteRegistryString("x", "A\\B", "Value"));
}

} // namespace
