// The level map and the start-game window: the map of the shipped stages, a
// damaged map shown without elements, the selection rule against the
// profile's progress, clicks and double clicks on the map, the difficulty
// boxes and the change-difficulty notice, driven through the input seam and
// checked on screen.
#include "game/menus/GUIStartGameWindow.h"

#include "engine/core/Log.h"
#include "engine/gui/GUICheckBox.h"
#include "game/menus/GUIChangeDifficultyWindow.h"
#include "game/menus/GUIMapElement.h"
#include "game/playfield/LevelMapFile.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/widgets/GUIMenuText.h"
#include "platform/seam/ServerPointer.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Window.h"
#include "tests/game/menus/MenuWindowFixture.h"
#include "tests/support/Contrast.h"
#include "tests/support/Deadline.h"
#include "tests/support/PngPicture.h"
#include "tools/contentkit/dataset/LevelMapData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/levels/LevelSource.h"
#include "tools/contentkit/writers/LevelListWriter.h"
#include "tools/contentkit/writers/MapFileWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace MenusTest {

using Corvalid::GUIMapElement;
using Corvalid::GUIStartGameWindow;
using Corvalid::MapElementKind;
using platform::DeviceKey::Enter;

namespace {

// The level map's part of the data set, written once for the test program.
const std::string& LevelMapDataSet()
{
    static TestSupport::TempFolder folder;
    static const bool written = [] {
        ContentKit::WriteLevelMapData(folder.Path());
        return true;
    }();
    (void)written;
    return folder.Path();
}

std::string Names(const std::vector<ContentKit::MapElementRecord>& records)
{
    std::string names;
    for (const auto& record : records)
        names += (names.empty() ? "" : " ") + record.name;
    return names;
}

} // namespace

TEST(LevelMapElementsTest, OneElementPerLevelTheFinishStandingForTheLastLevel)
{
    EXPECT_EQ(Names(ContentKit::LevelMapElements({3, 2})), "start path_0_1 path_0_2 checkpoint_1 finish");
    EXPECT_EQ(Names(ContentKit::LevelMapElements({})), "");
    // Nine stages with eighteen levels in the last, or any other lists.
    for (const std::vector<size_t>& counts :
         {std::vector<size_t>{5, 5}, std::vector<size_t>{10, 10, 12, 12, 14, 14, 16, 16, 18}}) {
        const auto elements = ContentKit::LevelMapElements(counts);
        size_t total = 0;
        for (size_t count : counts)
            total += count;
        ASSERT_EQ(elements.size(), total);
        EXPECT_EQ(elements.back().name, "finish");
        // Stages counted as the game counts them: checkpoints and the finish.
        uint32_t stages = 0;
        for (const auto& element : elements) {
            const MapElementKind kind = Corvalid::LevelMapFile::KindOf(element.name);
            ASSERT_NE(kind, Corvalid::MapElementUnknown) << element.name;
            if (kind == Corvalid::MapElementCheckpoint || kind == Corvalid::MapElementFinish)
                ++stages;
            // Inside the map, left of the picture frame, above the buttons.
            EXPECT_GT(element.matrix[3], 40.0f);
            EXPECT_LT(element.matrix[3], 600.0f);
            EXPECT_GT(element.matrix[7], 90.0f);
            EXPECT_LT(element.matrix[7], 550.0f);
        }
        EXPECT_EQ(stages, counts.size());
    }
}

