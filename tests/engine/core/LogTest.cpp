/*
 * Exercises Log through what it leaves behind: the HTML page on disk, the messages kept in memory,
 * the open file handle and, when no log can be begun, the text on standard error. The fixture
 * points the program folder at a temporary folder, and most tests build a Log there, write entries
 * and read the page back as one string. Tests that look at the end of a page let the Log go out of
 * scope first, because its destructor writes the closing banner and tags. The recorded messages
 * are compared separately, since they hold plain text with newlines where the page holds escaped
 * text with BR tags.
 */
#include "engine/core/Log.h"

#include "engine/core/FatalError.h"
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using VantorEngine::FatalError;
using VantorEngine::Log;
using VantorEngine::LogMessageType;

// Gives each test its own temporary folder and makes it the program folder, so relative or empty
// log folders resolve inside it. googletest builds a new fixture object for each test, so no page
// carries over from one test to the next.
class LogTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so temp exists here although it is declared
    // further down.
    LogTest() { platform::OverrideProgramFolder(temp.Path()); }
    // The override is changed before temp is destroyed, because a destructor's body runs ahead of
    // its members' destructors.
    ~LogTest() override { platform::OverrideProgramFolder(""); }

    // Reads the file afresh at each call, so a test can compare the page before and after a step.
    // It only sees logs whose base name is "game" in the fixture's own folder.
    std::string Page() const { return temp.Read("game.html"); }

    TestSupport::TempFolder temp;
};

// Compares the same four entries in both forms. The flag blankLines is on at first and puts an
// empty line before and after an error; with it off, the entry is a single line. Warnings and
// errors gain a prefix and a closing "!", plain messages only a line end.
TEST_F(LogTest, EntriesAreWrittenInTheirColoursWithLineBreaksAsBR)
{
    // The arguments are the folder, the base name, the title, whether a file is written, and
    // whether it is closed after each write.
    Log log(temp.Path(), "game", "Saltmere", true, false);
    log.Message("Window creation:");
    log.Error("Failed to create a device");
    // Affects only entries logged from here on: "Failed to create a device" above keeps its blank
    // lines, "Short" below has none.
    log.blankLines = false;
    log.Warning("Low memory");
    log.Error("Short");

    const std::string page = Page();
    // A plain message has no FONT tag of its own, so its text directly follows the tag that closes
    // the start banner.
    EXPECT_NE(page.find("</FONT>Window creation:<BR>"), std::string::npos);
    EXPECT_NE(page.find("<FONT color=\"#FF0000\"><BR>Error: Failed to create a device!<BR><BR></FONT>"),
              std::string::npos);
    EXPECT_NE(page.find("<FONT color=\"#7F7F7F\">Warning: Low memory!<BR></FONT>"), std::string::npos);
    EXPECT_NE(page.find("<FONT color=\"#FF0000\">Error: Short!<BR></FONT>"), std::string::npos);
    // Line ends reach the page only as BR, so not even the banners may leave a raw newline in it.
    EXPECT_EQ(page.find('\n'), std::string::npos);

    const auto messages = log.FrameMessagesCopy();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].type, LogMessageType::Message);
    // In memory the line end stays a newline; the BR form belongs to the page alone.
    EXPECT_EQ(messages[0].text, "Window creation:\n");
    EXPECT_EQ(messages[1].type, LogMessageType::Error);
    EXPECT_EQ(messages[1].text, "\nError: Failed to create a device!\n\n");
    EXPECT_EQ(messages[2].type, LogMessageType::Warning);
    EXPECT_EQ(messages[2].text, "Warning: Low memory!\n");
}

// The start banner is read while the log is alive, the end banner after the inner scope has
// destroyed it. The text after "Saltmere Log: " and "Saltmere Log end: " up to the closing signs
// is not compared.
TEST_F(LogTest, ThePageHasAHeadAStartBannerAndAnEndBanner)
{
    {
        Log log(temp.Path(), "game", "Saltmere", true, false);
        const std::string start = Page();
        // Searching backwards from position 0 can match only at position 0, so a result of 0 means
        // the page begins with this text.
        EXPECT_EQ(start.rfind("<HTML><HEAD><TITLE>Saltmere Log</TITLE></HEAD><BODY bgcolor=\"#000000\">"
                              "<FONT color=\"#FFFFFF\"><FONT color=\"#FFFFFF\">======== </FONT>"
                              "<FONT color=\"#00FF00\">Saltmere Log: ",
                              0),
                  0u);
        EXPECT_NE(start.find("<FONT color=\"#FFFFFF\"> ========<BR><BR></FONT>"), std::string::npos);
    }
    const std::string page = Page();
    EXPECT_NE(page.find("<FONT color=\"#FFFFFF\"><BR>======== </FONT><FONT color=\"#00FF00\">Saltmere Log end: "),
              std::string::npos);
    const std::string tail = "<FONT color=\"#FFFFFF\"> ========<BR></FONT></FONT></BODY></HTML>";
    // Stops the test on a page shorter than the tail; otherwise the unsigned subtraction below
    // would wrap and substr would throw.
    ASSERT_GE(page.size(), tail.size());
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
}

