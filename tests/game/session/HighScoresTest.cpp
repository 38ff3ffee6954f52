/*
 * These tests drive the high-score table through a real file in a fresh user-data folder and check
 * it from both sides. Input files come from the content kit's writer or are damaged by hand, a
 * table is opened on them, and the outcome is compared with the entries in memory, the bytes on
 * disk and the log. Opening a table loads the file at once, and adding an entry saves by itself,
 * so a second table opened on the same folder shows what reached the disk. The record type shared
 * with the writer is the common form for comparisons.
 */
#include "game/session/HighScores.h"

#include "tests/game/session/AppFixture.h"
#include "tests/platform/folders/FullDisk.h"
#include "tools/contentkit/writers/HighScoresWriter.h"

#include <ostream>

using Corvalid::HighScoreEntry;
using Corvalid::HighScores;
using VantorEngine::LogMessageType;
namespace fs = std::filesystem;

namespace ContentKit {

// Stands in the record's own namespace so that argument-dependent lookup finds it when two vectors
// of records are compared inside EXPECT_EQ.
bool operator==(const HighScoreRecord& a, const HighScoreRecord& b)
{
    return a.name == b.name && a.score == b.score && a.serial == b.serial;
}

// GoogleTest calls this to show a record when a comparison fails. The name is UTF-16 and cannot go
// to a narrow stream as text, so its length is printed instead: a ten-unit name reads "{10 units,
// 500, 1}".
void PrintTo(const HighScoreRecord& record, std::ostream* out)
{
    *out << "{" << record.name.size() << " units, " << record.score << ", " << record.serial << "}";
}

} // namespace ContentKit

namespace {

class HighScoresTest : public AppTests::AppFixture {
protected:
    // Each call builds another table that reads the file anew, so a test can hold one table and
    // check its saved state through another. With no file there, the call itself creates one.
    std::unique_ptr<HighScores> Open() { return std::make_unique<HighScores>(UserData(), &log, &files); }
    std::string TableHost() const { return UsersDataHost("highscores.hsf"); }

    // Name, score and serial of every entry, in table order.
    static std::vector<ContentKit::HighScoreRecord> Rows(const HighScores& table)
    {
        std::vector<ContentKit::HighScoreRecord> rows;
        // Entries are held through pointers, so their values are copied out; comparing the entries
        // directly would compare addresses.
        for (const auto& entry : table.entries)
            rows.push_back({entry->name, entry->score, entry->serial});
        return rows;
    }
    int Warnings() const
    {
        // Counts whatever the log still holds for the frame, so a caller that wants the warnings
        // of one load clears the frame messages first.
        int count = 0;
        for (const VantorEngine::LogMessage& message : log.FrameMessagesCopy())
            count += message.type == LogMessageType::Warning ? 1 : 0;
        return count;
    }
    // Builds a table already in its proper order: entry i is named "P" plus a letter, scores 1000
    // - 10 * i and has serial i. The tenth is therefore "Pj" with 910 and serial 9, and the next
    // serial equals the count. Up to 26 entries the names stay within a to z.
    static ContentKit::HighScoresRecord Numbered(int count)
    {
        ContentKit::HighScoresRecord table;
        table.nextSerial = static_cast<uint32_t>(count);
        for (int i = 0; i < count; ++i)
            table.entries.push_back({u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i)),
                                     static_cast<uint32_t>(1000 - 10 * i), static_cast<uint32_t>(i)});
        return table;
    }
};

