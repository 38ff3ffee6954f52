// A whole game to its end in the game program: a player whose profile has
// reached the last level of the data set's last stage plays it with the
// mouse through the input seam; the in-game controller then shows the
// level-complete tally, the stage-complete tally and the game-complete
// window, each closed with a key, and its tasks end the run in the high-score
// table with the name the player typed in the welcome window. The files on
// disk hold the results. The last stage and level are read from the level
// lists, so the test follows the data set as it grows.
#include "tests/game/ingame/GameFlowFixture.h"

#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/GUIGamePanelWindow.h"
#include "game/ingame/GUILevelCompleteWindow.h"
#include "game/ingame/GUIStageCompleteWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/playfield/GameGeometry.h"
#include "game/session/GameSession.h"
#include "game/session/HighScoreEntry.h"
#include "game/session/HighScores.h"
#include "game/session/LevelResult.h"
#include "game/session/TaskPlanner.h"

#include "engine/core/Timer.h"
#include "engine/gui/GUIButton.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"

#include <numeric>

using namespace Corvalid;
namespace Key = platform::DeviceKey;

namespace InGameTests {
namespace {

class GameEndPointerTest : public GameFlowFixture {};

TEST_F(GameEndPointerTest, TheLastLevelPlayedToItsEndLeadsThroughTheThreeWindowsToTheHighScoreTable)
{
    Profile* player = TypeName("Marina");
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->name, u"Marina");
    Game& g = *game;
    InGameMenu& menu = *g.inGameMenu;
    const int32_t lastStage = g.levelManager->GetStageCount() - 1;
    const int32_t lastLevel = g.levelManager->GetLevelCount(lastStage) - 1;
    ASSERT_GE(lastLevel, 0);

    // The profile has played its way there: the stage's other levels are won.
    player->reachedStage = lastStage;
    player->reachedLevel = lastLevel;
    player->selectedStage = lastStage;
    player->selectedLevel = lastLevel;
    const uint32_t played[6] = {4, 4, 30, 30, 1, 1};
    for (int32_t level = 0; level < lastLevel; ++level)
        player->RecordLevelResult(lastStage, level, 40.0f, played);
    player->Save();

    // Started as the level map starts a level: the menu goes, a new game, the level.
    g.taskPlanner->ShowMainMenu(false);
    g.taskPlanner->NewGame();
    g.taskPlanner->StartLevel(lastStage, lastLevel);
    ASSERT_TRUE(FramesUntil(10, [&] { return g.gameLogic != nullptr; }));
    GameLogic& level = *g.gameLogic;
    ASSERT_EQ(level.levelInfo.stage, lastStage);
    ASSERT_EQ(level.levelInfo.level, lastLevel);
    EXPECT_EQ(menu.gameLogic, &level);

    // The play is not what this case looks at: it is played without drawing.
    SetDrawing(false);
    const int32_t end = PlayToTheEnd();
    SetDrawing(true);
    ASSERT_EQ(end, LevelComplete) << playFrames * 0.05f << " s of play, " << level.geometry->mustDestroyCount
                                  << " blocks left, " << level.lives << " lives";
    const int32_t scoreInPlay = level.scoreKeeper->runningScore;
    const float levelTime = level.levelTimer->GetTime();
    // The level ends once the blocks that must go are gone: how many of the
    // others (chests, mine and rail blocks) went before depends on the play.
    const uint32_t countedBlocks = uint32_t(level.countedBlocks);
    const uint32_t countedDestroyed = uint32_t(level.countedBlocksDestroyed);
    EXPECT_GT(countedDestroyed, 0u);
    EXPECT_LE(countedDestroyed, countedBlocks);