// Covers the title as well as the entries: "&" becomes "&amp;", "<" becomes "&lt;" and ">" becomes
// "&gt;", while the backslash passes through unchanged.
TEST_F(LogTest, MarkupInLoggedTextIsEscaped)
{
    Log log(temp.Path(), "game", "A&B <Games>", true, false);
    log.Message("Loading <data>\\a&b.tga");
    const std::string page = Page();
    EXPECT_NE(page.find("<TITLE>A&amp;B &lt;Games&gt; Log</TITLE>"), std::string::npos);
    EXPECT_NE(page.find("Loading &lt;data&gt;\\a&amp;b.tga<BR>"), std::string::npos);
    // The frame's messages keep the text as it was logged.
    EXPECT_EQ(log.FrameMessagesCopy().back().text, "Loading <data>\\a&b.tga\n");
}

// A value read from a file may hold a NUL byte: the line shows it as \0 and
// goes on to its end.
TEST_F(LogTest, ANulByteInLoggedTextIsShownAsBackslashZeroAndTheLineGoesOn)
{
    Log log(temp.Path(), "game", "Game", true, false);
    // The explicit length of 67 is needed because a string built from the bare literal would stop
    // at the NUL, after "5". Editing the text means counting it again, with the NUL as one byte.
    log.Warning(std::string("Console variable \"r_shadows\" 5\0abc is not a plain number, 1 is used", 67));
    EXPECT_NE(Page().find("Warning: Console variable \"r_shadows\" 5\\0abc is not a plain number, 1 is used!<BR>"),
              std::string::npos)
        << Page();
}

// The entry must already be on the page and in memory when the exception arrives, as the catch
// block reads both.
TEST_F(LogTest, FatalWritesItsEntryThenThrows)
{
    Log log(temp.Path(), "game", "Saltmere", true, false);
    try {
        log.Fatal("Out of memory");
        // Reached only if Fatal returns; FAIL then ends the test at once.
        FAIL() << "Fatal returned";
    } catch (const FatalError& error) {
        // The exception carries the text as passed in, while the logged line adds the "PROGRAM
        // ABORTING: " prefix. Unlike an error it gets no "!" and no blank lines, although
        // blankLines has not been turned off here.
        EXPECT_EQ(error.message, "Out of memory");
        EXPECT_NE(Page().find("<FONT color=\"#FF0000\">PROGRAM ABORTING: Out of memory<BR></FONT>"), std::string::npos);
    }
    EXPECT_EQ(log.FrameMessagesCopy().back().type, LogMessageType::Fatal);
}

// Recording in memory does not depend on the file, and ClearFrameMessages empties that list.
TEST_F(LogTest, ADisabledLogWritesNoFileButRecordsMessages)
{
    Log log(temp.Path(), "game", "Saltmere", false, false);
    log.Message("one");
    log.Warning("two");
    EXPECT_FALSE(std::filesystem::exists(temp.File("game.html")));
    EXPECT_EQ(log.FrameMessagesCopy().size(), 2u);
    log.ClearFrameMessages();
    EXPECT_TRUE(log.FrameMessagesCopy().empty());
}

// Each log lives in its own scope, so the first page is complete and closed before the second log
// of the same name begins.
TEST_F(LogTest, ALaterLogReplacesTheEarlierFile)
{
    {
        Log first(temp.Path(), "game", "Saltmere", true, false);
        first.Message("from the first run");
    }
    {
        Log second(temp.Path(), "game", "Saltmere", true, false);
        second.Message("from the second run");
    }
    EXPECT_EQ(Page().find("first run"), std::string::npos);
    EXPECT_NE(Page().find("second run"), std::string::npos);
}

// The new log is made afresh beside the old one: a link standing at that name
// (left there, or planted in a shared folder) is removed, never written
// through, and what it leads to keeps its bytes; the log itself is a file.
TEST_F(LogTest, ALinkWhereTheNewLogIsMadeIsNeverWrittenThrough)
{
    temp.Write("notes.txt", "notes");
    // A relative link target is resolved from the link's own folder, so this leads to the
    // notes.txt written above.
    std::filesystem::create_symlink("notes.txt", temp.File("game.html.new"));
    {
        Log log(temp.Path(), "game", "Saltmere", true, false);
        log.Message("this run");
    }
    EXPECT_EQ(temp.Read("notes.txt"), "notes");
    // symlink_status looks at the name itself; status would follow a link and report on its
    // target, hiding the very thing tested here.
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(temp.File("game.html"))));
    EXPECT_NE(Page().find("this run"), std::string::npos);
    // Nothing may remain at the temporary name once the log is closed, not even a link whose
    // target is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp.File("game.html.new"))));
}

