// The first stage played as a player plays it, one level per case so that
// the levels run side by side: a name typed into the welcome window, Start
// Game in the main menu, Start on the level map (where the profile's reached
// level is selected: the first level for a new profile, the next one after
// each won level), then the level with the mouse, its level-complete tally
// closed with a key, and what follows: the next level of the stage at once,
// or after the stage's last level the stage-complete window and the level map
// that reveals the next stage. Along the first level the player pauses and
// resumes with P and opens and closes the in-game options with Escape; the
// tips that open are read and closed with ENTER. Only the first level is
// drawn as it is played; the others are played without drawing.
#include "tests/game/ingame/GameFlowFixture.h"

#include "game/ingame/GUIInGameWindow.h"
#include "game/ingame/GUILevelCompleteWindow.h"
#include "game/ingame/GUIPauseWindow.h"
#include "game/ingame/GUIStageCompleteWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIStartGameWindow.h"
#include "game/playfield/GameGeometry.h"
#include "game/session/LevelInfo.h"
#include "game/widgets/GUIAnimationControl.h"

#include "engine/core/Timer.h"
#include "engine/gui/GUIButton.h"

using namespace Corvalid;
namespace Key = platform::DeviceKey;

namespace InGameTests {
namespace {

class StagePlayPointerTest : public GameFlowFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    // A case for a level the data set does not have builds no game.
    void SetUp() override
    {
        // From the test program itself: the fixture has already set the
        // program folder to the installation it copies.
        const std::filesystem::path dist =
            std::filesystem::path(platform::ProgramPath()).parent_path() / ".." / "dist" / "data";
        if (!std::filesystem::exists(dist / "levels" / "stage0" / ("level" + std::to_string(GetParam()) + ".map")))
            GTEST_SKIP() << "no level " << GetParam() + 1 << " in the first stage";
        GameFlowFixture::SetUp();
    }

