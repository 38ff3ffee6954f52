#include "platform/folders/SafeFileWriter.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(SafeFileWriterTest, AWriterLeftUnfinishedDropsItsFileAndItsStreamIsPutInPlace)
{
    TestSupport::TempFolder folder;
    const std::string target = folder.Write("profile.prf", "old");
    {
        SafeFileWriter writer(target);
        ASSERT_TRUE(writer.Begin());
        ASSERT_TRUE(writer.Write("half", 4));
        EXPECT_TRUE(fs::exists(target + ".new"));
    }
    EXPECT_EQ(folder.Read("profile.prf"), "old");
    EXPECT_FALSE(fs::exists(target + ".new"));

    // A writer that needs a stream (to seek back) fills the writer's own.
    SafeFileWriter writer(target);
    EXPECT_EQ(writer.Stream(), nullptr);
    ASSERT_TRUE(writer.Begin());
    std::FILE* stream = writer.Stream();
    ASSERT_NE(stream, nullptr);
    std::fputs("written by its owner", stream);
    std::fseek(stream, 0, SEEK_SET);
    std::fputs("W", stream);
    EXPECT_EQ(folder.Read("profile.prf"), "old");
    ASSERT_TRUE(writer.Commit()) << writer.Error();
    EXPECT_EQ(folder.Read("profile.prf"), "Written by its owner");
    EXPECT_FALSE(fs::exists(target + ".new"));
}

// A user who keeps a file in another folder (synced, or with the other
// dotfiles) and links to it: the save replaces the file the links lead to,
// with the new file made beside that one, and every link stays as it was.
TEST(SafeFileWriterTest, ALinkStaysALinkAndTheFileItLeadsToIsReplaced)
{
    struct Case {
        const char* what;
        // Links made in this order: the name in the folder and the link's text
        // ("@" stands for the folder's own path).
        std::vector<std::pair<std::string, std::string>> links;
        const char* existing; // a file there before the save, or empty
        const char* lands;    // where the saved bytes must be
    };
    const Case cases[] = {
        {"a link", {{"settings.ini", "real/settings.ini"}}, "real/settings.ini", "real/settings.ini"},
        {"a chain of links, absolute and relative",
         {{"settings.ini", "hop"}, {"hop", "@/dots/last"}, {"dots/last", "../real/settings.ini"}},
         "real/settings.ini",
         "real/settings.ini"},
        {"a link to nothing in a folder that is there",
         {{"settings.ini", "real/settings.ini"}},
         "",
         "real/settings.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder folder;
        fs::create_directories(folder.File("real"));
        fs::create_directories(folder.File("dots"));
        if (*c.existing)
            folder.Write(c.existing, "old");
        std::vector<std::pair<std::string, std::string>> made;
        for (auto [name, text] : c.links) {
            if (text[0] == '@')
                text = folder.Path() + text.substr(1);
            fs::create_symlink(text, folder.File(name));
            made.emplace_back(name, text);
        }
        std::string reason = "unset";
        ASSERT_TRUE(SafeFileWriter::Save(folder.File("settings.ini"), "new", &reason)) << reason;
        EXPECT_EQ(reason, "");
        EXPECT_EQ(folder.Read(c.lands), "new");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.File(c.lands))));
        for (const auto& [name, text] : made) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.File(name)))) << name;
            EXPECT_EQ(fs::read_symlink(folder.File(name)).string(), text) << name;
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder.File(name + ".new")))) << name;
        }
        EXPECT_FALSE(fs::exists(folder.File(std::string(c.lands) + ".new")));
    }
}

// A link that cannot be followed to a folder that is there is left as it is,
// and the save fails with the reason.
TEST(SafeFileWriterTest, ALinkThatLeadsNowhereUsableIsLeftWithTheReason)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;
        const char* said;
    };
    const Case cases[] = {
        {"a link into a folder that is not there",
         {{"scores.hsf", "unmounted/disk/scores.hsf"}},
         "whose folder \"%/unmounted/disk\" does not exist"},
        {"links in a ring", {{"scores.hsf", "ring"}, {"ring", "scores.hsf"}}, "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder folder;
        for (const auto& [name, text] : c.links)
            fs::create_symlink(text, folder.File(name));
        std::string reason;
        EXPECT_FALSE(SafeFileWriter::Save(folder.File("scores.hsf"), "new", &reason));
        std::string said = c.said;
        if (said.find('%') != std::string::npos)
            said.replace(said.find('%'), 1, folder.Path());
        EXPECT_NE(reason.find(said), std::string::npos) << reason;
        for (const auto& [name, text] : c.links)
            EXPECT_EQ(fs::read_symlink(folder.File(name)).string(), text) << name;
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left.size(), c.links.size()) << "nothing made beside the links";
    }
}