TEST_F(HighScoresTest, ATableWrittenByTheWriterLoadsAndSavesBackByteForByte)
{
    ContentKit::HighScoresRecord full = Numbered(10);
    full.nextSerial = 0x80000005u; // beyond int32: stored as its bit pattern
    full.entries[0].name = u"Ёлка 🐟";
    full.entries[1].score = HighScores::MostScore;
    // The entry given the largest score was second. Swapping puts it first, so the file is already
    // sorted and loading has no reason to reorder it before the byte comparison.
    std::swap(full.entries[0], full.entries[1]);
    const ContentKit::HighScoresRecord twelve = Numbered(12);
    ContentKit::HighScoresRecord firstTen = twelve;
    // Only the entries are cut: the next serial stays 12, so the table read back must keep the
    // file's number and not derive one from the ten entries left.
    firstTen.entries.resize(10);

    struct Case {
        const char* what;
        ContentKit::HighScoresRecord written;
        ContentKit::HighScoresRecord expected;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"full", full, full},
        {"twelve entries: the first ten are read", twelve, firstTen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the file the case before it saved, so the cases do not depend on
        // each other.
        WriteBytes(TableHost(), ContentKit::WriteHighScores(c.written));
        auto table = Open();
        EXPECT_EQ(table->nextSerial, c.expected.nextSerial);
        EXPECT_EQ(Rows(*table), c.expected.entries);
        ASSERT_TRUE(table->Save());
        EXPECT_EQ(ReadBytes(TableHost()), ContentKit::WriteHighScores(c.expected));
    }
}

TEST_F(HighScoresTest, NumbersOutsideTheirRangeAreMendedOnceLoggedAndNeverSavedBack)
{
    struct Case {
        const char* what;
        ContentKit::HighScoresRecord written;
        ContentKit::HighScoresRecord expected;
        const char* warning; // null: nothing is mended
    };
    // Shortens the cases below to a next serial and a list of entries; the record's other fields
    // keep their defaults.
    const auto table = [](uint32_t nextSerial, std::vector<ContentKit::HighScoreRecord> entries) {
        ContentKit::HighScoresRecord record;
        record.nextSerial = nextSerial;
        record.entries = std::move(entries);
        return record;
    };
    // Entry numbers in the warnings count from 1 in file order, before any sorting: Ann, with
    // 0xFFFFFFF0 read as -16, is entry 1 although she ends up last. A next serial of 1 beside an
    // entry with 7 becomes 7 + 1 = 8. Beside serial 0xFFFFFFFF no higher 32-bit number exists, so
    // 5 is left alone without a warning.
    const Case cases[] = {
        // The file's int32 reads these as negative scores: they become 0 and
        // the table is put back in order.
        {"score -16", table(3, {{u"Ann", 0xFFFFFFF0u, 0}, {u"Bob", 500, 1}, {u"Cy", 100, 2}}),
         table(3, {{u"Bob", 500, 1}, {u"Cy", 100, 2}, {u"Ann", 0, 0}}), "the score of entry 1 -16 is out of range"},
        {"score -2^31", table(2, {{u"Ann", 700, 0}, {u"Bob", 0x80000000u, 1}}),
         table(2, {{u"Ann", 700, 0}, {u"Bob", 0, 1}}), "the score of entry 2 -2147483648"},
        {"largest score", table(1, {{u"Ann", HighScores::MostScore, 0}}),
         table(1, {{u"Ann", HighScores::MostScore, 0}}), nullptr},
        // A next serial an entry already has would list a new equal score first.
        {"next serial behind the entries", table(1, {{u"Ann", 700, 7}, {u"Bob", 500, 2}}),
         table(8, {{u"Ann", 700, 7}, {u"Bob", 500, 2}}), "the next serial number 1 is not above the entries' 7"},
        {"next serial beyond int32", table(0x80000005u, {{u"Ann", 700, 0x80000004u}}),
         table(0x80000005u, {{u"Ann", 700, 0x80000004u}}), nullptr},
        {"largest serial", table(5, {{u"Ann", 700, 0xFFFFFFFFu}}), table(5, {{u"Ann", 700, 0xFFFFFFFFu}}), nullptr},
        {"empty table, any serial", table(0x90000000u, {}), table(0x90000000u, {}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the warnings of earlier cases would be counted again for this one.
        log.ClearFrameMessages();
        WriteBytes(TableHost(), ContentKit::WriteHighScores(c.written));
        auto loaded = Open();
        EXPECT_EQ(loaded->nextSerial, c.expected.nextSerial);
        EXPECT_EQ(Rows(*loaded), c.expected.entries);
        EXPECT_EQ(Warnings(), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(Logged(LogMessageType::Warning, c.warning));
        }
        // Saving must write the mended values, so the file equals what the writer makes of the
        // expected table and the next load has nothing left to mend.
        ASSERT_TRUE(loaded->Save());
        EXPECT_EQ(ReadBytes(TableHost()), ContentKit::WriteHighScores(c.expected));
    }

    // A score past what the file holds is stored as the largest it holds.
    fs::remove(TableHost());
    auto adding = Open();
    // Kept as it is, 0xFFFFFFFF would be read back from the file's int32 as -1 and mended to 0,
    // turning the best score into the worst.
    const HighScoreEntry* entry = adding->AddEntry(0xFFFFFFFFu, u"Ann");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, HighScores::MostScore);
    auto reread = Open();
    ASSERT_EQ(reread->entries.size(), 1u);
    EXPECT_EQ(reread->entries[0]->score, HighScores::MostScore);
}

TEST_F(HighScoresTest, WithoutAFileAnEmptyTableIsWritten)
{
    // Nothing is added or saved here: opening alone has to create the file the last check reads.
    auto table = Open();
    EXPECT_TRUE(table->entries.empty());
    EXPECT_EQ(table->nextSerial, 0u);
    EXPECT_EQ(ReadBytes(TableHost()), ContentKit::WriteHighScores({}));
}

TEST_F(HighScoresTest, EntriesAreSortedBestFirstAndEqualScoresOldestFirst)
{
    auto table = Open();
    // A score of 0 enters a table that is not full.
    const HighScoreEntry* zero = table->AddEntry(0, u"Zed");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->name, u"Zed");
    table->AddEntry(500, u"Ann");
    table->AddEntry(700, u"Bob");
    // Zed, Ann and Bob took serials 0, 1 and 2, so Cy gets 3. With the same 500 points as Ann the
    // higher serial places Cy after her.
    const HighScoreEntry* tie = table->AddEntry(500, u"Cy");
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->serial, 3u);
    const std::vector<ContentKit::HighScoreRecord> expected = {
        {u"Bob", 700, 2}, {u"Ann", 500, 1}, {u"Cy", 500, 3}, {u"Zed", 0, 0}};
    EXPECT_EQ(Rows(*table), expected);
    // The returned pointer still refers to the entry at its sorted place, so a caller can use it
    // to find the new row.
    EXPECT_EQ(table->entries[2].get(), tie);
    // What is on disk reads back the same.
    auto reread = Open();
    EXPECT_EQ(Rows(*reread), expected);
    EXPECT_EQ(reread->nextSerial, 4u);
}

