// A symbolic link is followed only when the running user or root owns it. A
// run as root over a user's folder meets the user's links there: one the user
// made into a folder only root may write must neither be read nor written
// through, and both the link and what it leads to stay as they are.
#include "platform/folders/ForeignLink.h"
#include "platform/folders/Folders.h"
#include "platform/folders/SafeFileWriter.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SafeFileWriter;

namespace {

namespace fs = std::filesystem;

// The unprivileged account, and one more user who is neither it nor root.
constexpr uid_t Nobody = 65534;
constexpr uid_t Bin = 2;

// Makes a link owned by the given user.
void PlantLink(const std::string& text, const std::string& link, uid_t owner)
{
    fs::create_symlink(text, link);
    ASSERT_EQ(lchown(link.c_str(), owner, owner), 0) << link;
}

uid_t OwnerOf(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_uid : static_cast<uid_t>(-1);
}

// The names in a folder, links and leftovers included.
std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string ReadThrough(const std::string& path, std::string& reason)
{
    std::FILE* file = platform::OpenFileToRead(path, reason);
    if (!file)
        return "(not opened)";
    std::string text;
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

// One way of planting a link another user owns in the user's folder "home",
// leading into "secret", which only root may write and which holds root's
// file "file".
struct Planted {
    const char* what;
    // Makes the links below the test's folder.
    std::function<void(const TestSupport::TempFolder&)> plant;
    // The name the program is given, and the link that is not followed.
    std::string path;
    std::string foreign;
    // The links made, each with its text and owner, checked as left.
    std::vector<std::string> links;
};

} // namespace

TEST(ForeignLink, ALinkAnotherUserOwnsIsNeitherReadNorWrittenThroughAndStaysWithWhatItLeadsTo)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user (lchown) needs root";
    const std::vector<Planted> rows = {
        {"another user's link to root's file",
         [](const TestSupport::TempFolder& t) { PlantLink("../secret/file", t.File("home/Saltmere.ini"), Nobody); },
         "home/Saltmere.ini",
         "home/Saltmere.ini",
         {"home/Saltmere.ini"}},
        {"another user's link to a file not there yet",
         [](const TestSupport::TempFolder& t) {
             PlantLink(t.File("secret/new.hsf"), t.File("home/highscores.hsf"), Nobody);
         },
         "home/highscores.hsf",
         "home/highscores.hsf",
         {"home/highscores.hsf"}},
        {"the user's own link to another user's link",
         [](const TestSupport::TempFolder& t) {
             PlantLink("between", t.File("home/profiles.pmf"), 0);
             PlantLink("../secret/file", t.File("home/between"), Nobody);
         },
         "home/profiles.pmf",
         "home/between",
         {"home/profiles.pmf", "home/between"}},
        {"another user's link to a link root owns",
         [](const TestSupport::TempFolder& t) {
             PlantLink("rooted", t.File("home/profiles.pmf"), Bin);
             PlantLink("../secret/file", t.File("home/rooted"), 0);
         },
         "home/profiles.pmf",
         "home/profiles.pmf",
         {"home/profiles.pmf", "home/rooted"}},
        {"the user's own link with an absolute text, on to another user's link",
         [](const TestSupport::TempFolder& t) {
             PlantLink(t.File("other/list.pmf"), t.File("home/profiles.pmf"), 0);
             PlantLink("secret", t.File("other"), Nobody);
         },
         "home/profiles.pmf",
         "other",
         {"home/profiles.pmf", "other"}},
        {"the user's own link whose text climbs with '..', on to another user's link",
         [](const TestSupport::TempFolder& t) {
             PlantLink("../home/../other/table.hsf", t.File("home/highscores.hsf"), 0);
             PlantLink("secret", t.File("other"), Nobody);
         },
         "home/highscores.hsf",
         "other",
         {"home/highscores.hsf", "other"}},
        {"another user's link in a folder's place",
         [](const TestSupport::TempFolder& t) { PlantLink("../secret", t.File("home/usersdata"), Nobody); },
         "home/usersdata/file",
         "home/usersdata",
         {"home/usersdata"}},
    };
    for (const Planted& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempFolder temp;
        fs::create_directories(temp.File("home"));
        ASSERT_EQ(chown(temp.File("home").c_str(), Nobody, Nobody), 0);
        temp.Write("secret/file", "root's");
        // What an earlier save of root's own left beside its file.
        temp.Write("secret/file.new", "root's leftover");
        fs::permissions(temp.File("secret"), fs::perms::owner_all);
        row.plant(temp);
        std::vector<std::string> texts;
        for (const std::string& link : row.links)
            texts.push_back(fs::read_symlink(temp.File(link)).string());
        const std::set<std::string> home = Listing(temp.File("home"));
        const std::string path = temp.File(row.path);

        EXPECT_EQ(platform::ForeignLink(path), temp.File(row.foreign));
        std::string reason;
        EXPECT_EQ(ReadThrough(path, reason), "(not opened)");
        EXPECT_NE(reason.find("a link owned by another user ("), std::string::npos) << reason;
        EXPECT_NE(reason.find("which is not followed"), std::string::npos) << reason;
        EXPECT_EQ(platform::UnreadableReason(path), reason);
        std::string error;
        EXPECT_FALSE(SafeFileWriter::Save(path, "written", &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        std::string leftover;
        EXPECT_EQ(SafeFileWriter::RemoveLeftover(path, leftover, error), platform::Removal::Nothing) << leftover;

        // Root's folder holds what it held, and the user's what it held.
        EXPECT_EQ(Listing(temp.File("secret")), (std::set<std::string>{"file", "file.new"}));
        EXPECT_EQ(temp.Read("secret/file"), "root's");
        EXPECT_EQ(temp.Read("secret/file.new"), "root's leftover");
        EXPECT_EQ(Listing(temp.File("home")), home);
        for (size_t i = 0; i < row.links.size(); ++i) {
            const std::string link = temp.File(row.links[i]);
            ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link))) << link;
            EXPECT_EQ(fs::read_symlink(link).string(), texts[i]) << link;
        }
    }
}

