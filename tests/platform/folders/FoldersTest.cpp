#include "platform/folders/Folders.h"

#include "tests/support/TempFolder.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedSeam.h"
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(Folders, ProgramFolderIsTheExecutablesFolderUnlessOverridden)
{
    const std::string real = platform::ProgramFolder();
    EXPECT_EQ(real, fs::path(platform::ProgramPath()).parent_path().string());
    EXPECT_NE(real.back(), '/');

    TestSupport::TempFolder temp;
    {
        TestSupport::ScopedSeam folder([&] { platform::OverrideProgramFolder(temp.Path() + "/"); },
                                       [] { platform::OverrideProgramFolder(""); });
        EXPECT_EQ(platform::ProgramFolder(), temp.Path());
    }
    EXPECT_EQ(platform::ProgramFolder(), real);
}

TEST(Folders, DataAndConfigFoldersFollowXdgThenHome)
{
    TestSupport::TempFolder temp;
    TestSupport::ScopedEnvironment home("HOME", temp.Path().c_str());
    {
        TestSupport::ScopedEnvironment data("XDG_DATA_HOME", nullptr);
        TestSupport::ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(platform::CommonAppDataFolder(), temp.Path() + "/.local/share");
        EXPECT_EQ(platform::UserConfigFolder(), temp.Path() + "/.config");
    }
    {
        TestSupport::ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
        TestSupport::ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(platform::CommonAppDataFolder(), "/srv/data");
        EXPECT_EQ(platform::UserConfigFolder(), "/srv/config");
    }
    {
        // A relative XDG value is not a valid one.
        TestSupport::ScopedEnvironment data("XDG_DATA_HOME", "relative");
        EXPECT_EQ(platform::CommonAppDataFolder(), temp.Path() + "/.local/share");
    }
}

TEST(Folders, OverridesReplaceDataAndConfigFolders)
{
    TestSupport::TempFolder temp;
    {
        TestSupport::ScopedSeam data([&] { platform::OverrideCommonAppDataFolder(temp.File("data")); },
                                     [] { platform::OverrideCommonAppDataFolder(""); });
        TestSupport::ScopedSeam config([&] { platform::OverrideUserConfigFolder(temp.File("config")); },
                                       [] { platform::OverrideUserConfigFolder(""); });
        EXPECT_EQ(platform::CommonAppDataFolder(), temp.File("data"));
        EXPECT_EQ(platform::UserConfigFolder(), temp.File("config"));
    }
    EXPECT_NE(platform::CommonAppDataFolder(), temp.File("data"));
    EXPECT_NE(platform::UserConfigFolder(), temp.File("config"));
}

TEST(Folders, CreateFolderMakesIntermediateFoldersAndDeleteFolderRemovesTheTree)
{
    TestSupport::TempFolder temp;
    const std::string deep = temp.File("a/b/c");
    EXPECT_TRUE(platform::CreateFolder(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(platform::CreateFolder(deep)); // already there

    temp.Write("a/b/c/file.txt", "x");
    EXPECT_TRUE(platform::DeleteFolder(temp.File("a")));
    EXPECT_FALSE(fs::exists(temp.File("a")));
}

TEST(Folders, CreateFolderFailsWhereAFileStands)
{
    TestSupport::TempFolder temp;
    temp.Write("file", "x");
    EXPECT_FALSE(platform::CreateFolder(temp.File("file")));
    EXPECT_FALSE(platform::CreateFolder(temp.File("file/below")));
}

} // namespace
