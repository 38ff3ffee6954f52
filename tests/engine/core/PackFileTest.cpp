/*
 * Writes pack files with the content kit's PackWriter, mounts them with PackFile and checks
 * lookup, listing, reading and the refusal of damaged files. Damaged packs are made by changing
 * single fields of a well formed one, so each case trips one check. The reason for a refusal is
 * found in the log and not in the exception, so the tests read the messages recorded by a Log that
 * writes no file.
 */
#include "engine/core/PackFile.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/PackWriter.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using VantorEngine::Error;
using VantorEngine::Log;
using VantorEngine::MemoryManager;
using VantorEngine::PackFile;

// Overwrites four bytes in place, lowest byte first: 101 becomes 65 00 00 00 in hexadecimal. The
// length stays the same, so the positions of later fields stay valid; the caller must leave four
// bytes from at.
void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

class PackFileTest : public ::testing::Test {
protected:
    PackFileTest() { platform::OverrideProgramFolder(temp.Path()); }
    ~PackFileTest() override { platform::OverrideProgramFolder(""); }

    // Every call replaces the same test.pak and returns its path.
    std::string Write(const std::string& bytes) { return temp.Write("test.pak", bytes); }

    // Joins the recorded messages in order, so text logged in several pieces compares as whole
    // lines.
    std::string LogText() const
    {
        std::string text;
        for (const auto& message : log.FrameMessagesCopy())
            text += message.text;
        return text;
    }

    // The error a refused pack logs, or a failure when it mounts.
    std::string Refusal(const std::string& bytes)
    {
        const std::string path = Write(bytes);
        // Drops messages of earlier cases, so the last two are known to come from this mount.
        log.ClearFrameMessages();
        try {
            PackFile pack(path, &log, &memory);
        } catch (const Error& error) {
            // The exception is empty because the reason has already been logged. That entry comes
            // without the blank lines an error otherwise gets, and the flag for them must be on
            // again afterwards.
            EXPECT_EQ(error.message, "");
            EXPECT_TRUE(log.blankLines);
            const auto messages = log.FrameMessagesCopy();
            EXPECT_GE(messages.size(), 2u);
            // EXPECT_GE does not stop the test, so this return keeps the indexing below within the
            // list.
            if (messages.size() < 2)
                return "";
            EXPECT_EQ(messages[messages.size() - 2].text, "......");
            return messages.back().text;
        }
        // Reached only when the constructor did not throw.
        ADD_FAILURE() << "the pack was mounted";
        return "";
    }

    TestSupport::TempFolder temp;
    Log log{"", "pack", "Test", false, false};
    MemoryManager memory{&log};
};

// Six entries with mixed case names, a subfolder, an empty entry and a name that merely contains
// ".ini", chosen to suit both the lookup and the listing tests.
ContentKit::PackWriter SamplePack()
{
    ContentKit::PackWriter writer;
    writer.Add("DATA\\Models\\Ship.MLF", "ship bytes");
    writer.Add("data\\a.ini", "a");
    writer.Add("data\\fish\\b.ini", "bee");
    writer.Add("data\\fish\\b.ini.bak", "old");
    writer.Add("data\\empty.bin", "");
    writer.Add("other\\c.ini", "c");
    return writer;
}