// The user's own links (into a synced folder, say) and the system's keep
// working: read through, and written where they lead, the link staying.
// Run as root, the user is "nobody" in a child of the test, and a link of
// a third user is refused to it as well.
TEST(ForeignLink, LinksOfTheRunningUserAndOfRootAreFollowed)
{
    TestSupport::TempFolder temp;
    temp.Write("home/synced/settings.ini", "before");
    fs::create_symlink("synced/settings.ini", temp.File("home/own.ini"));
    const bool root = geteuid() == 0;
    if (root) {
        fs::create_symlink("synced/settings.ini", temp.File("home/rooted.ini"));
        fs::create_symlink("synced/settings.ini", temp.File("home/third.ini"));
        for (const auto& entry : fs::recursive_directory_iterator(temp.File("home")))
            ASSERT_EQ(lchown(entry.path().c_str(), Nobody, Nobody), 0) << entry.path();
        ASSERT_EQ(chown(temp.File("home").c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
        ASSERT_EQ(lchown(temp.File("home/rooted.ini").c_str(), 0, 0), 0);
        ASSERT_EQ(lchown(temp.File("home/third.ini").c_str(), Bin, Bin), 0);
    }

    // What the user's program finds through each link: the step that went
    // wrong, or 0. Run by the user, in a child when the test is root.
    const auto check = [&]() -> int {
        std::string reason;
        if (!platform::ForeignLink(temp.File("home/own.ini")).empty())
            return 1;
        if (ReadThrough(temp.File("home/own.ini"), reason) != "before" || !reason.empty())
            return 2;
        if (!SafeFileWriter::Save(temp.File("home/own.ini"), "by the user") ||
            temp.Read("home/synced/settings.ini") != "by the user")
            return 3;
        if (root) {
            if (!SafeFileWriter::Save(temp.File("home/rooted.ini"), "through root's link") ||
                ReadThrough(temp.File("home/rooted.ini"), reason) != "through root's link")
                return 4;
            if (SafeFileWriter::Save(temp.File("home/third.ini"), "through a third's link") ||
                ReadThrough(temp.File("home/third.ini"), reason) != "(not opened)" ||
                temp.Read("home/synced/settings.ini") != "through root's link")
                return 5;
        }
        return 0;
    };
    const char* const steps[] = {"",
                                 "the own link is taken for another's",
                                 "the own link is not read through",
                                 "the own link is not written through",
                                 "root's link is not followed",
                                 "a third user's link is followed"};
    int step = 0;
    if (root) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
                _exit(100);
            _exit(check());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        step = WEXITSTATUS(status);
        ASSERT_NE(step, 100) << "the child cannot become nobody";
    } else {
        step = check();
    }
    EXPECT_EQ(step, 0) << steps[step < 6 ? step : 0];
    for (const char* link : {"home/own.ini", "home/rooted.ini", "home/third.ini"}) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temp.File(link))) || !root) << link;
    }
    EXPECT_EQ(Listing(temp.File("home/synced")), std::set<std::string>{"settings.ini"});
    if (root) {
        // The user's file written through the user's link stays the user's.
        EXPECT_EQ(OwnerOf(temp.File("home/synced/settings.ini")), Nobody);
    }

    // Root's own run follows a link root owns.
    if (root) {
        EXPECT_TRUE(platform::ForeignLink(temp.File("home/rooted.ini")).empty());
        ASSERT_TRUE(SafeFileWriter::Save(temp.File("home/rooted.ini"), "by root"));
        EXPECT_EQ(temp.Read("home/synced/settings.ini"), "by root");
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temp.File("home/rooted.ini"))));
    }
}

// The installation's data may be linked in by whoever installed it (a user
// other than the one who runs it): below a folder named as the
// installation's, every link is followed; the user's own files are not,
// even where the installation's folder holds the user's data folder.
TEST(ForeignLink, TheInstallationsLinksAreFollowedWhoeverOwnsThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user (lchown) needs root";
    TestSupport::TempFolder temp;
    temp.Write("installer/data/fonts.ini", "fonts");
    temp.Write("installer/user/Saltmere.ini", "settings");
    fs::create_directories(temp.File("install"));
    PlantLink(temp.File("installer/data"), temp.File("install/data"), Nobody);
    PlantLink(temp.File("installer/user"), temp.File("install/user"), Nobody);
    const std::string installed = temp.File("install/data/fonts.ini");
    const std::string settings = temp.File("install/user/Saltmere.ini");
    std::string reason;
    EXPECT_EQ(ReadThrough(installed, reason), "(not opened)");

    platform::FollowLinksBelow(temp.File("install"));
    platform::OverrideCommonAppDataFolder(temp.File("install/user"));
    EXPECT_EQ(ReadThrough(installed, reason), "fonts") << reason;
    EXPECT_EQ(platform::UnreadableReason(installed), "");
    EXPECT_EQ(ReadThrough(settings, reason), "(not opened)");
    EXPECT_NE(reason.find("which is not followed"), std::string::npos) << reason;
    platform::OverrideCommonAppDataFolder("");
    // Saving never goes through another user's link, the installation's neither.
    EXPECT_FALSE(SafeFileWriter::Save(installed, "written"));
    EXPECT_EQ(temp.Read("installer/data/fonts.ini"), "fonts");
}
