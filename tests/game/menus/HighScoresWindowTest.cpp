// The high-score window over a real table: no records, entries added in the
// table's order with the new one highlighted, a full table, tables that could
// not be read kept aside and shown as empty; and the level-error window.
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUILevelErrorWindow.h"
#include "game/widgets/GUIMenuText.h"

#include "engine/gui/GUIFont.h"
#include "game/session/HighScores.h"
#include "tests/game/menus/MenuWindowFixture.h"
#include "tools/contentkit/writers/HighScoresWriter.h"

#include <fstream>
#include <iterator>

namespace MenusTest {

using Corvalid::GUIHighScoresWindow;
using Corvalid::GUIMenuText;
using Corvalid::HighScores;
using platform::DeviceKey::Enter;
using platform::DeviceKey::Escape;

// Fixture that owns a real score table and the window drawn from it. A test optionally writes the
// table's file, calls Open, shows the window, lets it settle, then counts pixels. The pixel
// helpers add 144 and 27, the window's left and bottom on the 800 x 600 screen, to positions
// inside the window.
class HighScoresWindowTest : public MenuWindowFixture {
protected:
    void TearDown() override
    {
        // The callbacks dereference window, so they are cleared before it goes. The window was
        // given a raw pointer to the table and is destroyed first; the base fixture's engine,
        // helper and fonts outlive both.
        update = nullptr;
        render = nullptr;
        window.reset();
        table.reset();
        MenuWindowFixture::TearDown();
    }
    // Builds the table from whatever file is on disk at this moment, so WriteTable has to come
    // first. It can be called again within a test.
    void Open()
    {
        // The old window goes before the table it points to is replaced.
        window.reset();
        table = std::make_unique<HighScores>(UserData(), engine->log, engine->fileManager);
        window = std::make_unique<GUIHighScoresWindow>(engine.get(), helper.get(), table.get(), nullptr, fonts.get(),
                                                       texts.get());
        // Both callbacks capture the fixture, not the window, so they follow the member when a
        // later Open replaces it.
        update = [this] { window->Update(); };
        render = [this] { window->Render(); };
    }
    void WriteTable(const std::string& bytes) const
    {
        std::filesystem::create_directories(UsersDataHost());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a following Open. Binary mode keeps newline bytes untranslated.
        std::ofstream(UsersDataHost("highscores.hsf"), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const
    {
        // A file that does not exist reads as an empty string, so comparing it with expected bytes
        // fails instead of throwing.
        std::ifstream in(UsersDataHost(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Light and gold pixels of row i's band, left of the score column or all of it.
    int RowLight(int row) const
    {
        // Row 9 has RowY 85, so its band starts at screen row 112 and ends at 134.
        const int y = 27 + int(GUIHighScoresWindow::RowY(row));
        return LightPixels(144 + 40, y, 144 + 480, y + 22);
    }
    // Gold within the letters' middle, clear of the highlight frame's rim
    // around the neighbouring row.
    int RowGold(int row) const
    {
        const int y = 27 + int(GUIHighScoresWindow::RowY(row));
        return Count(144 + 40, y + 6, 144 + 480, y + 20, Gold);
    }
    // The light pixels' horizontal extent in the middle of the button.
    std::pair<int, int> LabelExtent() const
    {
        // With no light pixel the result is {800, -1}, an extent of -801 that fails any comparison
        // with a label's width.
        int first = 800, last = -1;
        for (int y = 27 + 23 + 14; y < 27 + 23 + 38; ++y)
            for (int x = 144 + 21 + 30; x < 144 + 21 + 440; ++x)
                if (Light(At(x, y))) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }
    // The width the font itself reports for the label, to hold against the extent measured on
    // screen.
    float LabelWidth(const std::string& key) const
    {
        return fonts->GetFont(GUIMenuText::FontButton)->GetTextWidth(texts->GetText(key));
    }

    std::unique_ptr<HighScores> table;
    std::unique_ptr<GUIHighScoresWindow> window;
};

// Adds nothing to the fixture; it gives the test that clicks a suite name of its own, which a test
// filter can select or leave out.
class HighScoresWindowPointerTest : public HighScoresWindowTest {};

TEST_F(HighScoresWindowTest, AnEmptyTableShowsOnlyTheNoRecordsLineAndBack)
{
    Open();
    window->Show(true, nullptr);
    Settle();
    SavePicture("menus_high_scores_empty");
    EXPECT_GT(RowLight(0), 150) << "no records line";
    for (int row = 1; row < 10; ++row)
        EXPECT_EQ(RowLight(row), 0) << row;
    EXPECT_FALSE(window->highlightFrame->IsShown());
    fonts->CreateFont(GUIMenuText::FontButton);
    const auto [first, last] = LabelExtent();
    EXPECT_NEAR(last - first, LabelWidth("BACK"), 8.0f);
    // The label checks allow 8 pixels either way. Only if the two widths differ by more than 16
    // can a measured extent match just one of them.
    EXPECT_GT(std::abs(LabelWidth("BACK") - LabelWidth("OK")), 16.0f);
}

// Scores added in the designed order: higher first, equal scores oldest
// first; the entry just added is highlighted by the frame and the gold font.
TEST_F(HighScoresWindowTest, EntriesStandInTheTablesOrderAndTheNewOneIsHighlighted)
{
    // Added as 500, 700, 0, 500, the entries must stand as Bob 700, Ann 500, Cy 500, Зоя 0. The
    // new entry therefore lands at index 2, behind the older equal score.
    Open();
    table->AddEntry(500, u"Ann");
    table->AddEntry(700, u"Bob");
    table->AddEntry(0, u"Зоя");
    // The last one added, as the game hands it to the window.
    const Corvalid::HighScoreEntry* added = table->AddEntry(500, u"Cy");
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(table->entries.size(), 4u);
    EXPECT_EQ(table->entries[2].get(), added);
    EXPECT_EQ(table->entries[1]->name, u"Ann");
    window->Show(true, added);
    Settle();
    SavePicture("menus_high_scores_new_entry");
    for (int row = 0; row < 4; ++row) {
        EXPECT_GT(RowLight(row), 60) << row;
        // Compares two truths: row 2 must be gold and the other three must not be.
        EXPECT_EQ(RowGold(row) > 60, row == 2) << row;
    }
    EXPECT_EQ(RowLight(4), 0);
    EXPECT_TRUE(window->highlightFrame->IsShown());
    EXPECT_EQ(window->highlightFrame->position.y, GUIHighScoresWindow::RowY(2) - 1.0f);
    // Place, name and score columns: the score's digits start at 373.
    const int y = 27 + int(GUIHighScoresWindow::RowY(0));
    EXPECT_GT(LightPixels(144 + 373, y, 144 + 480, y + 22), 30) << "score";
    EXPECT_EQ(LightPixels(144 + 300, y, 144 + 372, y + 22), 0) << "between name and score";
    const auto [first, last] = LabelExtent();
    // Shown with a new entry the button reads OK; shown without one, as in the empty table's test,
    // it reads BACK.
    EXPECT_NEAR(last - first, LabelWidth("OK"), 8.0f);

    // Without a highlight: no frame, no gold.
    window->Show(true, nullptr);
    Settle();
    EXPECT_FALSE(window->highlightFrame->IsShown());
    // Cy's entry is still in row 2, so the gold came from the pointer passed to Show and not from
    // the table.
    EXPECT_EQ(RowGold(2), 0);
}

TEST_F(HighScoresWindowTest, AFullTableShowsTenRowsDownToEightyFive)
{
    // Twelve entries, scores 1000 down to 890 in steps of 10, two more than the table is expected
    // to keep after reading the file.
    ContentKit::HighScoresRecord full;
    full.nextSerial = 12;
    for (uint32_t i = 0; i < 12; ++i)
        full.entries.push_back({u"Diver" + GUIMenuText::Number(i), 1000 - 10 * i, i});
    WriteTable(ContentKit::WriteHighScores(full));
    Open();
    ASSERT_EQ(table->entries.size(), 10u);
    window->Show(true, table->entries[9].get());
    Settle();
    EXPECT_EQ(GUIHighScoresWindow::RowY(9), 85.0f);
    for (int row = 0; row < 10; ++row)
        EXPECT_GT(RowLight(row), 60) << row;
    EXPECT_GT(RowGold(9), 60);
    // The frame sits one unit below its row: 85 - 1 = 84.
    EXPECT_EQ(window->highlightFrame->position.y, 84.0f);
}

TEST_F(HighScoresWindowTest, UnreadableTablesAreKeptAsideAndShownEmpty)
{
    ContentKit::HighScoresRecord newer;
    newer.version = 103;
    newer.nextSerial = 1;
    newer.entries.push_back({u"Future", 10, 0});
    // Starts from the newer table's bytes. Cutting five off the end damages it, and the version
    // byte must then be lowered too, or the file would count as newer instead of damaged.
    std::string damaged = ContentKit::WriteHighScores(newer);
    damaged.resize(damaged.size() - 5);
    damaged[9] = 102; // our version, cut short
    struct Case {
        const char* what;
        std::string bytes;
        const char* kept;
    };
    const Case cases[] = {
        {"newer version", ContentKit::WriteHighScores(newer), "highscores.hsf.newer"},
        {"damaged", damaged, "highscores.hsf.damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTable(c.bytes);
        Open();
        // The kept copy must match the unreadable file byte for byte, while a valid empty table
        // takes the original name.
        EXPECT_EQ(ReadFile(c.kept), c.bytes);
        EXPECT_TRUE(table->entries.empty());
        EXPECT_EQ(ReadFile("highscores.hsf"), ContentKit::WriteHighScores({}));
        window->Show(true, nullptr);
        Settle();
        EXPECT_GT(RowLight(0), 150) << "no records line";
        EXPECT_EQ(RowLight(1), 0);
    }
}

TEST_F(HighScoresWindowPointerTest, OnlyTheButtonClosesTheWindow)
{
    Open();
    table->AddEntry(100, u"Ann");
    window->Show(true, nullptr);
    Settle();
    for (int key : {Enter, Escape}) {
        Press(key);
        MenuFrame();
        // Neither key may produce a result, though both close the level-error window.
        EXPECT_EQ(window->result, 0);
    }
    Click(window->button);
    MenuFrame();
    EXPECT_EQ(window->result, GUIHighScoresWindow::ResultClosed);
    MenuFrame();
    // The closing result lasts one frame: the next one clears it, so an owner has to read it after
    // each update.
    EXPECT_EQ(window->result, 0);
}

class LevelErrorWindowTest : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        // A return in the base SetUp does not end this one, so without an engine the window must
        // not be built. TearDown copes, since resetting an empty pointer does nothing.
        if (!engine)
            return;
        window = std::make_unique<Corvalid::GUILevelErrorWindow>(engine.get(), helper.get(), fonts.get(), nullptr,
                                                                 texts.get());
        update = [this] { window->Update(); };
        render = [this] { window->Render(); };
    }
    void TearDown() override
    {
        // Same order as for the high scores: callbacks first, then the window, then what the base
        // fixture owns.
        update = nullptr;
        render = nullptr;
        window.reset();
        MenuWindowFixture::TearDown();
    }
    std::unique_ptr<Corvalid::GUILevelErrorWindow> window;
};

class LevelErrorWindowPointerTest : public LevelErrorWindowTest {};

TEST_F(LevelErrorWindowTest, EnterOrEscapeClosesItWithoutBlockingTheKeys)
{
    // The second pass reopens the window the first one hid, so this also covers showing it again
    // after a close.
    for (int key : {Enter, Escape}) {
        window->Show(true);
        Settle();
        SavePicture("menus_level_error");
        EXPECT_GT(LightPixels(144 + 30, 160 + 172, 144 + 482, 160 + 200), 200) << "title";
        EXPECT_GT(LightPixels(144 + 30, 160 + 140, 144 + 482, 160 + 160), 100) << "text";
        Press(key);
        MenuFrame();
        EXPECT_EQ(window->result, Corvalid::GUILevelErrorWindow::ResultClosed) << key;
        EXPECT_FALSE(engine->controls->KeysBlocked());
        window->Show(false);
        MenuFrame();
        // Once hidden, the window must leave no light pixel anywhere on the screen after a single
        // frame.
        EXPECT_EQ(LightPixels(0, 0, 800, 600), 0);
    }
}

TEST_F(LevelErrorWindowPointerTest, OkClosesIt)
{
    window->Show(true);
    Settle();
    Click(window->okButton);
    MenuFrame();
    EXPECT_EQ(window->result, Corvalid::GUILevelErrorWindow::ResultClosed);
}

} // namespace MenusTest
