/*
 * Checks against the real file system and environment how the program's folders are found, made
 * and removed, and how it words the reason a file cannot be read. Each test works in a temporary
 * folder of its own. Overrides, environment variables and the umask belong to the whole process,
 * so tests change them for a limited stretch and then put them back. Permission checks mean
 * nothing to root, so one helper asks its question from a forked, unprivileged child and brings
 * the answer back through a pipe.
 */
#include "platform/folders/Folders.h"

#include "tests/support/TempFolder.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedSeam.h"
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(Folders, ProgramFolderIsTheExecutablesFolderUnlessOverridden)
{
    const std::string real = platform::ProgramFolder();
    EXPECT_EQ(real, fs::path(platform::ProgramPath()).parent_path().string());
    // Callers can append "/name" without getting a doubled slash.
    EXPECT_NE(real.back(), '/');

    TestSupport::TempFolder temp;
    {
        // The override is given with a trailing slash and expected back without one, so an
        // overridden folder has the same form as the real one.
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
        // Values inherited from the machine running the test have to be out of the way here, or
        // they would win over HOME as they do in the next block.
        TestSupport::ScopedEnvironment data("XDG_DATA_HOME", nullptr);
        TestSupport::ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(platform::CommonAppDataFolder(), temp.Path() + "/.local/share");
        EXPECT_EQ(platform::UserConfigFolder(), temp.Path() + "/.config");
    }
    {
        // The test makes neither folder: an absolute value is handed back as it stands.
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
    // What the folders are now depends on the machine's environment, so the test can only tell
    // that the overrides no longer apply.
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
    // Deleting from the top must take the filled folder at the bottom along: a, a/b, a/b/c and
    // file.txt.
    EXPECT_TRUE(platform::DeleteFolder(temp.File("a")));
    EXPECT_FALSE(fs::exists(temp.File("a")));
}

TEST(Folders, CreateFolderFailsWhereAFileStands)
{
    TestSupport::TempFolder temp;
    temp.Write("file", "x");
    // The file stands in the way twice: first as the folder asked for, then as a parent of it.
    EXPECT_FALSE(platform::CreateFolder(temp.File("file")));
    EXPECT_FALSE(platform::CreateFolder(temp.File("file/below")));
}

// The user's data folders: those made are the user's alone, whatever the
// umask lets through; a folder that is there keeps its mode.
TEST(Folders, CreatePrivateFolderMakesFoldersForTheUserAloneAndLeavesTheModeOfThoseThere)
{
    TestSupport::TempFolder temp;
    // Under 022 a folder made with mode 0777 would end up as 0755, so the 0700 expected below has
    // to come from the call itself.
    const mode_t umaskBefore = umask(022);
    fs::create_directories(temp.File("there"));
    // Set explicitly to 0755, which differs from the private mode, so that tightening the existing
    // parent would show.
    fs::permissions(temp.File("there"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    const auto modeThere = fs::status(temp.File("there")).permissions();
    std::string reason = "stale";
    EXPECT_TRUE(platform::CreatePrivateFolder(temp.File("there/a/b/c"), &reason));
    EXPECT_TRUE(platform::CreatePrivateFolder(temp.File("there/a/b/c"))); // already there
    umask(umaskBefore);
    EXPECT_EQ(fs::status(temp.File("there")).permissions(), modeThere);
    for (const char* made : {"there/a", "there/a/b", "there/a/b/c"})
        EXPECT_EQ(fs::status(temp.File(made)).permissions(), fs::perms::owner_all) << made;
}

TEST(Folders, CreatePrivateFolderFailsWhereAFileStandsAndSaysWhy)
{
    TestSupport::TempFolder temp;
    temp.Write("file", "x");
    // One string serves all the calls, so each failure must replace the reason left by the one
    // before.
    std::string reason;
    EXPECT_FALSE(platform::CreatePrivateFolder(temp.File("file"), &reason));
    EXPECT_EQ(reason, "it is not a folder");
    EXPECT_FALSE(platform::CreatePrivateFolder(temp.File("file/below"), &reason));
    // This is the system's own text for ENOTDIR, unlike the program's wording for the file itself.
    EXPECT_EQ(reason, "Not a directory");
    EXPECT_FALSE(platform::CreatePrivateFolder("", &reason));
    EXPECT_EQ(reason, "no folder");
}

// The reason the check gives, asked by an unprivileged process ("nobody")
// when this one may read anything: root opens a file of mode 000 all the same.
std::string UnreadableReasonAsNobody(const std::string& path)
{
    if (geteuid() != 0)
        return platform::UnreadableReason(path);
    int channel[2];
    // Failures of the helper come back as text too, so the caller's comparison fails and shows
    // which step went wrong.
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string reason = "no other user";
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (setgid(65534) == 0 && setuid(65534) == 0)
            reason = platform::UnreadableReason(path);
        const ssize_t written = write(channel[1], reason.data(), reason.size());
        // Leaves at once, so the child neither runs the remaining tests nor flushes output buffers
        // copied from the parent.
        _exit(written == static_cast<ssize_t>(reason.size()) ? 0 : 1);
    }
    // While the parent held this end open, the read loop would never see end of file and would
    // wait forever.
    close(channel[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    // Waiting comes after reading, so a child with more to say than the pipe holds is not left
    // blocked; it also reaps the child.
    waitpid(child, nullptr, 0);
    return reason;
}

// Whatever stands at a user file's path: only a regular file that may be
// opened is readable; nothing there is no reason at all; what is no file is
// said as such and never opened (a pipe would block the reader for good).
TEST(Folders, UnreadableReasonTellsWhatStandsInAFilesPlace)
{
    TestSupport::TempFolder temp;
    const std::string file = temp.Write("file", "bytes");
    const std::string closed = temp.Write("closed", "bytes");
    chmod(closed.c_str(), 0);
    // Others must be able to pass through the temporary folder, or the denial would come from it
    // and not from the file's mode 000.
    chmod(temp.Path().c_str(), 0755);
    fs::create_directories(temp.File("folder"));
    ASSERT_EQ(mkfifo(temp.File("pipe").c_str(), 0644), 0);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = temp.File("socket");
    // The path must fit the fixed array with a byte to spare: copy adds no terminator, and the
    // zeroed structure supplies it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what makes the socket appear in the folder as an entry.
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Relative link texts are resolved from the link's own folder, so these lead to its
    // neighbours; "gone" is never made.
    fs::create_symlink("folder", temp.File("link-to-folder"));
    fs::create_symlink("file", temp.File("link-to-file"));
    fs::create_symlink("gone", temp.File("link-to-nothing"));

    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    // Links are judged by what they lead to. A path below a file fails with ENOTDIR where a
    // missing one gives ENOENT, yet both count as nothing there.
    const Case cases[] = {
        {"a readable file", file, ""},
        {"a link to a readable file", temp.File("link-to-file"), ""},
        {"nothing", temp.File("missing"), ""},
        {"nothing, below a file", temp.File("file/missing"), ""},
        {"a link to nothing", temp.File("link-to-nothing"), ""},
        {"a folder", temp.File("folder"), "a folder stands in its place"},
        {"a link to a folder", temp.File("link-to-folder"), "a folder stands in its place"},
        {"a pipe", temp.File("pipe"), "it is not a file"},
        {"a socket", socketPath, "it is not a file"},
        {"a device", "/dev/null", "it is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::UnreadableReason(c.path), c.reason);
    }
    close(listening);
    // Kept out of the table because the answer depends on who asks: root would open this file and
    // get no reason.
    EXPECT_EQ(UnreadableReasonAsNobody(closed), "Permission denied");
}

} // namespace
