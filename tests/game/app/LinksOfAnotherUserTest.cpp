// The game run by root with HOME set to an ordinary user's folder (a root
// shell that kept the user's HOME, say). Links in that folder belong to the
// user: made into a folder only root may write, they would have root read
// root's files as the user's, write the settings over them, move them aside
// as damaged and make new files where the links name. None of those links is
// followed: each is said in the log, its file is left out and its save
// refused; root's files, and the links, stay as they were.
#include "platform/folders/Folders.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How often the text occurs in the whole.
size_t Count(const std::string& whole, const std::string& text)
{
    size_t count = 0;
    for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + text.size()))
        ++count;
    return count;
}

std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A user file made a link, by the user, to a file of root's (there or not).
struct Planted {
    std::string file;
    std::string rootsFile;
    std::string rootsBytes;
};

} // namespace

TEST(LinksOfAnotherUser, ARunAsRootOverAUsersFolderLeavesRootsFilesAndTheLinksAlone)
{
    if (std::system("test \"$(id -u)\" = 0") != 0)
        GTEST_SKIP() << "only a run as root meets another user's links; the tests run as root here and in CI";
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;

    TestSupport::TempFolder temp;
    const std::string home = temp.File("home");
    const std::string folder = "home/data/Brindlecraft/Saltmere/";
    const std::string users = folder + "usersdata/";
    const std::vector<Planted> planted = {
        {folder + "Saltmere.ini", "secret/Saltmere.ini", "root_setting 1\r\n"},
        // Not a list the game can read: it would be kept aside as damaged.
        {users + "profiles.pmf", "secret/profiles.pmf", "root's own list"},
        // Nothing there yet: a fresh table would be made where it leads.
        {users + "highscores.hsf", "secret/highscores.hsf", ""},
        {"home/config/saltmere/registry.txt", "secret/registry.txt",
         "V\tSOFTWARE\\Brindlecraft\\Saltmere\tLanguage\tS\tfr\n"},
    };
    std::set<std::string> rootsFiles;
    for (const Planted& p : planted) {
        if (!p.rootsBytes.empty()) {
            temp.Write(p.rootsFile, p.rootsBytes);
            rootsFiles.insert(fs::path(p.rootsFile).filename().string());
        }
        fs::create_directories(fs::path(temp.File(p.file)).parent_path());
        fs::create_symlink(temp.File(p.rootsFile), temp.File(p.file));
    }
    fs::permissions(temp.File("secret"), fs::perms::owner_all);
    // The user's folder, the links included, is the user's ("nobody").
    ASSERT_EQ(std::system(("chown -R -h 65534:65534 '" + home + "'").c_str()), 0);

    // Root starts the game in the user's folder, and ends it once the log
    // has said every link it did not follow.
    const TestSupport::ProgramHome programHome(home, home + "/data", home + "/config");
    const std::string log = folder + "Saltmere.html";
    temp.Write("run.sh", "cd \"$1\" || exit 1\n"
                         "env " +
                             programHome.Assignments() +
                             " SDL_AUDIODRIVER=dummy \"$2\" 2>\"$3/stderr.txt\" & p=$!\n"
                             "i=0; while [ \"$(grep -o 'which is not followed' \"$3/" +
                             log +
                             "\" 2>/dev/null | wc -l)\" -lt 4 ] && [ $i -lt 2400 ]; do sleep 0.05; "
                             "i=$((i+1)); done\n"
                             "kill -TERM $p; wait $p; echo $? > \"$3/rc.txt\"\n");
    ASSERT_EQ(std::system(
                  ("sh '" + temp.File("run.sh") + "' '" + home + "' '" + program + "' '" + temp.Path() + "'").c_str()),
              0);
    EXPECT_EQ(temp.Read("rc.txt"), "0\n") << temp.Read("stderr.txt");

    // Root's folder holds its files as they were, and nothing more.
    EXPECT_EQ(Listing(temp.File("secret")), rootsFiles);
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.file);
        if (!p.rootsBytes.empty()) {
            EXPECT_EQ(temp.Read(p.rootsFile), p.rootsBytes);
        }
        const std::string link = temp.File(p.file);
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(fs::read_symlink(link).string(), temp.File(p.rootsFile));
        EXPECT_EQ(std::system(("test \"$(stat -c %u '" + link + "')\" = 65534").c_str()), 0);
        EXPECT_FALSE(fs::exists(fs::symlink_status(link + ".new")));
    }

    // Each link is named in the log with the reason it was not followed.
    const std::string said = temp.Read(log);
    const std::string reason = "a link owned by another user (nobody), which is not followed";
    EXPECT_GE(Count(said, reason), planted.size()) << said;
    for (const Planted& p : planted)
        EXPECT_NE(said.find("\"" + temp.File(p.file) + "\" "), std::string::npos) << p.file << "\n" << said;
}