TEST_F(HighScoresTest, AFullTableKeepsItsOlderEntryOnATieAndDropsTheLowestForABetterScore)
{
    WriteBytes(TableHost(), ContentKit::WriteHighScores(Numbered(10)));
    auto table = Open();
    // The tenth entry is "Pj" with 1000 - 90 = 910 points and serial 9, and the next serial is 10.
    const uint32_t tenth = table->entries.back()->score;

    // Equal to the tenth: the older entry stays, the file still takes the new serial.
    EXPECT_EQ(table->AddEntry(tenth, u"Late"), nullptr);
    EXPECT_EQ(table->entries.size(), 10u);
    EXPECT_EQ(table->entries.back()->name, u"Pj");
    // The refused score used up serial 10, and the 11 that follows is saved although no entry
    // changed.
    EXPECT_EQ(Open()->nextSerial, 11u);
    EXPECT_EQ(Open()->entries.back()->name, u"Pj");

    // One better than the tenth takes its place.
    const HighScoreEntry* better = table->AddEntry(tenth + 1, u"Better");
    ASSERT_NE(better, nullptr);
    EXPECT_EQ(table->entries.size(), 10u);
    EXPECT_EQ(table->entries.back().get(), better);
    EXPECT_EQ(better->serial, 11u);
    EXPECT_EQ(Open()->entries.back()->name, u"Better");
}

