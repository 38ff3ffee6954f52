#include "platform/folders/SafeFileWriter.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using platform::SafeFileWriter;

namespace {

namespace fs = std::filesystem;

void MakeReadOnly(const std::string& path)
{
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(SafeFileWriterTest, SavingCreatesTheFolderAndReplacesTheTargetLeavingNothingBeside)
{
    TestSupport::TempFolder folder;
    const std::string target = folder.File("a/b/settings.ini");
    std::string reason = "unset";
    ASSERT_TRUE(SafeFileWriter::Save(target, "first", &reason));
    EXPECT_EQ(reason, "");
    EXPECT_EQ(folder.Read("a/b/settings.ini"), "first");
    ASSERT_TRUE(SafeFileWriter::Save(target, ""));
    EXPECT_EQ(folder.Read("a/b/settings.ini"), "");
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target + ".new"));
}

TEST(SafeFileWriterTest, ATargetThatMayNotBeWrittenIsLeftAlone)
{
    TestSupport::TempFolder folder;
    const std::string target = folder.Write("scores.hsf", "old");
    MakeReadOnly(target);
    EXPECT_TRUE(SafeFileWriter::IsWriteProtected(target));
    EXPECT_FALSE(SafeFileWriter::IsWriteProtected(folder.File("missing")));
    std::string reason;
    EXPECT_FALSE(SafeFileWriter::Save(target, "new", &reason));
    EXPECT_NE(reason.find("may not be written"), std::string::npos) << reason;
    EXPECT_EQ(folder.Read("scores.hsf"), "old");
    EXPECT_FALSE(fs::exists(target + ".new"));

    // Made read-only between the start of the writing and its end.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    SafeFileWriter writer(target);
    ASSERT_TRUE(writer.Begin());
    ASSERT_TRUE(writer.Write("new", 3));
    MakeReadOnly(target);
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(folder.Read("scores.hsf"), "old");
    EXPECT_FALSE(fs::exists(target + ".new"));
}

TEST(SafeFileWriterTest, AnythingThatFailsOnTheWayLeavesTheTargetAsItWas)
{
    TestSupport::TempFolder folder;
    const std::string target = folder.Write("registry.txt", "old");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"the file beside cannot be made", [&] { fs::create_directory(target + ".new"); },
         [&] { fs::remove(target + ".new"); }},
        {"the target is a folder",
         [&] {
             fs::rename(target, target + ".kept");
             fs::create_directory(target);
             fs::create_directory(target + "/inside");
         },
         [&] {
             fs::remove_all(target);
             fs::rename(target + ".kept", target);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        std::string reason;
        EXPECT_FALSE(SafeFileWriter::Save(target, "new", &reason));
        EXPECT_FALSE(reason.empty());
        c.undo();
        EXPECT_EQ(folder.Read("registry.txt"), "old");
        EXPECT_FALSE(fs::exists(fs::symlink_status(target + ".new")));
    }

    // A folder that cannot be made: a file stands in its place.
    folder.Write("blocked", "");
    std::string reason;
    EXPECT_FALSE(SafeFileWriter::Save(folder.File("blocked/user/registry.txt"), "new", &reason));
    EXPECT_NE(reason.find("folder"), std::string::npos) << reason;
}

TEST(SafeFileWriterTest, AWriterLeftUnfinishedDropsItsFileAndAnOwnStreamIsPutInPlace)
{
    TestSupport::TempFolder folder;
    const std::string target = folder.Write("profile.prf", "old");
    {
        SafeFileWriter writer(target);
        ASSERT_TRUE(writer.Begin());
        ASSERT_TRUE(writer.Write("half", 4));
        EXPECT_TRUE(fs::exists(writer.TemporaryPath()));
    }
    EXPECT_EQ(folder.Read("profile.prf"), "old");
    EXPECT_FALSE(fs::exists(target + ".new"));

    // A writer with a stream of its own fills the file beside the target.
    SafeFileWriter writer(target);
    ASSERT_TRUE(writer.Begin());
    EXPECT_EQ(writer.TemporaryPath(), target + ".new");
    std::FILE* own = std::fopen(writer.TemporaryPath().c_str(), "wb");
    ASSERT_NE(own, nullptr);
    std::fputs("written by its owner", own);
    std::fclose(own);
    EXPECT_EQ(folder.Read("profile.prf"), "old");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(folder.Read("profile.prf"), "written by its owner");
    EXPECT_FALSE(fs::exists(target + ".new"));
}

} // namespace