namespace {

// Starts the game as root in the home, HOME and the XDG folders below it,
// and ends it once its loader has been seen at work and has ended, or once
// it has ended by itself: rc.txt gets the exit status, stderr.txt what it
// said there, and up.txt "up" when the loader ran to its end.
void RunAsRoot(const TestSupport::TempFolder& temp, const std::string& home, const std::string& program)
{
    const TestSupport::ProgramHome programHome(home, home + "/data", home + "/config");
    temp.Write("run.sh", "cd \"$1\" || exit 1\n"
                         "env " +
                             programHome.Assignments() +
                             " SDL_AUDIODRIVER=dummy \"$2\" 2>\"$3/stderr.txt\" & p=$!\n"
                             "i=0; seen=''\n"
                             "while [ $i -lt 4800 ] && kill -0 $p 2>/dev/null; do\n"
                             "  if grep -qs LoadGameObjects /proc/$p/task/*/comm; then seen=1\n"
                             "  elif [ -n \"$seen\" ]; then echo up > \"$3/up.txt\"; break; fi\n"
                             "  sleep 0.05; i=$((i+1))\n"
                             "done\n"
                             "kill -TERM $p 2>/dev/null; wait $p; echo $? > \"$3/rc.txt\"\n");
    ASSERT_EQ(std::system(
                  ("sh '" + temp.File("run.sh") + "' '" + home + "' '" + program + "' '" + temp.Path() + "'").c_str()),
              0);
}

} // namespace

// The user's link in place of the user-data folder itself, into a folder
// only root may write, holding root's log and what a save of root's left:
// root's run follows it for nothing. It keeps no log (standard error says
// why), takes no lock there and makes, removes or replaces nothing there.
TEST(LinksOfAnotherUser, ALinkOfTheUsersInPlaceOfTheUserDataFolderLeadsRootsRunNowhere)
{
    if (std::system("test \"$(id -u)\" = 0") != 0)
        GTEST_SKIP() << "only a run as root meets another user's links";
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    TestSupport::TempFolder temp;
    const std::string home = temp.File("home");
    temp.Write("secret/Saltmere.html", "root's log");
    temp.Write("secret/Saltmere.html.new", "root's leftover");
    fs::permissions(temp.File("secret"), fs::perms::owner_all);
    fs::create_directories(temp.File("home/data/Brindlecraft"));
    fs::create_symlink(temp.File("secret"), temp.File("home/data/Brindlecraft/Saltmere"));
    ASSERT_EQ(std::system(("chown -R -h 65534:65534 '" + home + "'").c_str()), 0);

    ASSERT_NO_FATAL_FAILURE(RunAsRoot(temp, home, program));
    EXPECT_EQ(temp.Read("up.txt"), "up\n") << temp.Read("stderr.txt");
    EXPECT_EQ(temp.Read("rc.txt"), "0\n") << temp.Read("stderr.txt");
    EXPECT_EQ(Listing(temp.File("secret")), (std::set<std::string>{"Saltmere.html", "Saltmere.html.new"}));
    EXPECT_EQ(temp.Read("secret/Saltmere.html"), "root's log");
    EXPECT_EQ(temp.Read("secret/Saltmere.html.new"), "root's leftover");
    const std::string said = temp.Read("stderr.txt");
    EXPECT_NE(said.find("Saltmere: No log is kept in this run: \"" + home +
                        "/data/Brindlecraft/Saltmere/Saltmere.html.new\", where the new log is begun, is not made (it "
                        "leads through \"" +
                        home + "/data/Brindlecraft/Saltmere\", a link owned by another user (nobody)"),
              std::string::npos)
        << said;
}

// An installation whose data folders ("data", the loose files, and "Data",
// the packs) are links of the user who installed it, not root: root's run
// follows them as the installation's and reaches the menus.
TEST(LinksOfAnotherUser, AnInstallationReachedThroughItsInstallersLinksStartsForRoot)
{
    if (std::system("test \"$(id -u)\" = 0") != 0)
        GTEST_SKIP() << "only a run as root meets another user's links";
    const std::string dist = platform::ProgramFolder() + "/../dist";
    const std::string program = dist + "/saltmere";
    ASSERT_TRUE(fs::exists(program)) << program;
    TestSupport::TempFolder temp;
    const std::string home = temp.File("home");
    const std::string install = temp.File("install");
    fs::create_directories(install);
    int linked = 0;
    for (const char* data : {"data", "Data"}) {
        if (!fs::exists(dist + "/" + data))
            continue;
        fs::create_symlink(fs::canonical(dist + "/" + data), install + "/" + data);
        ASSERT_EQ(std::system(("chown -h 65534:65534 '" + install + "/" + data + "'").c_str()), 0);
        ++linked;
    }
    ASSERT_GT(linked, 0);
    temp.Write("home/config/saltmere/registry.txt",
               "V\tSOFTWARE\\Brindlecraft\\Saltmere\tInstallPath\tS\t" + install + "\n");
    temp.Write("home/data/Brindlecraft/Saltmere/Saltmere.ini", "v_fullscreen 0\r\n");

    ASSERT_NO_FATAL_FAILURE(RunAsRoot(temp, home, program));
    EXPECT_EQ(temp.Read("up.txt"), "up\n") << temp.Read("stderr.txt");
    EXPECT_EQ(temp.Read("rc.txt"), "0\n") << temp.Read("stderr.txt");
    EXPECT_EQ(temp.Read("stderr.txt").find("not followed"), std::string::npos) << temp.Read("stderr.txt");
    EXPECT_TRUE(fs::exists(home + "/data/Brindlecraft/Saltmere/usersdata/highscores.hsf"))
        << temp.Read("home/data/Brindlecraft/Saltmere/Saltmere.html");
}
