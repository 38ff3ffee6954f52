// The game run by an ordinary user whose profile, profile list, high-score
// table or registry file is there but may not be read (mode 200, as a run
// with sudo or a mistaken chmod leaves it). Nothing in such a file is known
// to be wrong: the game says once on standard error and once in its log that
// it cannot be read, with the system's reason and the name the file is kept
// under, calls nothing damaged, and keeps every byte of it. So it goes too for
// a folder or a pipe in a user file's place. Run as root, the program runs
// under the unprivileged account "nobody": root may read every file.
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/HighScoresWriter.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// How often the text occurs in the whole.
size_t Count(const std::string& whole, const std::string& text)
{
    size_t count = 0;
    for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + text.size()))
        ++count;
    return count;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What stands in a user file's place: the file itself at mode 200, or
// something that is no file at all.
enum class Stands { Mode200, Folder, Pipe };

// One user file made unreadable: the file and the name the game keeps it
// under, both below the home folder, its bytes, and what the game says of it.
// With a target, the file is a link (relative, or two in a row) to what
// stands there.
struct Row {
    const char* what;
    std::string file;
    std::string bytes;
    std::string kept;
    const char* said;
    Stands stands = Stands::Mode200;
    std::string target = std::string();
    bool twoLinks = false;
};

// Runs the game once with the row's file at mode 200 and checks what it said
// and what it kept.
void RunWithUnreadable(const std::string& program, const Row& row)
{
    namespace fs = std::filesystem;
    TestSupport::TempFolder home;
    const std::string folder = "data/Brindlecraft/Saltmere/";
    const std::string stands = row.target.empty() ? row.file : row.target;
    if (row.stands == Stands::Mode200) {
        home.Write(stands, row.bytes);
    } else if (row.stands == Stands::Folder) {
        home.Write(stands + "/inside", row.bytes);
    } else {
        fs::create_directories(fs::path(home.File(stands)).parent_path());
        ASSERT_EQ(std::system(("mkfifo '" + home.File(stands) + "'").c_str()), 0);
    }
    if (!row.target.empty()) {
        const fs::path link = home.File(row.file);
        fs::create_directories(link.parent_path());
        if (row.twoLinks) {
            fs::create_symlink(home.File(stands), home.File("between"));
            fs::create_symlink(fs::relative(home.File("between"), link.parent_path()), link);
        } else {
            fs::create_symlink(fs::relative(home.File(stands), link.parent_path()), link);
        }
    }
    // The home folder, the program, the file, the launcher and the file's
    // name are $1 to $5. The game has read the file once its log names it.
    home.Write("run.sh", "H=$1\n"
                         "if [ -f \"$3\" ]; then chmod 200 \"$3\" || exit 1; fi\n"
                         "L=\"$H/" +
                             folder +
                             "Saltmere.html\"\n"
                             "\"$4\" \"$H\" \"$2\" 2>\"$H/stderr.txt\" & p=$!\n"
                             "i=0; while ! grep -qF \"$5\" \"$L\" 2>/dev/null && [ $i -lt 600 ]; do sleep 0.05; "
                             "i=$((i+1)); done\n"
                             "kill -TERM $p; wait $p; echo $? > \"$H/rc.txt\"\n");
    const std::string name = row.file.substr(row.file.find_last_of('/') + 1);
    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "' '" + home.Path() + "' '" + program + "' '" +
                           home.File(row.file) + "' '" SALTMERE_TEST_SUPPORT_FOLDER "/run-unprivileged' '" + name + "'")
                              .c_str()),
              0);
    const std::string kept = home.File(row.kept);
    ASSERT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << home.Read("stderr.txt");
    if (row.stands == Stands::Mode200) {
        const auto mode = fs::status(kept).permissions();
        fs::permissions(kept, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(home.Read(row.kept), row.bytes);
        EXPECT_EQ(mode, fs::perms::owner_write);
    } else if (row.stands == Stands::Folder) {
        EXPECT_EQ(home.Read(row.kept + "/inside"), row.bytes);
    } else {
        EXPECT_TRUE(fs::is_fifo(fs::status(kept)));
    }
    // A list kept aside gives way to a fresh one the game can read. A link
    // to a file stays and leads to the fresh list; a link to what is no file
    // is kept aside itself, what it leads to untouched.
    if (row.kept != row.file) {
        const auto fresh = fs::status(home.File(row.file)).permissions();
        EXPECT_NE(fresh & fs::perms::owner_read, fs::perms::none);
        EXPECT_GT(fs::file_size(home.File(row.file)), 0u);
    }
    const bool linkStays = !row.target.empty() && row.stands == Stands::Mode200;
    if (!row.target.empty()) {
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(home.File(row.file))), linkStays);
        EXPECT_EQ(fs::canonical(linkStays ? home.File(row.file) : kept), fs::canonical(home.File(row.target)));
    }

    // The file a link leads to is named with its folder's real name.
    const std::string keptSaid =
        linkStays ? (fs::canonical(fs::path(kept).parent_path()) / fs::path(kept).filename()).string() : kept;
    const std::string said = home.Read("stderr.txt");
    const std::string log = home.Read(folder + "Saltmere.html");
    for (const auto& [where, text] : {std::pair<const char*, const std::string&>{"standard error", said},
                                      std::pair<const char*, const std::string&>{"log", log}}) {
        SCOPED_TRACE(where);
        EXPECT_EQ(Count(text, row.said), 1u) << text;
        EXPECT_NE(text.find("\"" + keptSaid + "\""), std::string::npos) << text;
        EXPECT_EQ(Lower(text).find("damaged"), std::string::npos) << text;
    }
}

} // namespace