    // The level-complete window counts its bonuses into the score; a key
    // after its first second shows the whole tally at once.
    GUILevelCompleteWindow& levelWindow = *menu.levelCompleteWindow;
    ASSERT_TRUE(FramesUntil(200, [&] { return levelWindow.root->IsShown(); }));
    EXPECT_EQ(menu.gameCompleted, 1);
    ASSERT_TRUE(FramesUntil(100, [&] { return levelWindow.tallyTime > 1.05f; }));
    Press(Key::Enter);
    ASSERT_TRUE(FramesUntil(100, [&] { return levelWindow.afterTallyTime > 0.5f; }));
    Frame(true);
    Save("level_complete");
    EXPECT_GT(WhitePixels(250, 498, 550, 530), 100) << "the title over the tally";
    EXPECT_GT(WhitePixels(100, 463, 700, 480), 50) << "the times";
    const uint32_t counted = std::accumulate(std::begin(levelWindow.counted), std::end(levelWindow.counted), 0u);
    EXPECT_EQ(uint32_t(level.scoreKeeper->runningScore - scoreInPlay), counted) << "the tally adds what it shows";
    const int32_t yourSecs = int32_t(levelTime), aceSecs = int32_t(level.levelInfo.referenceTime);
    EXPECT_EQ(levelWindow.counted[0],
              uint32_t(std::max(aceSecs - yourSecs, 0) *
                       level.scoreKeeper->GetPoints(GameTools::ScoreEvent::TimeBonusPerSecond)));
    EXPECT_EQ(player->reachedStage, lastStage + 1) << "the end of the game is reached";
    // Done one and a half seconds after the tally, without another key.

    // The stage-complete window follows.
    GUIStageCompleteWindow& stageWindow = *menu.stageCompleteWindow;
    ASSERT_TRUE(FramesUntil(200, [&] { return stageWindow.root->IsShown(); }));
    EXPECT_FALSE(levelWindow.root->IsShown());
    // A key after the first second shows the whole tally at once.
    ASSERT_TRUE(FramesUntil(100, [&] { return stageWindow.tallyTime > 1.05f; }));
    Press(Key::Enter);
    ASSERT_TRUE(FramesUntil(100, [&] { return stageWindow.afterTallyTime > 0.5f; }));
    Frame(true);
    Save("stage_complete");
    EXPECT_GT(WhitePixels(250, 498, 550, 530), 100) << "the title over the stage tally";
    const int32_t afterLevel = scoreInPlay + int32_t(counted);
    const uint32_t stageCounted = std::accumulate(std::begin(stageWindow.counted), std::end(stageWindow.counted), 0u);
    EXPECT_EQ(uint32_t(level.scoreKeeper->runningScore - afterLevel), stageCounted);
    EXPECT_GT(stageWindow.counted[1], 0u) << "the lives bonus";
    // Done two seconds after the tally, without another key.

    // This profile completes the game first: the game-complete window.
    GUIGameCompleteWindow& gameWindow = *menu.gameCompleteWindow;
    ASSERT_TRUE(FramesUntil(200, [&] { return gameWindow.root->IsShown(); }));
    EXPECT_FALSE(stageWindow.root->IsShown());
    EXPECT_EQ(gameWindow.firstToComplete, 1);
    ASSERT_TRUE(FramesUntil(100, [&] { return gameWindow.tallyTime > 0.55f; }));
    Press(Key::Enter);
    ASSERT_TRUE(gameWindow.root->IsShown()) << "the first key only completes the lines";
    ASSERT_TRUE(FramesUntil(3000, [&] { return gameWindow.afterTallyTime > 3.3f; }));
    Frame(true);
    Save("game_complete");
    EXPECT_GT(WhitePixels(250, 498, 550, 530), 100) << "the title over the picture";
    for (const VantorEngine::GUIWindow* counter :
         {menu.gamePanelWindow->rocketCounter, menu.gamePanelWindow->torpedoCounter, menu.gamePanelWindow->railCounter})
        EXPECT_FALSE(counter->IsShown()) << "no gun's count over the title";
    EXPECT_GT(WhitePixels(150, 440, 650, 470), 100) << "the typed lines";
    const int32_t finalScore = level.scoreKeeper->runningScore;
    EXPECT_EQ(finalScore, afterLevel + int32_t(stageCounted)) << "the last window adds nothing";
    Press(Key::Enter);