class StartGameWindowFixture : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        if (!engine)
            return;
        std::filesystem::copy(LevelMapDataSet() + "/data", temp.File("data"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Two stages of five levels, and the level map laid out for them.
        temp.Write("data/maps/base.mpf", ContentKit::WriteMapFile(ContentKit::LevelMapElements({5, 5})));
        ContentKit::LevelListStage stage;
        stage.fieldFile = "basic.fld";
        stage.environmentName = "lagoon";
        stage.levels.resize(5, ContentKit::LevelListLevel{"", "lagoon.ptf", "lagoon.txt", 0, 0, 60.0f});
        temp.Write("data/levels/stages.ini", ContentKit::WriteStageCount(2));
        temp.Write("data/levels/stage0/levels.ini", ContentKit::WriteStageLevels(stage));
        temp.Write("data/levels/stage1/levels.ini", ContentKit::WriteStageLevels(stage));
        levels = std::make_unique<Corvalid::LevelManager>(engine->log, engine->fileManager);
        MakeProfiles({u"Ann"});
        profiles->levels = levels.get();
    }
    void TearDown() override
    {
        update = nullptr;
        render = nullptr;
        window.reset();
        MenuWindowFixture::TearDown();
        levels.reset();
    }
    void MakeWindow()
    {
        engine->log->ClearFrameMessages();
        window = std::make_unique<GUIStartGameWindow>(engine.get(), helper.get(), fonts.get(), texts.get(),
                                                      profiles.get(), nullptr);
        update = [this] { window->Update(); };
        render = [this] { window->Render(); };
    }
    Corvalid::Profile& Ann() { return *profiles->activeProfile; }
    void SaveScreen(const std::string& name) const
    {
        TestSupport::SavePng("menus_" + name + ".png", frame, width, height);
    }
    void Reached(int32_t stage, int32_t level)
    {
        Ann().reachedStage = stage;
        Ann().reachedLevel = level;
    }
    // The map with levels reached beyond the first and the first one chosen,
    // shown until it has faded in.
    void ShowMapAtTheFirstLevel()
    {
        MakeWindow();
        Reached(1, 1);
        Ann().selectedStage = 0;
        Ann().selectedLevel = 0;
        window->Show(true, false);
        Frames(6);
    }
    // Each shown element as stage-index and a letter for its state:
    // u unreached, p passed, S selected, a ahead.
    std::string Map() const
    {
        std::string map;
        for (GUIMapElement* element : window->elements) {
            if (!element->IsShown())
                continue;
            const char states[] = "upHSa";
            map += (map.empty() ? "" : " ") + std::to_string(element->stage) + "-" + std::to_string(element->index) +
                   states[element->state];
        }
        return map;
    }
    bool Logged(const std::string& part) const
    {
        for (const auto& message : engine->log->FrameMessagesCopy())
            if (message.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    // A click, and the frame in which the window sees it.
    void ClickSeen(const VantorEngine::GUIWindow* widget)
    {
        Click(widget);
        MenuFrame();
    }
    // Reported results of the next frames.
    std::vector<int32_t> Results(int frames)
    {
        std::vector<int32_t> results;
        for (int i = 0; i < frames; ++i) {
            MenuFrame();
            results.push_back(window->reportedResult);
        }
        return results;
    }

    std::unique_ptr<Corvalid::LevelManager> levels;
    std::unique_ptr<GUIStartGameWindow> window;
};

class StartGameWindowPointerTest : public StartGameWindowFixture {};

TEST_F(StartGameWindowFixture, TheShippedMapShowsOneElementPerLevelNumberedAsTheLevels)
{
    // Ten elements in three map stages, numbered as the levels they stand for.
    MakeWindow();
    EXPECT_EQ(window->elements.size(), 10u);
    EXPECT_EQ(window->stageCount, 2u);
    std::string numbers;
    for (GUIMapElement* element : window->elements)
        numbers += std::to_string(element->stage) + "-" + std::to_string(element->index) + " ";
    EXPECT_EQ(numbers, "0-0 0-1 0-2 0-3 0-4 1-0 1-1 1-2 1-3 2-0 ");
}

TEST_F(StartGameWindowPointerTest, ADamagedMapIsLoggedAndShownWithoutElementsWhileStartStillWorks)
{
    const std::string good = ContentKit::WriteMapFile(ContentKit::LevelMapElements({5, 5}));
    std::vector<ContentKit::MapElementRecord> unknown = ContentKit::LevelMapElements({5, 5});
    unknown[4].name = "lighthouse";
    std::string manyCount = good;
    const uint32_t huge = 100000;
    std::memcpy(&manyCount[13], &huge, 4);
    struct Case {
        const char* name;
        std::string bytes; // empty: no file
        const char* logged;
    };
    const Case cases[] = {
        {"missing", "", "base.mpf"},
        {"cut short", good.substr(0, good.size() - 30), "base.mpf"},
        {"another version", ContentKit::WriteMapFile(ContentKit::LevelMapElements({5, 5}), 101), "format version"},
        {"a count beyond the file", manyCount, "100000 map elements"},
        {"an unknown element", ContentKit::WriteMapFile(unknown), "unknown \"lighthouse\" map element"},
        {"more elements than the thumbnails hold", ContentKit::WriteMapFile(ContentKit::LevelMapElements({60, 69})),
         "129 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(temp.File("data/maps/base.mpf"));
        if (!c.bytes.empty())
            temp.Write("data/maps/base.mpf", c.bytes);
        MakeWindow();
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(window->elements.empty());
        window->Show(true, false);
        Frames(6);
        EXPECT_EQ(Map(), "");
        ClickSeen(window->startButton);
        MenuFrame();
        EXPECT_EQ(window->reportedResult, GUIStartGameWindow::ResultStart);
    }
}

// Level lists that are empty or shorter than the map: the map offers no
// level the lists lack. Without any level there is no element, no Start, no
// picture of a level; a click where Start stands starts nothing.
TEST_F(StartGameWindowPointerTest, TheMapOffersNoLevelTheListsLack)
{
    struct Case {
        const char* what;
        const char* stages;
        const char* stage0; // null: none
        const char* map;    // after the map has faded in
        bool start;
    };
    const Case cases[] = {
        {"an empty stage list", "", nullptr, "", false},
        {"no stages", "0", nullptr, "", false},
        {"one stage of two levels", "1", "2 basic.fld 0 lagoon p l 0 0 60 p l 0 0 60 100", "0-0S 0-1a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        std::filesystem::remove_all(temp.File("data/levels"));
        temp.Write("data/levels/stages.ini", c.stages);
        if (c.stage0)
            temp.Write("data/levels/stage0/levels.ini", c.stage0);
        auto lists = std::make_unique<Corvalid::LevelManager>(engine->log, engine->fileManager);
        profiles->levels = lists.get();
        levels = std::move(lists);
        MakeWindow();
        Reached(0, 0);
        Ann().selectedStage = 0;
        Ann().selectedLevel = 0;
        window->Show(true, false);
        Frames(8);
        EXPECT_EQ(Map(), c.map);
        EXPECT_EQ(window->startButton->IsShown(), c.start);
        EXPECT_EQ(window->picture->area->IsShown(), c.start);
        ClickSeen(window->startButton);
        MenuFrame();
        EXPECT_EQ(window->reportedResult == GUIStartGameWindow::ResultStart, c.start);
    }
}

TEST_F(StartGameWindowFixture, TheSelectionIsClampedToTheReachedLevelAndTheMapEndsThere)
{
    MakeWindow();
    // Only the start is playable at first; the rest of the stage shows ahead.
    Reached(0, 0);
    window->Show(true, false);
    EXPECT_EQ(Map(), "0-0S");
    Frames(8);
    EXPECT_EQ(Map(), "0-0S 0-1a 0-2a 0-3a 0-4a 1-0a");

    Reached(1, 2);
    struct Case {
        uint32_t stage, level;
        const char* map;
        int32_t selectedStage, selectedLevel;
    };
    const Case cases[] = {
        {3, 7, "0-0p 0-1p 0-2p 0-3p 0-4p 1-0p 1-1p 1-2S", 1, 2},
        {1, 4, "0-0p 0-1p 0-2p 0-3p 0-4p 1-0p 1-1p 1-2S", 1, 2},
        {0, 3, "0-0p 0-1p 0-2p 0-3S 0-4u 1-0u 1-1u 1-2u", 0, 3},
        {1, 0, "0-0p 0-1p 0-2p 0-3p 0-4p 1-0S 1-1u 1-2u", 1, 0},
    };
    for (const Case& c : cases) {
        window->Select(c.stage, c.level);
        EXPECT_EQ(Map(), c.map) << c.stage << "-" << c.level;
        EXPECT_EQ(Ann().selectedStage, c.selectedStage);
        EXPECT_EQ(Ann().selectedLevel, c.selectedLevel);
    }
    // The last level is chosen through the finish, the lists deciding which
    // level is the last; the whole map shows.
    Reached(1, 4);
    window->Select(1, 4);
    EXPECT_EQ(Map(), "0-0p 0-1p 0-2p 0-3p 0-4p 1-0p 1-1p 1-2p 1-3p 2-0S");
    EXPECT_EQ(Ann().selectedStage, 2);
    EXPECT_EQ(Ann().selectedLevel, 0);
}

TEST_F(StartGameWindowFixture, AFinishedGameStaysAtTheFinishOverTheNextStart)
{
    // The last level completed: the profile reached and selected the finish.
    Reached(2, 0);
    Ann().selectedStage = 2;
    Ann().selectedLevel = 0;
    ASSERT_TRUE(Ann().Save());
    // The next start fits every profile to the installed level lists.
    const auto nextStart = [this] {
        return std::make_unique<Corvalid::ProfileManager>(UserData(), engine->log, engine->fileManager, engine->config,
                                                          nullptr, levels.get());
    };
    profiles = nextStart();
    MakeWindow();
    window->Show(true, false);
    EXPECT_EQ(Map(), "0-0p 0-1p 0-2p 0-3p 0-4p 1-0p 1-1p 1-2p 1-3p 2-0S");
    // Every level stays open to the player.
    window->Select(1, 3);
    EXPECT_EQ(Map(), "0-0p 0-1p 0-2p 0-3p 0-4p 1-0p 1-1p 1-2p 1-3S 2-0u");
    window->Select(2, 0);
    // A save after that start writes the finish back, not the last stage's first level.
    Ann().difficulty = 0;
    ASSERT_TRUE(Ann().Save());
    const auto after = nextStart();
    ASSERT_NE(after->activeProfile, nullptr);
    EXPECT_EQ(after->activeProfile->reachedStage, 2);
    EXPECT_EQ(after->activeProfile->reachedLevel, 0);
    EXPECT_EQ(after->activeProfile->selectedStage, 2);
    EXPECT_EQ(after->activeProfile->selectedLevel, 0);
}

TEST_F(StartGameWindowFixture, TheSelectionIsSavedOnlyWhenItChanges)
{
    MakeWindow();
    Reached(1, 2);
    Ann().selectedStage = 1;
    Ann().selectedLevel = 1;
    ASSERT_TRUE(Ann().Save());
    const std::string file = UsersDataHost("profiles/" + Ann().fileName);
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    // Showing the map selects what the profile holds: nothing to write.
    window->Show(true, false);
    window->Select(1, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    window->Select(0, 2);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Reread()->activeProfile->selectedLevel, 2);
}

TEST_F(StartGameWindowPointerTest, AClickSelectsAReachedLevelADoubleClickStartsIt)
{
    ShowMapAtTheFirstLevel();
    SaveScreen("start_game_map");
    // The map model, the elements and the picture frame are drawn.
    EXPECT_GT(Count(60, 120, 560, 520, [](const GUITest::Rgb& c) { return c.r + c.g + c.b > 60; }), 50000);
    EXPECT_GT(Count(640, 100, 780, 240, [](const GUITest::Rgb& c) { return c.r + c.g + c.b > 60; }), 10000);

    // An ahead element takes no click.
    GUIMapElement* ahead = window->elements[7];
    ASSERT_EQ(ahead->state, Corvalid::MapElementAhead);
    ClickSeen(ahead->hotSpot);
    EXPECT_EQ(Ann().selectedStage, 0);
    EXPECT_EQ(Ann().selectedLevel, 0);

    // Two clicks on another reached level, their presses 0.3 s apart on the
    // X server's clock however slowly the frames come: the first selects it,
    // the second completes the double click; the start is reported in the
    // frame after it, the loading text already drawn.
    GUIMapElement* third = window->elements[2];
    const VantorEngine::Vector2 at = third->hotSpot->GetAbsolutePosition() + third->hotSpot->size * 0.5f;
    PointAt(at.x, at.y);
    Frames(2);
    const uint32_t first = serverTime + 1000;
    Button(true, first);
    MenuFrame();
    Button(false, first + 60);
    MenuFrame();
    MenuFrame();
    EXPECT_EQ(third->state, Corvalid::MapElementSelected);
    EXPECT_EQ(Ann().selectedLevel, 2);
    EXPECT_EQ(window->GetCurrentElement(), 2u);
    EXPECT_EQ(window->reportedResult, GUIStartGameWindow::ResultNone);
    Button(true, first + 300);
    MenuFrame();
    Button(false, first + 360);
    MenuFrame();
    EXPECT_EQ(window->currentResult, GUIStartGameWindow::ResultStart);
    EXPECT_EQ(window->reportedResult, GUIStartGameWindow::ResultNone);
    MenuFrame();
    EXPECT_EQ(window->reportedResult, GUIStartGameWindow::ResultStart);
    SaveScreen("start_game_loading");
}

// Double clicks on the map where frames come slowly: each frame reads the
// presses and releases that came since the last one, each with the time the
// X server gave it, while the default timer stands at the frame's time. The
// level double-clicked is the selected one when the start is reported, also
// where its button reports the click only in a later frame; every press and
// release of a frame counts; the double-click time is measured from press to
// press by the events' times, not between the frames that read them.
TEST_F(StartGameWindowPointerTest, ADoubleClickStartsTheLevelClickedWhateverTheFramesAndTheirPace)
{
    // The button's presses (D) and releases (U) read by one frame, at the
    // milliseconds the server gave them, and the frame's time in seconds.
    struct Frame {
        float time;
        const char* buttons;
        std::vector<uint32_t> ms;
    };
    struct Case {
        const char* name;
        size_t element; // the level clicked: 0 is the selected one, 2 another reached level
        std::vector<Frame> frames;
        bool starts;
    };
    const Case cases[] = {
        {"the level clicked is the selected one", 0, {{0.0f, "DU", {0, 5}}, {0.1f, "DU", {150, 155}}}, true},
        {"the level clicked is not the selected one", 2, {{0.0f, "DU", {0, 5}}, {0.1f, "DU", {150, 155}}}, true},
        {"both clicks in one frame", 2, {{0.2f, "DUDU", {0, 5, 150, 155}}}, true},
        {"press, release, press in one frame", 2, {{0.2f, "DUD", {0, 5, 150}}, {0.3f, "U", {155}}}, true},
        {"clicks 0.59 s apart read in late frames", 2, {{0.3f, "DU", {0, 5}}, {1.2f, "DU", {590, 595}}}, true},
        {"clicks 0.61 s apart read in late frames", 2, {{0.4f, "DU", {0, 5}}, {0.5f, "DU", {610, 615}}}, false},
        {"presses 0.59 s apart, each held 12 ms", 2, {{0.3f, "DU", {0, 12}}, {1.2f, "DU", {590, 602}}}, true},
        {"presses 0.61 s apart, each held 12 ms", 2, {{0.3f, "DU", {0, 12}}, {1.2f, "DU", {610, 622}}}, false},
    };
    auto& timer = *engine->timeManager->defaultTimer;
    uint32_t serverBase = 1000000;
    float timeBase = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMapAtTheFirstLevel();
        GUIMapElement* clicked = window->elements[c.element];
        ASSERT_TRUE(clicked->IsShown());
        ASSERT_EQ(clicked->state == Corvalid::MapElementSelected, c.element == 0) << Map();
        // Each case well clear of the one before, on both clocks.
        serverBase += 100000;
        timeBase += 100.0f;
        const VantorEngine::Vector2 at = clicked->hotSpot->GetAbsolutePosition() + clicked->hotSpot->size * 0.5f;
        PointAt(at.x, at.y);
        timer.Reset(timeBase - 0.1f);
        timer.Pause(true);
        MenuFrame();
        bool started = false;
        const auto startSeen = [&] {
            if (started || window->currentResult != GUIStartGameWindow::ResultStart)
                return;
            started = true;
            // When the start is reported, the level double-clicked is the chosen one.
            EXPECT_EQ(Ann().selectedStage, int32_t(clicked->stage));
            EXPECT_EQ(Ann().selectedLevel, int32_t(clicked->index));
            EXPECT_EQ(clicked->state, Corvalid::MapElementSelected);
        };
        for (const Frame& frame : c.frames) {
            for (size_t i = 0; frame.buttons[i]; ++i)
                platform::TestSeam::InjectMouseButton(*engine->window->handle, GUITest::leftButton,
                                                      frame.buttons[i] == 'D', serverBase + frame.ms[i]);
            timer.Reset(timeBase + frame.time);
            timer.Pause(true);
            MenuFrame();
            startSeen();
        }
        for (int i = 0; i < 3; ++i) {
            timer.Reset(timeBase + 2.0f + 0.1f * float(i));
            timer.Pause(true);
            MenuFrame();
            startSeen();
        }
        EXPECT_EQ(started, c.starts);
    }
}

// The X server's own pointer double-clicks a reached level that is not the
// selected one, both clicks given at once as a quick hand or a pointer tool
// gives them: one frame, or two, read them all. That level is selected when
// the start is reported.
TEST_F(StartGameWindowPointerTest, TheServersPointerDoubleClickingALevelNotSelectedStartsThatLevel)
{
    platform::ServerPointer pointer;
    ASSERT_TRUE(pointer.Available()) << "no X server with the test extension";
    ShowMapAtTheFirstLevel();
    GUIMapElement* clicked = window->elements[2];
    ASSERT_TRUE(clicked->IsShown());
    ASSERT_NE(clicked->state, Corvalid::MapElementSelected);
    // Shown on the test's own X server, where the pointer's buttons reach it.
    platform::Window& handle = *engine->window->handle;
    handle.Show();
    platform::TestSeam::HoldFocus(handle, true);
    const VantorEngine::Vector2 at = clicked->hotSpot->GetAbsolutePosition() + clicked->hotSpot->size * 0.5f;
    int x = int(at.x), y = 599 - int(at.y);
    handle.ClientToScreen(x, y);
    pointer.MoveTo(x, y);
    TestSupport::Deadline deadline(std::chrono::seconds(60));
    while (!clicked->hotSpot->hovered && !deadline.Passed())
        MenuFrame();
    ASSERT_TRUE(clicked->hotSpot->hovered) << "the pointer did not come onto the level";

    // Each press and release as the window's frames read them.
    std::vector<VantorEngine::KeyTransition> read;
    update = [&] {
        for (const VantorEngine::KeyTransition& change : engine->controls->KeyTransitions("MOUSE1"))
            read.push_back(change);
        window->Update();
    };
    for (const bool down : {true, false, true, false})
        pointer.Press(1, down);
    // Until the level is selected, by the double click or by its button's
    // click, and a few frames more.
    bool started = false;
    int32_t startedLevel = -1;
    int after = 0;
    while (after < 5 && !deadline.Passed()) {
        MenuFrame();
        if (!started && window->currentResult == GUIStartGameWindow::ResultStart) {
            started = true;
            startedLevel = Ann().selectedLevel;
        }
        if (clicked->state == Corvalid::MapElementSelected)
            ++after;
    }
    platform::TestSeam::ReleaseFocus(handle);
    handle.Hide();
    EXPECT_TRUE(started);
    EXPECT_EQ(startedLevel, int32_t(clicked->index));
    EXPECT_EQ(Ann().selectedStage, 0);
    // Timed by the X server's clock, when they happened.
    ASSERT_EQ(read.size(), 4u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].down, i % 2 == 0) << i;
        EXPECT_TRUE(read[i].timed) << i;
        EXPECT_EQ(read[i].clock, platform::EventClock::Server) << i;
    }
}

// The chosen level's thumbnail shows every block at least 3:1 (relative
// luminance) against the floor around it: each block is measured at its
// centre, the floor as the middle of the thumbnail's pixels clear of the
// blocks, the frame, and the caption and the bat at its bottom.
TEST_F(StartGameWindowFixture, TheThumbnailsBlocksStandOutFromTheirFloor)
{
    ShowMapAtTheFirstLevel();
    SaveScreen("start_game_thumbnail");
    const ContentKit::LevelSource level =
        ContentKit::LevelSourceReader::ReadFile(ContentKit::LevelSourceFiles()[0][0].string());
    ASSERT_FALSE(level.blocks.empty());
    // The thumbnail's cell maps the field (x -80 .. 80, y -95 .. 105) onto
    // 128 x 128 pixels, drawn one to one.
    const VantorEngine::Vector2 at = window->picture->area->GetAbsolutePosition() + VantorEngine::Vector2(18.0f, 14.0f);
    std::vector<std::pair<int, int>> centres;
    for (const ContentKit::SourceBlock& block : level.blocks)
        centres.push_back(
            {int((block.position[0] + 80.0f) / 160.0f * 128.0f), int((block.position[1] + 95.0f) / 200.0f * 128.0f)});
    const auto luminance = [&](int x, int y) {
        const GUITest::Rgb c = At(int(at.x) + x, int(at.y) + y);
        return TestSupport::RelativeLuminance(c.r, c.g, c.b);
    };
    std::vector<double> floor;
    for (int y = 36; y < 122; ++y)
        for (int x = 6; x < 122; ++x) {
            bool clear = true;
            for (const auto& [cx, cy] : centres)
                clear = clear && (std::abs(x - cx) > 6 || std::abs(y - cy) > 4);
            if (clear)
                floor.push_back(luminance(x, y));
        }
    ASSERT_GT(floor.size(), 500u);
    const double ground = TestSupport::Median(floor);
    double weakest = 21.0;
    for (const auto& [cx, cy] : centres)
        weakest = std::min(weakest, TestSupport::ContrastRatio(luminance(cx, cy), ground));
    std::printf("thumbnail: floor luminance %.3f, weakest block %.2f:1\n", ground, weakest);
    EXPECT_GE(weakest, 3.0);
}

TEST_F(StartGameWindowPointerTest, TheDifficultyBoxesSetTheProfilesDifficulty)
{
    MakeWindow();
    Ann().difficulty = 1;
    window->Show(true, false);
    Frames(6);
    EXPECT_TRUE(window->boxes[1]->checked);
    for (int box : {2, 0, 0}) {
        ClickSeen(window->boxes[box]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(window->boxes[i]->checked, i == box) << box;
        EXPECT_EQ(Reread()->activeProfile->difficulty, box);
    }
    // Back is reported a frame late too.
    ClickSeen(window->backButton);
    MenuFrame();
    EXPECT_EQ(window->reportedResult, GUIStartGameWindow::ResultBack);
}

TEST_F(StartGameWindowFixture, TheChangeDifficultyNoticeComesOnceAfterAGameOverAboveEasy)
{
    struct Case {
        int32_t difficulty;
        uint8_t gameOverSeen;
        bool notice;
    };
    const Case cases[] = {{1, 1, true}, {2, 1, true}, {0, 1, false}, {1, 0, false}};
    MakeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Ann().difficulty = c.difficulty;
        Ann().gameOverSeen = c.gameOverSeen;
        Ann().difficultyOfferPending = 1;
        window->Show(true, false);
        EXPECT_EQ(window->changeDifficultyWindow->root->IsShown(), c.notice);
        EXPECT_EQ(window->container->IsShown(), !c.notice);
        if (!c.notice) {
            window->Show(false, false);
            continue;
        }
        // Shown once: the flag is cleared and saved.
        EXPECT_EQ(Reread()->activeProfile->difficultyOfferPending, 0);
        Frames(8);
        SaveScreen("change_difficulty");
        // The notice's title and lines over its window.
        EXPECT_GT(LightPixels(144, 280, 656, 420), 400);
        Press(Enter);
        MenuFrame();
        EXPECT_FALSE(window->changeDifficultyWindow->root->IsShown());
        EXPECT_TRUE(window->container->IsShown());
        EXPECT_NE(Map(), "");
        window->Show(false, false);
        window->Show(true, false);
        EXPECT_FALSE(window->changeDifficultyWindow->root->IsShown());
        window->Show(false, false);
    }
}

// The notice's title and its five lines, which suggest an easier difficulty
// after a game over, exist in every language and fit the notice's window.
TEST_F(StartGameWindowFixture, TheChangeDifficultyNoticeFitsItsWindowInEveryLanguage)
{
    using Corvalid::GUIMenuText;
    for (const char* language : {"en", "ru", "ge", "fr", "it", "sp"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        std::vector<std::pair<int32_t, std::u16string>> lines = {
            {GUIMenuText::FontTitle, texts->GetText("CHANGE_DIFFICULTY_TITLE")}};
        for (int32_t i = 0; i <= 4; ++i)
            lines.emplace_back(GUIMenuText::FontBody, texts->GetTextNumbered("CHANGE_DIFFICULTY_", i));
        for (const auto& [font, text] : lines) {
            EXPECT_NE(text, u"UNKNOWN");
            EXPECT_LE(GUIMenuText::Width(fonts.get(), font, text), 512.0f - 48.0f);
        }
    }
}

// The level's caption and the difficulty words in every language, measured
// as the fonts draw them: the caption keeps 4 units clear of the brass edge
// the thumbnail draws round itself, with the widest level number the shipped
// stages have; a difficulty word 4 units clear of its box's rim. The window
// is left as a picture per language.
TEST_F(StartGameWindowFixture, TheCaptionAndTheDifficultyWordsFitTheirRoomsInEveryLanguage)
{
    using Corvalid::GUIMenuText;
    // The thumbnail stands at (18, 14) of the frame, 128 wide, inside a brass
    // edge of 4; the caption is centred on x 79.5 of the frame. Its room, in
    // the frame's units:
    constexpr float ThumbnailLeft = 18.0f, ThumbnailRight = 146.0f, Edge = 4.0f, CaptionCentre = 79.5f;
    constexpr float Clearance = 4.0f;
    constexpr float RoomLeft = ThumbnailLeft + Edge + Clearance, RoomRight = ThumbnailRight - Edge - Clearance;
    // A box's picture draws its rim 7 of its 128 pixels in from each side.
    constexpr float BoxRim = 7.0f / 128.0f;
    size_t stages = 0, levels = 0;
    for (const auto& stage : ContentKit::LevelSourceFiles()) {
        ++stages;
        levels = std::max(levels, stage.size());
    }
    for (const char* language : {"en", "ge", "fr", "sp", "it", "ru"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        ShowMapAtTheFirstLevel();
        SaveScreen(std::string("start_game_") + language);

        const std::u16string widest = texts->GetText("GAME_PANEL_LEVEL") + u" " + GUIMenuText::Number(stages) + u"-" +
                                      GUIMenuText::Number(levels);
        const float half = GUIMenuText::Width(fonts.get(), GUIMenuText::FontHighlight, widest) * 0.5f;
        EXPECT_GE(CaptionCentre - half, RoomLeft);
        EXPECT_LE(CaptionCentre + half, RoomRight);
        // On screen, the first level's caption leaves the brass edges and the
        // clearance inside them free of its letters.
        const VantorEngine::Vector2 frameAt = window->picture->frame->GetAbsolutePosition();
        const auto letters = [&](float left, float right) {
            return Count(int(frameAt.x + left), int(frameAt.y + 18.0f), int(frameAt.x + right), int(frameAt.y + 44.0f),
                         [](const GUITest::Rgb& c) { return c.r > 220 && c.g > 170; });
        };
        EXPECT_GT(letters(RoomLeft, RoomRight), 40);
        EXPECT_EQ(letters(ThumbnailLeft - Edge, RoomLeft), 0);
        EXPECT_EQ(letters(RoomRight, ThumbnailRight + Edge), 0);

        const char* const words[3] = {"DIFFICULTY_EASY", "DIFFICULTY_NORMAL", "DIFFICULTY_HARD"};
        for (int i = 0; i < 3; ++i) {
            const char* key = words[i];
            SCOPED_TRACE(key);
            const float room = window->boxes[i]->size.x * (1.0f - 2.0f * BoxRim) - 2.0f * Clearance;
            EXPECT_NE(texts->GetText(key), u"UNKNOWN");
            EXPECT_LE(GUIMenuText::Width(fonts.get(), GUIMenuText::FontBody, texts->GetText(key)), room);
        }
        window.reset();
    }
}

TEST_F(StartGameWindowFixture, WithASavedGameTheButtonsContinueOrSuspendAndThePictureIsHidden)
{
    MakeWindow();
    Reached(1, 3);
    ASSERT_TRUE(Ann().SetSavedGame(1, 2, 3, 500, 10.0f));
    window->Show(true, false);
    Frames(6);
    SaveScreen("start_game_saved");
    EXPECT_FALSE(window->picture->area->IsShown());
    EXPECT_EQ(window->backButton->position.x, 53.0f);
    EXPECT_EQ(window->startButton->position.x, 595.0f);
    // The picture stands for the saved game's stage: its checkpoint.
    EXPECT_EQ(window->GetCurrentElement(), 5u);
}

TEST_F(StartGameWindowFixture, RevealModeUncoversTheNewStageUpToItsCheckpointAndDisablesTheMap)
{
    MakeWindow();
    Reached(1, 0);
    window->Show(true, true);
    EXPECT_FALSE(window->difficultyBackground->IsShown());
    // The map ends at the first checkpoint of the stage before the reached one.
    EXPECT_EQ(Map(), "0-0p");
    Frames(20);
    EXPECT_EQ(window->reveal, 0);
    // The stage is uncovered up to its checkpoint, which is selected; the
    // path ahead of it follows as in the normal map.
    EXPECT_EQ(Map().substr(0, 29), "0-0p 0-1p 0-2p 0-3p 0-4p 1-0S");
    for (size_t i = 0; i <= 5; ++i)
        EXPECT_TRUE(window->elements[i]->disabled) << i;
}

} // namespace MenusTest