TEST_F(PackFileTest, EntriesAreFoundByAnyCaseAndCopied)
{
    const std::string path = Write(SamplePack().Build());
    PackFile pack(path, &log, &memory);
    EXPECT_EQ(LogText(), "...Pack file " + path + " found...\n......It contains 6 files...\n");

    EXPECT_TRUE(pack.Contains("data\\models\\ship.mlf"));
    EXPECT_TRUE(pack.Contains("Data\\MODELS\\ship.mlf"));
    // Case is ignored, but a forward slash does not stand for a backslash.
    EXPECT_FALSE(pack.Contains("data/models/ship.mlf"));
    uint32_t size = 0;
    ASSERT_TRUE(pack.GetSize("DATA\\MODELS\\SHIP.MLF", size));
    EXPECT_EQ(size, 10u);
    std::string bytes(size, '\0');
    ASSERT_TRUE(pack.Read(bytes.data(), "data\\models\\ship.mlf"));
    EXPECT_EQ(bytes, "ship bytes");

    ASSERT_TRUE(pack.GetSize("data\\empty.bin", size));
    EXPECT_EQ(size, 0u);
    // Reading an empty entry succeeds and leaves the buffer alone, which the marker byte shows.
    char untouched = 'u';
    EXPECT_TRUE(pack.Read(&untouched, "data\\empty.bin"));
    EXPECT_EQ(untouched, 'u');

    // A failed GetSize must leave the caller's variable as it was.
    size = 77;
    EXPECT_FALSE(pack.GetSize("data\\missing", size));
    EXPECT_EQ(size, 77u);
    EXPECT_FALSE(pack.Read(&untouched, "data\\missing"));
}

TEST_F(PackFileTest, ListingIsASubstringMatchBelowTheFolderInNameOrder)
{
    PackFile pack(Write(SamplePack().Build()), &log, &memory);
    // The expected lists fit a mask that loses one star and is then searched for as plain text:
    // "*.ini" becomes ".ini" and is also found in "b.ini.bak", while "*.*" leaves ".*", which no
    // name contains. The folder must be a whole path part, so "dat" does not match "data", and a
    // trailing backslash makes no difference.
    const struct {
        const char* folder;
        const char* mask;
        std::vector<std::string> names;
    } cases[] = {
        {"data", "*.ini", {"data\\a.ini", "data\\fish\\b.ini", "data\\fish\\b.ini.bak"}},
        {"DATA\\", "*.INI", {"data\\a.ini", "data\\fish\\b.ini", "data\\fish\\b.ini.bak"}},
        {"data\\fish", "*", {"data\\fish\\b.ini", "data\\fish\\b.ini.bak"}},
        {"data", "*.*", {}},
        {"dat", "*", {}},
        {"other", "c*", {"other\\c.ini"}},
    };
    for (const auto& c : cases) {
        // The entry already in the list shows that List appends and does not clear.
        std::vector<std::string> list{"kept"};
        pack.List(list, c.mask, c.folder);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(list, expected) << c.folder << " " << c.mask;
    }
}

TEST_F(PackFileTest, TheFirstOfTwoRecordsWithOneNameWins)
{
    ContentKit::PackWriter writer;
    writer.Add("x\\one.bin", "first");
    writer.Add("x\\two.bin", "second");
    std::string bytes = writer.Build();
    // Renames the second record after the pack is built. Both names are 9 characters long, so
    // nothing behind them moves.
    bytes.replace(bytes.find("x\\two.bin"), 9, "X\\ONE.BIN");
    PackFile pack(Write(bytes), &log, &memory);
    EXPECT_EQ(pack.entries.size(), 1u);
    std::string read(5, '\0');
    ASSERT_TRUE(pack.Read(read.data(), "x\\one.bin"));
    EXPECT_EQ(read, "first");
}

TEST_F(PackFileTest, AnEmptyPackMountsAndHoldsNothing)
{
    PackFile pack(Write(ContentKit::PackWriter().Build()), &log, &memory);
    EXPECT_NE(LogText().find("......It contains 0 files...\n"), std::string::npos);
    EXPECT_FALSE(pack.Contains(""));
    std::vector<std::string> list;
    pack.List(list, "*", "data");
    EXPECT_TRUE(list.empty());
}

