// A writer of the high-score table killed at random moments: whatever moment
// it dies, the next reader finds the old table or the new one, whole. The
// writer is this test program itself, started again in a mode that saves
// without end.
#include "game/session/HighScores.h"
#include "platform/folders/Folders.h"
#include "tests/game/session/AppFixture.h"

#include <cstdlib>
#include <random>

using Corvalid::HighScores;
namespace fs = std::filesystem;

namespace {

const char* const WriterFolderVariable = "HIGH_SCORE_WRITER_FOLDER";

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
    const char* folder = std::getenv(WriterFolderVariable);
    ASSERT_NE(folder, nullptr);
    HighScores table(folder, &log, &files);
    for (int round = 0; round < 1000000; ++round) {
        SaveAlternately(table, round);
        // Both states are on disk: the killer may start its clock.
        if (round == 1)
            WriteBytes(std::string(folder).substr(0, std::string(folder).find('\\')) + "/writing", "");
    }
}

TEST_F(HighScoresKillTest, AKilledWriterLeavesTheOldOrTheNewTableWhole)
{
    {
        HighScores table(UserData(), &log, &files);
        SaveAlternately(table, 0);
    }
    std::mt19937 random(54321);
    // Thousandths of a second the writer goes on once it is saving.
    std::uniform_int_distribution<int> lifetime(0, 99);
    const std::string self = platform::ProgramPath();
    const std::string marker = temp.File("user/writing");
    for (int round = 0; round < 12; ++round) {
        fs::remove(marker);
        // The writer runs in the background; once it has saved both states it
        // leaves the marker, and after a random moment more it is killed.
        const std::string writer = std::string(WriterFolderVariable) + "='" + UserData() + "' '" + self +
                                   "' --gtest_also_run_disabled_tests "
                                   "--gtest_filter=HighScoresKillTest.DISABLED_WriterSavesUntilKilled >/dev/null 2>&1";
        const int delay = lifetime(random);
        const std::string command = writer + " & pid=$!; i=0; while [ ! -e '" + marker +
                                    "' ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; sleep 0.0" +
                                    std::to_string(delay / 10) + std::to_string(delay % 10) + "; kill -9 $pid; wait";
        std::system(command.c_str());
        ASSERT_TRUE(fs::exists(marker)) << "the writer did not get to save, round " << round;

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