    // The run ends in the high-score table with the new entry highlighted.
    GUIHighScoresWindow& scores = *g.mainMenu->highScoresWindow;
    ASSERT_TRUE(FramesUntil(50, [&] { return scores.IsShown(); }));
    EXPECT_EQ(g.gameLogic, nullptr);
    EXPECT_FALSE(menu.rootWindow->IsShown());
    ASSERT_NE(scores.highlighted, nullptr);
    EXPECT_EQ(scores.highlighted->name, u"Marina");
    EXPECT_EQ(scores.highlighted->score, uint32_t(finalScore));
    EXPECT_EQ(g.gameSession->score, 0) << "a new game was prepared";
    ASSERT_TRUE(FramesUntil(200, [&] { return scores.highlightFrame->IsShown(); }));
    for (int i = 0; i < 60; ++i)
        Frame();
    Frame(true);
    Save("high_scores");
    const VantorEngine::Vector2 row = scores.highlightFrame->GetAbsolutePosition();
    int golden = 0;
    for (int y = int(row.y) + 4; y < int(row.y) + 26; ++y)
        for (int x = int(row.x) + 40; x < int(row.x) + 470; ++x) {
            const GUITest::Rgb c = At(x, y);
            golden += c.r > 180 && c.g > 140 && c.r > c.b + 60;
        }
    EXPECT_GT(golden, 100) << "the new entry's name and score in the highlight's gold";
    ClickAt(scores.button);
    EXPECT_FALSE(scores.IsShown());
    EXPECT_TRUE(g.mainMenu->mainMenuWindow->root->IsShown());

    // The files on disk: the profile, the best times and the high scores.
    const Profile saved(g.engine->log, g.engine->fileManager, player->fileName, g.userDataFolder);
    EXPECT_EQ(saved.gameCompleted, 1);
    EXPECT_EQ(saved.reachedStage, lastStage + 1);
    EXPECT_NEAR(saved.totalTime, levelTime, 0.01f);
    EXPECT_NEAR(saved.GetStageTime(lastStage), 40.0f * float(lastLevel) + levelTime, 0.01f);
    const auto best = std::find_if(saved.bestResults.begin(), saved.bestResults.end(),
                                   [&](const LevelResult& r) { return r.stage == lastStage && r.level == lastLevel; });
    ASSERT_NE(best, saved.bestResults.end());
    EXPECT_NEAR(best->time, levelTime, 0.01f);
    EXPECT_EQ(best->counters[LevelResult::CountedBlocks], countedBlocks);
    EXPECT_EQ(best->counters[LevelResult::CountedBlocksDestroyed], countedDestroyed);
    const ProfileManager list(g.userDataFolder, g.engine->log, g.engine->fileManager, g.engine->config, nullptr,
                              g.levelManager);
    float time = 0.0f;
    std::u16string holder;
    ASSERT_TRUE(list.GetLevelTime(lastStage, lastLevel, time, holder));
    EXPECT_NEAR(time, levelTime, 0.01f);
    EXPECT_EQ(holder, u"Marina");
    ASSERT_TRUE(list.GetStageTime(lastStage, time, holder));
    EXPECT_NEAR(time, 40.0f * float(lastLevel) + levelTime, 0.01f);
    EXPECT_EQ(holder, u"Marina");
    const HighScores table(g.userDataFolder, g.engine->log, g.engine->fileManager);
    ASSERT_FALSE(table.entries.empty());
    EXPECT_EQ(table.entries[0]->name, u"Marina");
    EXPECT_EQ(table.entries[0]->score, uint32_t(finalScore));
}

} // namespace
} // namespace InGameTests