TEST_F(PackFileTest, DamagedPacksAreRefusedWithTheirReason)
{
    const std::string good = SamplePack().Build();
    const std::string path = temp.File("test.pak");
    // Names begin at 17; the directory follows them.
    const size_t directory = good.size() - (10 + 1 + 3 + 3 + 0 + 1) - 8 * 6;
    // Each change works on a copy of the good bytes. The entries' contents take 10 + 1 + 3 + 3 + 0
    // + 1 = 18 bytes at the end and the six directory records 8 bytes each, so directory lies 18 +
    // 48 = 66 bytes before the end.
    const auto mutate = [&](auto change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    // The changed fields are the magic at byte 4, the version at 9 and the count at 13. Together
    // they fill the 13 bytes named by the "header cut short" case. Where only "Failed to read " is
    // given, the rest of the message is left unchecked.
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"one byte more than stored", good + "!", "Incorrect pack file format"},
        {"magic in lower case", mutate([](std::string& b) { b.replace(4, 5, "vtpak"); }), "Incorrect pack file format"},
        {"version 101", mutate([](std::string& b) { PutU32(b, 9, 101); }),
         "Incorrect pack file version, current is 100"},
        {"header cut short", good.substr(0, 5), "Failed to read 13 bytes from \"" + path + "\" file"},
        {"count beyond the names", mutate([](std::string& b) { PutU32(b, 13, 100000); }), "Failed to read "},
        {"directory cut short", mutate([](std::string& b) { PutU32(b, 13, 7); }), "Failed to read "},
        {"entry past the end", mutate([&](std::string& b) { PutU32(b, directory, static_cast<uint32_t>(b.size())); }),
         "Incorrect pack file format"},
        {"entry wrapping around", mutate([&](std::string& b) {
             // Offset 0xFFFFFFF0 plus size 0x20 is 0x100000010, which wraps to 0x10 in 32 bits and
             // would look as if it lay inside the file.
             PutU32(b, directory, 0xFFFFFFF0u);
             PutU32(b, directory + 4, 0x20u);
         }),
         "Incorrect pack file format"},
    };
    for (const auto& c : cases) {
        const std::string logged = Refusal(c.bytes);
        // Only the beginning is compared, as some expected texts are shortened; the ending is
        // checked on its own below.
        EXPECT_EQ(logged.rfind("Error: " + c.error, 0), 0u) << c.what << ": " << logged;
        EXPECT_EQ(logged.substr(logged.size() - 2), "!\n") << c.what;
    }
}

TEST_F(PackFileTest, AMissingPackIsRefused)
{
    log.ClearFrameMessages();
    const std::string path = temp.File("none.pak");
    EXPECT_THROW(PackFile(path, &log, &memory), Error);
    // The "found" line is logged before the file is opened, so it appears for a missing pack too.
    EXPECT_EQ(LogText(), "...Pack file " + path + " found...\n......Error: Failed to open \"" + path + "\" file!\n");
}

TEST_F(PackFileTest, APackLargerThanEightMebibytesIsReadFromDisk)
{
    ContentKit::PackWriter writer;
    // Nine mebibytes, one more than the limit in the test's name, with a single odd byte so that
    // misplaced data would be noticed.
    std::string big(9 * 1024 * 1024, 'b');
    big[123456] = 'X';
    writer.Add("big.bin", big);
    writer.Add("small.bin", "tail");
    PackFile pack(Write(writer.Build()), &log, &memory);
    ASSERT_NE(pack.file, nullptr);
    // The file stays open while its data pointer is null: the contents are not held in memory, and
    // each Read below fetches from disk.
    EXPECT_EQ(pack.file->data, nullptr);
    std::string small(4, '\0');
    // Reads the entry added last before the big one, so reading must not depend on the order of
    // the entries.
    ASSERT_TRUE(pack.Read(small.data(), "small.bin"));
    EXPECT_EQ(small, "tail");
    std::string read(big.size(), '\0');
    ASSERT_TRUE(pack.Read(read.data(), "big.bin"));
    // A plain bool comparison, so a mismatch does not print nine mebibytes of text.
    EXPECT_TRUE(read == big);
}

} // namespace