TEST(UnreadableUserFiles, AreSaidNotReadableWithTheReasonAndKeptWhole)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;

    ContentKit::ProfileRecord profile;
    profile.name = u"Ann";
    profile.reachedStage = 2;
    ContentKit::ProfileListRecord list;
    list.activeName = u"Ann";
    list.levelTimes.push_back({1, 3, 42.5f, u"Ann"});
    ContentKit::HighScoresRecord table;
    table.nextSerial = 2;
    table.entries.push_back({u"Ann", 5120, 1});

    // A profile stays where it is and is left out; a list is kept aside and
    // written anew; the registry is only ever read, and its values go unused.
    const std::string users = "data/Brindlecraft/Saltmere/usersdata/";
    const char* const notReadable = "is not readable (Permission denied)";
    const std::vector<Row> rows = {
        {"a profile", users + "profiles/ann_12345678.prf", ContentKit::WriteProfile(profile),
         users + "profiles/ann_12345678.prf", notReadable},
        {"the profile list", users + "profiles.pmf", ContentKit::WriteProfileList(list),
         users + "profiles.pmf.unreadable", notReadable},
        {"the high-score table", users + "highscores.hsf", ContentKit::WriteHighScores(table),
         users + "highscores.hsf.unreadable", notReadable},
        {"the user's registry", "config/saltmere/registry.txt",
         "V\tSOFTWARE\\Brindlecraft\\Saltmere\tLanguage\tS\tfr\n", "config/saltmere/registry.txt",
         "cannot be read (Permission denied): its values are not used"},
        // Kept as links (into a synced folder, say): the file the link leads
        // to is kept aside in its own folder, and the link stays.
        {"the profile list as a link", users + "profiles.pmf", ContentKit::WriteProfileList(list),
         "synced/profiles.pmf.unreadable", notReadable, Stands::Mode200, "synced/profiles.pmf"},
        {"the high-score table as two links", users + "highscores.hsf", ContentKit::WriteHighScores(table),
         "synced/scores/table.hsf.unreadable", notReadable, Stands::Mode200, "synced/scores/table.hsf", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RunWithUnreadable(program, row);
    }
}

// A folder or a pipe in the place of a user file: said as what it is, never
// called damaged, never opened (a pipe would stop the game at its start), and
// kept whole under the name said: a profile where it is, left out; a list
// aside, so that a fresh one can be written; a link to such a thing aside,
// leaving what it leads to as it is.
TEST(UnreadableUserFiles, WhatIsNoFileIsSaidAsSuchAndKeptWhole)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::string users = "data/Brindlecraft/Saltmere/usersdata/";
    const char* const folder = "is not readable (a folder stands in its place)";
    const std::vector<Row> rows = {
        {"a folder in a profile's place", users + "profiles/ann_12345678.prf", "kept",
         users + "profiles/ann_12345678.prf",
         "is not readable (a folder stands in its place); it is kept as it is and left out", Stands::Folder},
        {"a pipe in a profile's place", users + "profiles/ann_12345678.prf", "", users + "profiles/ann_12345678.prf",
         "is not readable (it is not a file); it is kept as it is and left out", Stands::Pipe},
        {"a folder in the profile list's place", users + "profiles.pmf", "kept", users + "profiles.pmf.unreadable",
         folder, Stands::Folder},
        {"a pipe in the high-score table's place", users + "highscores.hsf", "", users + "highscores.hsf.unreadable",
         "is not readable (it is not a file)", Stands::Pipe},
        {"a pipe in the profile list's place", users + "profiles.pmf", "", users + "profiles.pmf.unreadable",
         "is not readable (it is not a file)", Stands::Pipe},
        {"a folder in the high-score table's place", users + "highscores.hsf", "kept",
         users + "highscores.hsf.unreadable", folder, Stands::Folder},
        {"a link to a folder in the profile list's place", users + "profiles.pmf", "kept",
         users + "profiles.pmf.unreadable", folder, Stands::Folder, "synced/lists"},
        {"a link to a pipe in the high-score table's place", users + "highscores.hsf", "",
         users + "highscores.hsf.unreadable", "is not readable (it is not a file)", Stands::Pipe, "synced/scores"},
        {"a folder in the user's registry's place", "config/saltmere/registry.txt", "kept",
         "config/saltmere/registry.txt", "cannot be read (a folder stands in its place): its values are not used",
         Stands::Folder},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RunWithUnreadable(program, row);
    }
}