TEST_F(HighScoresTest, NamesAreCutToWhatTheFileHoldsNeverInsideASurrogatePair)
{
    const std::u16string fish = u"🐟";                                   // a surrogate pair
    const std::u16string straddling = std::u16string(253, u'a') + fish; // the pair would be split at 254
    struct Case {
        const char* what;
        std::u16string name;
        std::u16string stored;
    };
    // The straddling name has 253 + 2 = 255 units. A plain cut at 254 would leave half of the
    // pair, so the whole pair goes and 253 units stay; with 252 letters the pair ends exactly at
    // 254. The name with a zero unit is built with an explicit length of 7, since the constructor
    // would otherwise stop at the zero.
    const Case cases[] = {
        {"too long", std::u16string(300, u'x'), std::u16string(254, u'x')},
        {"pair at the cut", straddling, std::u16string(253, u'a')},
        {"pair just fits", std::u16string(252, u'a') + fish, std::u16string(252, u'a') + fish},
        {"zero unit inside", std::u16string(u"Ann\0Bob", 7), u"Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file, so the reread table holds exactly the one entry added
        // here.
        fs::remove(TableHost());
        auto table = Open();
        const HighScoreEntry* entry = table->AddEntry(10, c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, c.stored);
        auto reread = Open();
        ASSERT_EQ(reread->entries.size(), 1u);
        EXPECT_EQ(reread->entries[0]->name, c.stored);
        EXPECT_EQ(reread->entries[0]->score, 10u);
    }
}

TEST_F(HighScoresTest, AnUnreadableTableIsKeptAsideUnderANameThatSaysWhy)
{
    ContentKit::HighScoresRecord newer = Numbered(3);
    newer.version = 103;
    const std::string one = ContentKit::WriteHighScores(Numbered(1));
    std::string hugeCount = one;
    // The count's four bytes start at offset 17, lowest first. With 0x7F in the highest, a count
    // of 1 becomes 0x7F000001, far more entries than the file has bytes for; 0x80 there makes it
    // negative.
    hugeCount[13 + 4 + 3] = 0x7F; // the count's high byte
    std::string negativeCount = one;
    negativeCount[13 + 4 + 3] = static_cast<char>(0x80);
    std::string tooMany = one;
    tooMany[13 + 4] = 2; // two entries promised, one there
    std::string cut = ContentKit::WriteHighScores(Numbered(2));
    // The first of the two entries is still complete, but a table that ends early is set aside as
    // a whole and not loaded in part.
    cut.resize(cut.size() - 3);

    struct Case {
        const char* what;
        std::string bytes;
        const char* asideName;
    };
    // The order matters: the cases share one folder and nothing is removed between them, so each
    // further damaged file finds the earlier names taken and gets the next number, from ".damaged"
    // to ".damaged.5". The newer version has a suffix of its own and does not use up a number.
    const Case cases[] = {
        {"newer version", ContentKit::WriteHighScores(newer), "highscores.hsf.newer"},
        {"garbage", "garbage that is no high-score table", "highscores.hsf.damaged"},
        {"count beyond the bytes left", hugeCount, "highscores.hsf.damaged.2"},
        {"negative count", negativeCount, "highscores.hsf.damaged.3"},
        {"an entry missing", tooMany, "highscores.hsf.damaged.4"},
        {"cut short", cut, "highscores.hsf.damaged.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(TableHost(), c.bytes);
        auto table = Open();
        EXPECT_TRUE(table->entries.empty());
        EXPECT_EQ(table->nextSerial, 0u);
        EXPECT_FALSE(table->fileBlocked);
        EXPECT_EQ(ReadBytes(UsersDataHost(c.asideName)), c.bytes);
        EXPECT_TRUE(Logged(LogMessageType::Warning, c.asideName));
        // A fresh table is written in its place.
        EXPECT_EQ(ReadBytes(TableHost()), ContentKit::WriteHighScores({}));
    }
}

TEST_F(HighScoresTest, ATableDamagedWhileRunningIsKeptAsideBeforeAScoreIsAdded)
{
    auto table = Open();
    table->AddEntry(100, u"Ann");
    WriteBytes(TableHost(), "scribbled over");
    // Adding looks at the file again before writing. It finds the damage, moves the file aside and
    // goes on from the entries in memory, which is why Ann is still there beside Bob.
    ASSERT_NE(table->AddEntry(50, u"Bob"), nullptr);
    EXPECT_EQ(ReadBytes(UsersDataHost("highscores.hsf.damaged")), "scribbled over");
    EXPECT_EQ(Open()->entries.size(), 2u);
}

TEST_F(HighScoresTest, ATableThatCannotBeMovedAsideIsNeverOverwritten)
{
    ContentKit::HighScoresRecord newer = Numbered(2);
    newer.version = 200;
    const std::string bytes = ContentKit::WriteHighScores(newer);
    WriteBytes(TableHost(), bytes);
    // Every name it could be kept under is taken.
    WriteBytes(UsersDataHost("highscores.hsf.newer"), "");
    // Numbering starts at 2 because the first name carries no number. With 2 to 999 taken as well,
    // the table finds no free name and has to leave the file where it is.
    for (int number = 2; number < 1000; ++number)
        WriteBytes(UsersDataHost("highscores.hsf.newer." + std::to_string(number)), "");

    auto table = Open();
    EXPECT_TRUE(table->fileBlocked);
    EXPECT_TRUE(Logged(LogMessageType::Error, "nor moved aside"));
    // The table goes on in memory only.
    const HighScoreEntry* entry = table->AddEntry(10, u"Ann");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(table->entries.size(), 1u);
    // While the file is blocked a save fails and gives a reason instead of replacing the newer
    // table, whose bytes are compared below.
    EXPECT_FALSE(table->Save());
    EXPECT_FALSE(table->saveError.empty());
    EXPECT_EQ(ReadBytes(TableHost()), bytes);
}

TEST_F(HighScoresTest, AFailedSaveIsReportedAndLeavesThePreviousTable)
{
    auto table = Open();
    table->AddEntry(100, u"Ann");
    const std::string before = ReadBytes(TableHost());
    {
        // The inner block limits the full disk to this one addition; the save further down needs
        // room again.
        TestSupport::FullDisk full(0);
        ASSERT_TRUE(full.set);
        // The result tells whether the score entered the table, not whether it was stored. A
        // failed save shows in saveError and the log.
        EXPECT_NE(table->AddEntry(200, u"Bob"), nullptr);
    }
    EXPECT_FALSE(table->saveError.empty());
    EXPECT_TRUE(Logged(LogMessageType::Error, "Failed to save high scores"));
    EXPECT_EQ(ReadBytes(TableHost()), before);
    // The game goes on with the score, and a later save stores it.
    ASSERT_TRUE(table->Save());
    EXPECT_TRUE(table->saveError.empty());
    EXPECT_EQ(Open()->entries.size(), 2u);
}

TEST_F(HighScoresTest, TwoGamesAddingScoresKeepEachOthersEntries)
{
    auto first = Open();
    auto second = Open();
    // Both tables were opened empty. Bob gets serial 1 and not 0, so the second table took in
    // Ann's entry from the file before adding its own, and the first does the same with Bob before
    // adding Cy. Saving from memory alone would drop the other game's entries.
    first->AddEntry(300, u"Ann");
    second->AddEntry(200, u"Bob");
    first->AddEntry(100, u"Cy");
    const std::vector<ContentKit::HighScoreRecord> expected = {{u"Ann", 300, 0}, {u"Bob", 200, 1}, {u"Cy", 100, 2}};
    EXPECT_EQ(Rows(*first), expected);
    EXPECT_EQ(Rows(*Open()), expected);
}

} // namespace