// A folder where the new log is begun leaves this run without a log: that is
// said once on standard error, naming what stands there and why, and that
// the file at the log's name is an older run's. Both are left as they are.
TEST_F(LogTest, AFolderWhereTheNewLogIsBegunIsSaidOnStandardError)
{
    // Both passes must refuse the log in the same way; only the second half of the message, about
    // the older run's page, depends on whether game.html exists.
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "with an older log" : "without one");
        TestSupport::TempFolder folder;
        if (older)
            folder.Write("game.html", "the last run's log");
        // Writing a file below this name makes game.html.new a folder, and one that is not empty.
        folder.Write("game.html.new/inside", "kept");
        ::testing::internal::CaptureStderr();
        {
            Log log(folder.Path(), "game", "Saltmere", true, false);
            log.Message("this run");
            EXPECT_EQ(log.file, nullptr);
            EXPECT_EQ(log.FrameMessagesCopy().size(), 1u);
        }
        // Taken after the log is destroyed, so a second complaint from Message or from the
        // destructor would show up in the comparison.
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string why = "Saltmere: No log is kept in this run: \"" + folder.File("game.html.new") +
                                "\", where the new log is begun, cannot be made (a folder stands in its place)";
        EXPECT_EQ(said, why + (older ? "; \"" + folder.File("game.html") + "\" is an older run's log" : "") + "\n");
        EXPECT_EQ(folder.Read("game.html"), older ? "the last run's log" : "");
        EXPECT_EQ(folder.Read("game.html.new/inside"), "kept");
    }
}

// Run as root over another user's folder: the log begun there is that
// user's, mode 600, so that the user's own next run replaces it. Where that
// user's link stands for the log's folder (into a folder only root may
// write), nothing is removed, made or written there: the run keeps no log,
// and standard error says why.
TEST_F(LogTest, RootsLogInAnotherUsersFolderIsThatUsersAndNoLinkOfTheirsIsFollowed)
{
    // The shell's exit status tells whether the user id is 0; for other users the chown calls
    // below would fail, so the test is skipped.
    if (std::system("test \"$(id -u)\" = 0") != 0)
        GTEST_SKIP() << "only root works in another user's folder";
    TestSupport::TempFolder folder;
    // Mode 755: other users may enter and list the folder, but only its owner may change what it
    // holds.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    folder.Write("home/game.html", "the user's last log");
    // Hands the home folder and the page in it to user 65534, which the expected message below
    // names as nobody.
    ASSERT_EQ(std::system(("chown -R 65534:65534 '" + folder.File("home") + "'").c_str()), 0);
    {
        Log log(folder.File("home"), "game", "Saltmere", true, true);
        log.Message("root's run");
    }
    // Compares owner and mode in one string, such as "65534:600". The log was closed after each
    // write, so this holds after the file has been reopened as well.
    EXPECT_EQ(std::system(("test \"$(stat -c %u:%a '" + folder.File("home/game.html") + "')\" = 65534:600").c_str()),
              0);
    EXPECT_NE(folder.Read("home/game.html").find("root's run"), std::string::npos);

    folder.Write("roots/game.html", "root's own");
    folder.Write("roots/game.html.new", "root's leftover");
    std::filesystem::create_symlink(folder.File("roots"), folder.File("home/linked"));
    // With -h the link itself changes owner; without it chown would follow the link and give away
    // the roots folder.
    ASSERT_EQ(std::system(("chown -h 65534:65534 '" + folder.File("home/linked") + "'").c_str()), 0);
    ::testing::internal::CaptureStderr();
    {
        Log log(folder.File("home/linked"), "game", "Saltmere", true, true);
        log.Message("root's run");
        EXPECT_EQ(log.FrameMessagesCopy().size(), 1u);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Saltmere: No log is kept in this run: \"" + folder.File("home/linked/game.html.new") +
                        "\", where the new log is begun, is not made (it leads through \"" +
                        folder.File("home/linked") +
                        "\", a link owned by another user (nobody), which is not followed)\n");
    // Both files planted in the link's target keep their bytes, and the count of 2 below shows
    // that nothing was added beside them.
    EXPECT_EQ(folder.Read("roots/game.html"), "root's own");
    EXPECT_EQ(folder.Read("roots/game.html.new"), "root's leftover");
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder.File("roots")),
                                                 std::filesystem::directory_iterator())
                  .size(),
              2u);
}

