/*
 * Checks where the program looks for its own, its data and its configuration folders, and how
 * folders are created and deleted. The data and configuration folders come from an override if one
 * is set, then from an absolute XDG variable, then from a path below HOME. Overrides and
 * environment variables belong to the whole process, so the tests undo them before they end. File
 * work happens inside temporary folders.
 */
#include "platform/Folders.h"

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        // The text is copied because the pointer from getenv may no longer be valid once setenv or
        // unsetenv changes the variable.
        if (old)
            oldValue = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (hadValue)
            setenv(name, oldValue.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // The pointer is kept, not the text, so the name must outlive this object; the tests pass
    // string literals.
    const char* name;
    // Tells a variable that was unset from one that was set to an empty string, as the two are
    // restored differently.
    bool hadValue;
    std::string oldValue;
};

TEST(Folders, ProgramFolderIsTheExecutablesFolderUnlessOverridden)
{
    const std::string real = platform::ProgramFolder();
    EXPECT_EQ(real, fs::path(platform::ProgramPath()).parent_path().string());
    EXPECT_NE(real.back(), '/');

    TestSupport::TempFolder temp;
    // The slash at the end is dropped, so callers can append "/name" to the result in either case.
    platform::OverrideProgramFolder(temp.Path() + "/");
    EXPECT_EQ(platform::ProgramFolder(), temp.Path());
    // An empty string removes the override and brings the real folder back.
    platform::OverrideProgramFolder("");
    EXPECT_EQ(platform::ProgramFolder(), real);
}

TEST(Folders, DataAndConfigFoldersFollowXdgThenHome)
{
    TestSupport::TempFolder temp;
    // HOME stays replaced for the whole test, while the XDG variables are restored at the end of
    // each inner block.
    ScopedEnvironment home("HOME", temp.Path().c_str());
    {
        ScopedEnvironment data("XDG_DATA_HOME", nullptr);
        ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(platform::CommonAppDataFolder(), temp.Path() + "/.local/share");
        EXPECT_EQ(platform::UserConfigFolder(), temp.Path() + "/.config");
    }
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
        ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(platform::CommonAppDataFolder(), "/srv/data");
        EXPECT_EQ(platform::UserConfigFolder(), "/srv/config");
    }
    {
        // A relative XDG value is not a valid one.
        ScopedEnvironment data("XDG_DATA_HOME", "relative");
        EXPECT_EQ(platform::CommonAppDataFolder(), temp.Path() + "/.local/share");
    }
}

TEST(Folders, OverridesReplaceDataAndConfigFolders)
{
    TestSupport::TempFolder temp;
    platform::OverrideCommonAppDataFolder(temp.File("data"));
    platform::OverrideUserConfigFolder(temp.File("config"));
    EXPECT_EQ(platform::CommonAppDataFolder(), temp.File("data"));
    EXPECT_EQ(platform::UserConfigFolder(), temp.File("config"));
    platform::OverrideCommonAppDataFolder("");
    platform::OverrideUserConfigFolder("");
    EXPECT_NE(platform::CommonAppDataFolder(), temp.File("data"));
    EXPECT_NE(platform::UserConfigFolder(), temp.File("config"));
}

TEST(Folders, CreateFolderMakesIntermediateFoldersAndDeleteFolderRemovesTheTree)
{
    TestSupport::TempFolder temp;
    const std::string deep = temp.File("a/b/c");
    EXPECT_TRUE(platform::CreateFolder(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // An existing folder counts as success, so callers need not check first.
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
    // A file in the middle of the path blocks creation just as one at its end does.
    EXPECT_FALSE(platform::CreateFolder(temp.File("file/below")));
}

} // namespace
