// A writer of the high-score table killed at random moments: whatever moment
// it dies, the next reader finds the old table or the new one, whole. The
// writer is this test program itself, started again in a mode that saves
// without end.
#include "game/session/HighScores.h"
#include "tests/game/session/AppFixture.h"
#include "tests/support/KilledWriter.h"

using Corvalid::HighScores;
using TestSupport::KilledWriter;
namespace fs = std::filesystem;

namespace {

// Alternates the table between one short entry and ten long ones, each state
// recognisable whole.
void SaveAlternately(HighScores& table, int round)
{
    const bool heavy = round % 2 == 1;
    table.Clear();
    for (int i = 0; i < (heavy ? 10 : 1); ++i)
        table.AddRecord(heavy ? std::u16string(254, u'B') : u"Alpha", heavy ? 900u - i : 5u, static_cast<uint32_t>(i));
    table.nextSerial = heavy ? 10 : 1;
    table.Save();
}

class HighScoresKillTest : public AppTests::AppFixture {};

TEST_F(HighScoresKillTest, DISABLED_WriterSavesUntilKilled)
{
    const char* folder = KilledWriter::WriterFolder();
    ASSERT_NE(folder, nullptr);
    HighScores table(folder, &log, &files);
    KilledWriter::SaveUntilKilled([&table](int round) { SaveAlternately(table, round); });
}

TEST_F(HighScoresKillTest, AKilledWriterLeavesTheOldOrTheNewTableWhole)
{
    {
        HighScores table(UserData(), &log, &files);
        SaveAlternately(table, 0);
    }
    KilledWriter writer("HighScoresKillTest.DISABLED_WriterSavesUntilKilled", UserData(), 54321);
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(writer.RunAndKill()) << "the writer did not get to save, round " << round;

        HighScores table(UserData(), &log, &files);
        const size_t count = table.entries.size();
        ASSERT_TRUE(count == 1 || count == 10) << "round " << round << ": " << count;
        const bool heavy = count == 10;
        EXPECT_EQ(table.nextSerial, heavy ? 10u : 1u);
        for (const auto& entry : table.entries)
            EXPECT_EQ(entry->name, heavy ? std::u16string(254, u'B') : u"Alpha");
        EXPECT_EQ(table.entries.back()->score, heavy ? 891u : 5u);
        EXPECT_FALSE(fs::exists(UsersDataHost("highscores.hsf.damaged")));
    }
}

} // namespace