// An empty base name falls back to the title, giving Saltmere.html, and the stored path joins its
// parts with backslashes.
TEST_F(LogTest, TheFileLiesInTheProgramFolderOrBelowIt)
{
    temp.Write("Logs/keep", "");
    {
        Log log("", "", "Saltmere", true, false); // empty folder and base name
        EXPECT_EQ(log.path, temp.Path() + "\\Saltmere.html");
    }
    EXPECT_TRUE(std::filesystem::exists(temp.File("Saltmere.html")));
    {
        Log log("logs", "game", "Saltmere", true, false); // relative, found whatever its case
        // The path keeps the spelling "logs" that was passed in, while the file lands in the
        // existing folder "Logs".
        EXPECT_EQ(log.path, temp.Path() + "\\logs\\game.html");
    }
    EXPECT_TRUE(std::filesystem::exists(temp.File("Logs/game.html")));
}

// In contrast to a blocked log file, a missing folder leaves standard error empty. The file handle
// stays null and logging goes on in memory.
TEST_F(LogTest, AMissingFolderIsNoErrorAndMessagesAreStillRecorded)
{
    ::testing::internal::CaptureStderr();
    Log log(temp.File("missing"), "game", "Saltmere", true, false);
    log.Message("kept in memory");
    EXPECT_EQ(log.file, nullptr);
    EXPECT_EQ(log.FrameMessagesCopy().size(), 1u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The handle is null between writes, so the page can be read complete after each message, and the
// second entry must be appended to the first.
TEST_F(LogTest, ClosingAfterEachWriteKeepsTheFileCompleteOnDisk)
{
    Log log(temp.Path(), "game", "Saltmere", true, true);
    EXPECT_EQ(log.file, nullptr);
    log.Message("first");
    EXPECT_NE(Page().find("first<BR>"), std::string::npos);
    log.Message("second");
    EXPECT_NE(Page().find("first<BR>second<BR>"), std::string::npos);
    EXPECT_EQ(log.file, nullptr);
}

// Two threads log 2000 lines each through one Log. The list must then hold 4000 messages and the
// page 2000 whole lines of each kind; a lost or torn entry lowers one of the counts.
TEST_F(LogTest, TwoThreadsWritingLoseNoEntry)
{
    Log log(temp.Path(), "game", "Saltmere", true, false);
    const int perThread = 2000;
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < perThread; ++i)
            log.Message(text);
    };
    // The lambda refers to log and perThread by reference, so the thread has to be joined before
    // either goes out of scope.
    std::thread loader(writer, "loader-line");
    writer("main-line");
    loader.join();

    EXPECT_EQ(log.FrameMessagesCopy().size(), static_cast<size_t>(2 * perThread));
    const std::string page = Page();
    size_t loaderLines = 0, mainLines = 0;
    // Each search starts one past the last hit, so every occurrence is counted once.
    for (size_t at = page.find("loader-line<BR>"); at != std::string::npos; at = page.find("loader-line<BR>", at + 1))
        ++loaderLines;
    for (size_t at = page.find("main-line<BR>"); at != std::string::npos; at = page.find("main-line<BR>", at + 1))
        ++mainLines;
    EXPECT_EQ(loaderLines, static_cast<size_t>(perThread));
    EXPECT_EQ(mainLines, static_cast<size_t>(perThread));
}

} // namespace

// A program that ends without taking itself apart closes its logs from
// another thread: each, in either writing mode, gets one closing line, after
// which messages are only recorded, and its destructor adds no second one.
TEST_F(LogTest, CloseEveryLogEndsEachPageOnceFromAnyThread)
{
    for (const bool closeAfterEachWrite : {false, true}) {
        SCOPED_TRACE(closeAfterEachWrite ? "closed after each write" : "kept open");
        {
            Log log(temp.Path(), "game", "Saltmere", true, closeAfterEachWrite);
            log.Message("Before the end");
            // Joined at once, so the closing is finished before the next message is logged.
            std::thread([] { Log::CloseEveryLog(); }).join();
            log.Message("After the end");
            const std::string page = Page();
            EXPECT_NE(page.find("Before the end"), std::string::npos);
            EXPECT_EQ(page.find("After the end"), std::string::npos);
            // The distance from the last closing tags to the end of the page equals their own
            // length, so nothing follows them.
            EXPECT_EQ(page.size() - page.rfind("</FONT></BODY></HTML>"), std::string("</FONT></BODY></HTML>").size());
            EXPECT_EQ(log.FrameMessagesCopy().size(), 2u);
        }
        const std::string page = Page();
        // The first and the last match fall on the same place when the end banner stands there
        // once. The log has been destroyed by now, so a second banner from its destructor would be
        // found.
        EXPECT_EQ(page.find("Saltmere Log end: "), page.rfind("Saltmere Log end: ")) << page;
    }
}