// The file replaced keeps its mode (a private file stays private), also when
// reached through a link and when its owner fills the file beside it through
// the writer's stream; a new file gets the mode new files of the user get.
TEST(SafeFileWriterTest, TheReplacedFileKeepsItsModeAndANewFileGetsTheDefault)
{
    const mode_t mask = umask(022);
    umask(mask);
    struct Case {
        const char* what;
        mode_t mode;
        bool throughLink;
        bool ownStream;
    };
    const Case cases[] = {
        {"mode 600", 0600, false, false},
        {"mode 640", 0640, false, false},
        {"mode 600 through a link", 0600, true, false},
        {"mode 604 filled through the writer's stream", 0604, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder folder;
        const std::string file = folder.Write("profile.prf", "old");
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        std::string target = file;
        if (c.throughLink) {
            target = folder.File("link.prf");
            fs::create_symlink("profile.prf", target);
        }
        SafeFileWriter writer(target);
        ASSERT_TRUE(writer.Begin());
        if (c.ownStream) {
            std::fputs("new", writer.Stream());
        } else {
            ASSERT_TRUE(writer.Write("new", 3));
        }
        // While it is written, the file beside is its owner's alone.
        struct stat status;
        ASSERT_EQ(stat((file + ".new").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 077, 0u) << std::oct << (status.st_mode & 07777);
        ASSERT_TRUE(writer.Commit()) << writer.Error();
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        EXPECT_EQ(folder.Read("profile.prf"), "new");
    }

    TestSupport::TempFolder folder;
    ASSERT_TRUE(SafeFileWriter::Save(folder.File("new.prf"), "new"));
    struct stat status;
    ASSERT_EQ(stat(folder.File("new.prf").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask);
}

// A process that may set the owner (root, here) gives the new file the owner
// and group of the file it replaces: a user's file saved by root stays theirs.
TEST(SafeFileWriterTest, TheReplacedFileKeepsItsOwnerAndGroupWhereTheProcessMaySetThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a process that may set an owner shows it";
    TestSupport::TempFolder folder;
    const std::string file = folder.Write("registry.txt", "old");
    const uid_t someone = 65534;
    const gid_t theirGroup = 65534;
    ASSERT_EQ(chown(file.c_str(), someone, theirGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    std::string reason;
    ASSERT_TRUE(SafeFileWriter::Save(file, "new", &reason)) << reason;
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, someone);
    EXPECT_EQ(status.st_gid, theirGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Read("registry.txt"), "new");
}

// What a save run in a child process came to: a child blocked on the file
// beside the target (a pipe opened by name) is ended by its alarm.
struct ChildSave {
    bool ended = false;
    bool saved = false;
    std::string reason;
};

// Saves the bytes in a child process, as "nobody" when asNobody is set (the
// test then runs as root), so that files of another owner are really
// another's. The reason comes back through a pipe.
ChildSave SaveInChild(const std::string& target, const std::string& bytes, bool asNobody)
{
    ChildSave outcome;
    int channel[2];
    if (pipe(channel) != 0)
        return outcome;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        alarm(10);
        std::string reason = "could not become nobody";
        bool saved = false;
        if (!asNobody || (setgid(65534) == 0 && setuid(65534) == 0))
            saved = SafeFileWriter::Save(target, bytes, &reason);
        const ssize_t written = write(channel[1], reason.data(), reason.size());
        _exit(saved && written == static_cast<ssize_t>(reason.size()) ? 0 : 1);
    }
    close(channel[1]);
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        outcome.reason.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.ended = WIFEXITED(status);
    outcome.saved = outcome.ended && WEXITSTATUS(status) == 0;
    return outcome;
}

// Whatever stands at the name beside the saved file (left by a crash, a run
// with sudo, or planted by another user of a shared folder) is never written
// through nor reused: it is removed and the file is made afresh, so the
// target gets exactly the new bytes with its own mode, what a link there
// leads to and another's open file keep theirs, a pipe never blocks the
// save, and nothing stays beside. A folder there is left, the save refused
// and said, the target whole; so is another's file the folder keeps (a
// shared sticky folder), with the system's reason. Files of another owner
// need root to be made; the save then runs as "nobody", who owns the folder.
TEST(SafeFileWriterTest, WhatStandsBesideTheSavedFileIsRemovedNeverWrittenThrough)
{
    const bool root = geteuid() == 0;
    enum class Beside { LinkHere, LinkElsewhere, Pipe, Folder, OthersOpenFile, StaleRootFile, OthersInStickyFolder };
    struct Case {
        const char* what;
        Beside beside;
        bool needsRoot;
    };
    const Case cases[] = {
        {"a link to a private file in the same folder", Beside::LinkHere, false},
        {"a link into another folder", Beside::LinkElsewhere, false},
        {"a pipe", Beside::Pipe, false},
        {"a folder", Beside::Folder, false},
        {"another owner's file of mode 666, held open", Beside::OthersOpenFile, true},
        {"a stale file of root's, mode 600", Beside::StaleRootFile, true},
        {"another owner's file in a shared folder that keeps it", Beside::OthersInStickyFolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) {
            std::printf("skipped (needs root to make another's file): %s\n", c.what);
            continue;
        }
        TestSupport::TempFolder folder;
        ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
        const std::string target = folder.Write("user/profile.prf", "old");
        const std::string beside = target + ".new";
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        const std::string secret = folder.Write("user/secret.txt", "secret");
        const std::string elsewhere = folder.Write("other/notes.txt", "notes");
        ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
        ASSERT_EQ(chmod(elsewhere.c_str(), 0600), 0);
        if (root) {
            for (const std::string& path : {folder.File("user"), target, secret, elsewhere})
                ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0) << path;
        }
        int held = -1;
        switch (c.beside) {
        case Beside::LinkHere:
            fs::create_symlink("secret.txt", beside);
            break;
        case Beside::LinkElsewhere:
            fs::create_symlink(elsewhere, beside);
            break;
        case Beside::Pipe:
            ASSERT_EQ(mkfifo(beside.c_str(), 0666), 0);
            ASSERT_EQ(chmod(beside.c_str(), 0666), 0);
            break;
        case Beside::Folder:
            folder.Write("user/profile.prf.new/kept", "kept");
            break;
        case Beside::OthersOpenFile:
            folder.Write("user/profile.prf.new", "planted");
            ASSERT_EQ(chmod(beside.c_str(), 0666), 0);
            held = open(beside.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(held, 0);
            break;
        case Beside::StaleRootFile:
            folder.Write("user/profile.prf.new", "stale");
            ASSERT_EQ(chmod(beside.c_str(), 0600), 0);
            break;
        case Beside::OthersInStickyFolder:
            // Shared as /tmp is: only a file's owner may remove it.
            ASSERT_EQ(chown(folder.File("user").c_str(), 0, 0), 0);
            ASSERT_EQ(chmod(folder.File("user").c_str(), 01777), 0);
            folder.Write("user/profile.prf.new", "planted");
            ASSERT_EQ(chmod(beside.c_str(), 0644), 0);
            break;
        }

        const ChildSave save = SaveInChild(target, "new bytes", root);
        EXPECT_TRUE(save.ended) << "the save never ended";
        struct stat status;
        ASSERT_EQ(lstat(target.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0640u) << std::oct << (status.st_mode & 07777);
        EXPECT_EQ(folder.Read("user/secret.txt"), "secret");
        EXPECT_EQ(folder.Read("other/notes.txt"), "notes");
        ASSERT_EQ(stat(secret.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        ASSERT_EQ(stat(elsewhere.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        if (c.beside == Beside::Folder) {
            EXPECT_FALSE(save.saved);
            EXPECT_NE(save.reason.find("a folder stands at \"" + beside + "\""), std::string::npos) << save.reason;
            EXPECT_EQ(folder.Read("user/profile.prf"), "old");
            EXPECT_EQ(folder.Read("user/profile.prf.new/kept"), "kept");
            continue;
        }
        if (c.beside == Beside::OthersInStickyFolder) {
            EXPECT_FALSE(save.saved);
            EXPECT_NE(save.reason.find("\"" + beside + "\" stands where the new file is made and cannot be removed: " +
                                       std::strerror(EPERM)),
                      std::string::npos)
                << save.reason;
            EXPECT_EQ(folder.Read("user/profile.prf"), "old");
            EXPECT_EQ(folder.Read("user/profile.prf.new"), "planted");
            continue;
        }
        EXPECT_TRUE(save.saved) << save.reason;
        EXPECT_EQ(save.reason, "");
        EXPECT_EQ(folder.Read("user/profile.prf"), "new bytes");
        EXPECT_FALSE(fs::exists(fs::symlink_status(beside)));
        if (held >= 0) {
            // The other owner's file never saw the new bytes.
            char buffer[32] = {};
            EXPECT_EQ(pread(held, buffer, sizeof buffer, 0), 7);
            EXPECT_EQ(std::string(buffer), "planted");
            ASSERT_EQ(fstat(held, &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0666u);
            close(held);
        }
    }
}

} // namespace

namespace {

struct Owned {
    uid_t owner;
    mode_t mode;
};

Owned OwnedAs(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return {static_cast<uid_t>(-1), 0};
    return {status.st_uid, status.st_mode & 07777};
}

} // namespace

// Root working over another user's folder (a root shell that kept the
// user's HOME): every folder and file it makes there is that user's, from
// the step that makes it, mode 700 and 600, so that the user's own programs
// go on using them. A file root once left there is replaced by the user's,
// and a file of the user's keeps its mode. In root's own folders nothing
// changes hands.
TEST(SafeFileWriterTest, WhatRootMakesInAnotherUsersFolderIsThatUsers)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root works in another user's folder";
    TestSupport::TempFolder temp;
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    const std::string home = temp.File("home");
    fs::create_directories(home);
    ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(home.c_str(), 0755), 0);

    ASSERT_TRUE(SafeFileWriter::Save(home + "/data/Maker/Product/usersdata/highscores.hsf", "made"));
    for (const char* made : {"data", "data/Maker", "data/Maker/Product", "data/Maker/Product/usersdata"}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(OwnedAs(home + "/" + made).owner, 65534u);
        EXPECT_EQ(OwnedAs(home + "/" + made).mode, 0700u);
    }
    const std::string users = home + "/data/Maker/Product/usersdata/";
    EXPECT_EQ(OwnedAs(users + "highscores.hsf").owner, 65534u);
    EXPECT_EQ(OwnedAs(users + "highscores.hsf").mode, 0600u);

    // Root's file from an older run, and the user's own of mode 640.
    ASSERT_EQ(std::system(("echo old > '" + users + "profiles.pmf' && chmod 644 '" + users + "profiles.pmf'").c_str()),
              0);
    ASSERT_EQ(std::system(("echo old > '" + users + "own.prf' && chmod 640 '" + users + "own.prf' && chown 65534 '" +
                           users + "own.prf'")
                              .c_str()),
              0);
    ASSERT_TRUE(SafeFileWriter::Save(users + "profiles.pmf", "replaced"));
    ASSERT_TRUE(SafeFileWriter::Save(users + "own.prf", "replaced"));
    EXPECT_EQ(OwnedAs(users + "profiles.pmf").owner, 65534u);
    EXPECT_EQ(OwnedAs(users + "own.prf").owner, 65534u);
    EXPECT_EQ(OwnedAs(users + "own.prf").mode, 0640u);

    // A fresh file made there the same way (the log is begun so).
    std::string reason;
    std::FILE* log = platform::CreateFreshStream(home + "/data/Maker/Product/Product.html.new", reason);
    ASSERT_NE(log, nullptr) << reason;
    std::fclose(log);
    EXPECT_EQ(OwnedAs(home + "/data/Maker/Product/Product.html.new").owner, 65534u);
    EXPECT_EQ(OwnedAs(home + "/data/Maker/Product/Product.html.new").mode, 0600u);

    // Root's own folder stays root's, its new file of the default mode.
    ASSERT_TRUE(SafeFileWriter::Save(temp.File("roots/file"), "root's"));
    EXPECT_EQ(OwnedAs(temp.File("roots")).owner, 0u);
    EXPECT_EQ(OwnedAs(temp.File("roots/file")).owner, 0u);
}

// After a run as root made the user's folder root's (0700), the user's save
// there says the real cause: the folder belongs to another user, not that
// something beside the file cannot be removed. Nothing is made.
TEST(SafeFileWriterTest, AFolderOfAnotherUserIsSaidAsTheCause)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the user and to own the folder";
    TestSupport::TempFolder temp;
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    temp.Write("home/usersdata/profiles.pmf", "root's run");
    ASSERT_EQ(chown(temp.File("home").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(temp.File("home/usersdata").c_str(), 0700), 0);
    const std::string target = temp.File("home/usersdata/profiles.pmf");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        std::string error;
        const bool saved = SafeFileWriter::Save(target, "the user's", &error);
        std::string leftover, reason;
        SafeFileWriter::RemoveLeftover(target, leftover, reason);
        error += "|" + platform::AnotherUsersFolderReason(temp.File("home/usersdata"));
        const ssize_t written = write(pipeEnds[1], error.data(), error.size());
        _exit(saved || written < 0 ? 1 : 0);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    const std::string folder = "\"" + temp.File("home/usersdata") + "\" belongs to another user (root)";
    EXPECT_EQ(said, "\"" + target + "\" cannot be saved: its folder " + folder + "|" + folder);
    EXPECT_EQ(temp.Read("home/usersdata/profiles.pmf"), "root's run");
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(temp.File("home/usersdata")), fs::directory_iterator()).size(),
              1u);
}