    // P pauses under the overlay and P resumes; Escape opens the options over
    // the paused level and Escape closes them again; play goes on each time.
    void PauseAndOptions()
    {
        InGameMenu& menu = *game->inGameMenu;
        GameLogic& level = *game->gameLogic;
        auto resumed = [&] { return level.state == LevelPlaying && !level.transitionActive; };

        Press(Key::P);
        EXPECT_EQ(level.state, LevelPaused);
        EXPECT_TRUE(menu.pauseWindow->window->IsShown());
        const float clock = level.levelTimer->GetTime();
        for (int i = 0; i < 10; ++i)
            Frame();
        Frame(true);
        Save("paused");
        EXPECT_EQ(level.levelTimer->GetTime(), clock) << "the level's clock stands while paused";
        EXPECT_GT(WhitePixels(200, 270, 600, 340), 20) << "the pause text";
        Press(Key::P);
        // Play resumes after a second's ramp and the overlay fades out over a
        // second of its own frames: the two may end a frame apart.
        EXPECT_TRUE(FramesUntil(100, [&] { return resumed() && !menu.pauseWindow->window->IsShown(); }));
        EXPECT_FALSE(menu.pauseWindow->window->IsShown());

        Press(Key::Escape);
        EXPECT_TRUE(menu.inGameWindow->root->IsShown());
        EXPECT_EQ(level.state, LevelPaused);
        for (int i = 0; i < 30; ++i)
            Frame();
        Frame(true);
        Save("options");
        EXPECT_GT(WhitePixels(144, 440, 656, 480), 50) << "the options' title";
        Press(Key::Escape);
        EXPECT_FALSE(menu.inGameWindow->root->IsShown());
        EXPECT_TRUE(FramesUntil(100, resumed));
        EXPECT_TRUE(menu.IsLevelInPlay());
    }
};

TEST_P(StagePlayPointerTest, ALevelOfTheFirstStageIsStartedFromTheMainMenuAndPlayedToWhatFollows)
{
    const int32_t index = GetParam();
    Game& g = *game;
    const int32_t levels = g.levelManager->GetLevelCount(0);
    if (index >= levels)
        GTEST_SKIP() << "the first stage has " << levels << " levels";
    Profile* player = TypeName("Ann");
    ASSERT_NE(player, nullptr);
    // The levels before this one were won in the cases before it.
    const uint32_t played[6] = {2, 2, 20, 20, 0, 0};
    for (int32_t before = 0; before < index; ++before)
        player->RecordLevelResult(0, before, 40.0f, played);
    player->reachedLevel = index;
    player->selectedLevel = index;
    player->Save();

    InGameMenu& menu = *g.inGameMenu;
    GUIMainMenuWindow& mainWindow = *g.mainMenu->mainMenuWindow;
    ASSERT_TRUE(FramesUntil(100, [&] { return mainWindow.root->IsShown() && mainWindow.control->done; }));
    ClickAt(mainWindow.startGameButton);
    GUIStartGameWindow& map = *g.mainMenu->startGameWindow;
    ASSERT_TRUE(map.IsShown());
    for (int i = 0; i < 30; ++i)
        Frame();
    ClickAt(map.startButton);
    ASSERT_TRUE(FramesUntil(20, [&] { return g.gameLogic != nullptr; }));
    EXPECT_FALSE(map.IsShown());
    GameLogic& level = *g.gameLogic;
    ASSERT_EQ(level.levelInfo.stage, 0);
    ASSERT_EQ(level.levelInfo.level, index);

    // The first level is played drawn; the others are the same play without
    // pictures, up to the one picture of the stage's end.
    SetDrawing(index == 0);
    if (index == 0) {
        // Once the first ball is under way and no tip is open.
        for (int i = 0; i < 3000 && (playFrames < 100 || !menu.IsLevelInPlay()); ++i)
            PlayFrame();
        ASSERT_TRUE(menu.IsLevelInPlay());
        PauseAndOptions();
    }
    const int32_t end = PlayToTheEnd();
    ASSERT_EQ(end, LevelComplete) << playFrames * 0.05f << " s of play, " << level.geometry->mustDestroyCount
                                  << " blocks left, " << level.lives << " lives";
    if (index == 0) {
        EXPECT_GE(tipsRead, 1) << "the tip at the start of the game";
    }

    // The tally, shown whole with a key after its first second, then a key.
    GUILevelCompleteWindow& levelWindow = *menu.levelCompleteWindow;
    ASSERT_TRUE(FramesUntil(200, [&] { return levelWindow.root->IsShown(); }));
    ASSERT_TRUE(FramesUntil(100, [&] { return levelWindow.tallyTime > 1.05f; }));
    Press(Key::Enter);
    ASSERT_TRUE(FramesUntil(200, [&] { return !levelWindow.root->IsShown() || levelWindow.done; }));

    if (index + 1 < levels) {
        // The next level of the stage follows at once.
        ASSERT_TRUE(FramesUntil(50, [&] { return g.gameLogic && g.gameLogic->levelInfo.level == index + 1; }));
        EXPECT_EQ(g.gameLogic->levelInfo.stage, 0);
        EXPECT_EQ(player->reachedLevel, index + 1);
        EXPECT_TRUE(menu.rootWindow->IsShown());
        EXPECT_FALSE(map.IsShown());
        return;
    }

    // The stage is complete: its tally, then the level map reveals the next stage.
    GUIStageCompleteWindow& stageWindow = *menu.stageCompleteWindow;
    ASSERT_TRUE(FramesUntil(200, [&] { return stageWindow.root->IsShown(); }));
    ASSERT_TRUE(FramesUntil(6000, [&] { return stageWindow.afterTallyTime > 2.1f; }));
    SetDrawing(true);
    Frame(true);
    Save("stage_one_complete");
    EXPECT_GT(WhitePixels(250, 498, 550, 530), 100) << "the title over the stage tally";
    EXPECT_EQ(player->reachedStage, 1);
    EXPECT_EQ(player->reachedLevel, 0);
    Press(Key::Enter);
    ASSERT_TRUE(FramesUntil(50, [&] { return map.IsShown(); }));
    EXPECT_EQ(g.gameLogic, nullptr);
    EXPECT_TRUE(player->hasSavedGame) << "the next stage waits as the saved game";
    EXPECT_EQ(player->savedStage, 1);
    EXPECT_EQ(player->savedLevel, 0);
}

// One case per level; a stage holds at most eighteen.
INSTANTIATE_TEST_SUITE_P(FirstStage, StagePlayPointerTest, ::testing::Range(0, 18));

} // namespace
} // namespace InGameTests
