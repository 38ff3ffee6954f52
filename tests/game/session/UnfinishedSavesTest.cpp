#include "game/session/UnfinishedSaves.h"

#include "game/session/Profile.h"

#include "tests/game/session/AppFixture.h"

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvalid::UnfinishedSaves;
using VantorEngine::LogMessageType;

class UnfinishedSavesTest : public AppTests::AppFixture {};

// Saves cut short leave their file beside every kind of user file: whatever
// stands there (a file, a link, a pipe) is removed at start and said in the
// log, for the settings and registry files as for the lists and profiles,
// also beside the file a profile's link leads to and where a new profile's
// first save never finished. A folder there is left and said; what belongs
// to nobody's save stays.
TEST_F(UnfinishedSavesTest, WhatSavesCutShortLeftBesideEveryUserFileIsRemovedAtStart)
{
    const std::string settings = temp.File("config/Saltmere.ini");
    const std::string registry = temp.File("cfg/saltmere/registry.txt");
    WriteBytes(settings, "v_vsync 0\r\n");
    WriteBytes(temp.File("secret.txt"), "secret");
    WriteBytes(ProfileHost("al.prf"), "profile");
    WriteBytes(temp.File("elsewhere/cy.prf"), "linked profile");
    fs::create_symlink(temp.File("elsewhere/cy.prf"), ProfileHost("cy.prf"));
    WriteBytes(UsersDataHost("highscores.hsf.new/inside"), "kept");

    struct Case {
        const char* what;
        std::string path;
        enum { File, Link, Pipe } kind;
    };
    const std::vector<Case> cases = {
        {"the settings file's", settings + ".new", Case::File},
        {"the registry file's, a link to a private file", registry + ".new", Case::Link},
        {"the profile list's, a pipe", ListHost() + ".new", Case::Pipe},
        {"a profile's", ProfileHost("al.prf.new"), Case::File},
        {"a new profile's first save", ProfileHost("bea.prf.new"), Case::File},
        {"beside the file a profile's link leads to", temp.File("elsewhere/cy.prf.new"), Case::File},
    };
    for (const Case& c : cases) {
        fs::create_directories(fs::path(c.path).parent_path());
        if (c.kind == Case::File)
            WriteBytes(c.path, "half a save");
        else if (c.kind == Case::Link)
            fs::create_symlink(temp.File("secret.txt"), c.path);
        else
            ASSERT_EQ(std::system(("mkfifo '" + c.path + "'").c_str()), 0);
    }
    WriteBytes(ProfileHost("notes.new"), "not a save's");

    UnfinishedSaves::Remove(&log, files, UserData(), {settings, registry});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.path)));
        EXPECT_TRUE(Logged(LogMessageType::Message, "The unfinished save \"" + c.path + "\" is removed"));
    }
    EXPECT_EQ(ReadBytes(temp.File("secret.txt")), "secret");
    EXPECT_EQ(ReadBytes(settings), "v_vsync 0\r\n");
    EXPECT_EQ(ReadBytes(ProfileHost("al.prf")), "profile");
    EXPECT_EQ(ReadBytes(ProfileHost("cy.prf")), "linked profile");
    EXPECT_EQ(ReadBytes(ProfileHost("notes.new")), "not a save's");
    EXPECT_EQ(ReadBytes(UsersDataHost("highscores.hsf.new/inside")), "kept");
    EXPECT_TRUE(Logged(LogMessageType::Warning, "A folder stands at \"" + UsersDataHost("highscores.hsf.new") +
                                                    "\", where \"" + UsersDataHost("highscores.hsf") +
                                                    "\" is saved before it takes its place: it is left as it is"));

    // Nothing left: nothing said.
    log.ClearFrameMessages();
    fs::remove_all(UsersDataHost("highscores.hsf.new"));
    UnfinishedSaves::Remove(&log, files, UserData(), {settings, registry});
    EXPECT_TRUE(log.FrameMessagesCopy().empty());
}

// A profile file whose name is close to the longest the file system takes:
// where its name and ".new" (the file a save writes first) pass that length,
// nothing at the start claims that something there cannot be removed, and
// the save (a rename of the player) says that the name is too long for the
// file beside and leaves the file as it was. A name with room to spare saves.
TEST_F(UnfinishedSavesTest, AProfileNameTooLongForTheFileBesideIsSaidAsSuch)
{
    for (size_t length = 251; length <= 255; ++length) {
        SCOPED_TRACE(length);
        const std::string fileName = std::string(length - 4, 'p') + ".prf";
        const std::string file = ProfileHost(fileName);
        {
            Corvalid::Profile made(&log, &files, u"Ann", UserData());
            fs::rename(ProfileHost(made.fileName), file);
        }
        const std::string bytes = ReadBytes(file);
        log.ClearFrameMessages();
        UnfinishedSaves::Remove(&log, files, UserData(), {});
        EXPECT_TRUE(log.FrameMessagesCopy().empty()) << log.FrameMessagesCopy()[0].text;

        Corvalid::Profile profile(&log, &files, fileName, UserData());
        ::testing::internal::CaptureStderr();
        const bool saved = profile.Rename(u"Renamed");
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (length + 4 <= static_cast<size_t>(NAME_MAX)) {
            EXPECT_TRUE(saved) << profile.saveError;
            EXPECT_EQ(Corvalid::Profile(&log, &files, fileName, UserData()).name, u"Renamed");
        } else {
            EXPECT_FALSE(saved);
            const std::string reason = "the name of \"" + file + "\" is too long for the file beside it, \"" + file +
                                       ".new\", where the new file is made";
            EXPECT_TRUE(Logged(LogMessageType::Error, reason));
            EXPECT_NE(said.find(reason), std::string::npos) << said;
            EXPECT_EQ(said.find("stands where"), std::string::npos) << said;
            EXPECT_EQ(ReadBytes(file), bytes);
        }
        fs::remove(file);
    }
}

} // namespace
