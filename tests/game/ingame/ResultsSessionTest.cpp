// The end of a whole game: the last level of the data set's last stage is
// won in a running game, its level-, stage- and game-complete windows follow
// one another through the input seam as the in-game controller drives them,
// and the tasks it then queues put the final score, bonuses included, into
// the high-score table; the files on disk hold the results.
#include "game/app/Game.h"
#include "game/app/TaskRunner.h"
#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/GUILevelCompleteWindow.h"
#include "game/ingame/GUIStageCompleteWindow.h"
#include "game/playfield/GameLogic.h"
#include "game/session/HighScoreEntry.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIWindow.h"
#include "gametools/ScoreKeeper.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/ResultsData.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/dataset/TextsData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Corvalid;

namespace {

class ResultsSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fonts without glyphs: the windows measure and queue their texts.
        std::string fonts = "13 2\r\n";
        for (int i = 0; i < 13; ++i)
            fonts += "data\\fonts\\none.fnt fonts\\none.tga fonts\\none_alpha.tga " + std::to_string(10 + i) +
                     " 0.3 1 0\r\n";
        temp.Write("program/data/fonts_en.ini", fonts);
        ContentKit::WriteTextsData(temp.File("program"));
        ContentKit::WriteLevelsData(temp.File("program"));
        ContentKit::WriteSceneryData(temp.File("program"));
        ContentKit::WriteResultsData(temp.File("program"));
        game = std::make_unique<Game>(GameModeGame);
        player = game->profileManager->SelectOrCreate(u"Ann");
        game->profileManager->activeProfile = player;
    }
    void TearDown() override { game.reset(); }

    void Pump()
    {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }

    // Program frames with the windows' updates and renders until done is
    // set; a key goes in through the input seam every half second.
    bool RunUntilDone(const std::function<void()>& update, const std::function<void()>& render,
                      const std::function<bool()>& done)
    {
        VantorEngine::Engine& engine = *game->engine;
        for (int frame = 0; frame < 2000; ++frame) {
            const bool key = frame % 10 == 9;
            platform::TestSeam::InjectFocus(*engine.window->handle, true);
            if (key)
                platform::TestSeam::InjectKey(*engine.window->handle, 0x1C, true);
            Pump();
            engine.controls->Update();
            engine.timeManager->frameTime = 0.05f;
            update();
            render();
            engine.controls->EndFrame();
            if (key) {
                platform::TestSeam::InjectKey(*engine.window->handle, 0x1C, false);
                Pump();
            }
            if (done())
                return true;
        }
        return false;
    }

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
    std::unique_ptr<Game> game;
    Profile* player = nullptr;
};

TEST_F(ResultsSessionTest, TheLastLevelWonLeadsThroughTheThreeWindowsToAHighScore)
{
    Game& g = *game;
    const int32_t lastStage = g.levelManager->GetStageCount() - 1;
    const int32_t lastLevel = g.levelManager->GetLevelCount(lastStage) - 1;
    // The stage's other levels were played before.
    const uint32_t played[6] = {4, 4, 30, 30, 0, 0};
    for (int32_t level = 0; level < lastLevel; ++level)
        player->RecordLevelResult(lastStage, level, 40.0f, played);

    GUILevelCompleteWindow levelWindow(g.gameTexts, g.engine, g.guiHelper, g.fonts, g.gameSounds, g.profileManager,
                                       nullptr);
    GUIStageCompleteWindow stageWindow(g.gameTexts, g.engine, g.guiHelper, g.fonts, g.gameSounds, g.profileManager,
                                       g.levelManager, nullptr);
    GUIGameCompleteWindow gameWindow(g.gameTexts, g.engine, g.guiHelper, g.fonts, g.gameSounds, g.profileManager,
                                     nullptr);

    g.taskPlanner->NewGame();
    g.taskPlanner->StartLevel(lastStage, lastLevel);
    game->taskRunner->ProcessTasks();
    ASSERT_NE(nullptr, g.gameLogic);
    GameLogic& level = *g.gameLogic;
    gameWindow.LoadBackground(true);
    level.scoreKeeper->runningScore = 25000;
    level.levelTimer->Reset(35.0f);
    level.levelTimer->Pause(true);
    level.state = LevelComplete;

    // The level-complete window records the result and pays its bonuses.
    levelWindow.Show(&level, true, false);
    ASSERT_TRUE(RunUntilDone([&] { levelWindow.Update(); }, [&] { levelWindow.Render(); },
                             [&] { return levelWindow.done != 0; }));
    const int32_t afterLevel = level.scoreKeeper->runningScore;
    EXPECT_GT(afterLevel, 25000) << "the ace time was beaten";

    // Then the stage-complete window.
    levelWindow.Show(nullptr, false, true);
    stageWindow.Show(true, level.scoreKeeper, lastStage, level.lives, false);
    ASSERT_TRUE(RunUntilDone([&] { stageWindow.Update(); }, [&] { stageWindow.Render(); },
                             [&] { return stageWindow.done != 0; }));
    const int32_t afterStage = level.scoreKeeper->runningScore;
    EXPECT_GT(afterStage, afterLevel);

    // The game was not completed before: the game-complete window, which adds nothing.
    ASSERT_EQ(0, player->gameCompleted);
    stageWindow.Show(false, nullptr, 0, 0, true);
    gameWindow.Show(true);
    ASSERT_TRUE(
        RunUntilDone([&] { gameWindow.Update(); }, [&] { gameWindow.Render(); }, [&] { return gameWindow.done != 0; }));
    EXPECT_EQ(afterStage, level.scoreKeeper->runningScore);
    EXPECT_EQ(1, gameWindow.firstToComplete);

    // What the controller queues when the game-complete window is done.
    g.taskPlanner->EndLevel(true);
    g.taskPlanner->AddHighScore();
    g.taskPlanner->NewGame();
    game->taskRunner->ProcessTasks();
    EXPECT_EQ(nullptr, g.gameLogic);
    ASSERT_FALSE(g.highScores->entries.empty());
    EXPECT_EQ(uint32_t(afterStage), g.highScores->entries[0]->score);
    EXPECT_EQ(u"Ann", g.highScores->entries[0]->name);

    // The files on disk.
    HighScores table(g.userDataFolder, g.engine->log, g.engine->fileManager);
    ASSERT_FALSE(table.entries.empty());
    EXPECT_EQ(uint32_t(afterStage), table.entries[0]->score);
    EXPECT_EQ(u"Ann", table.entries[0]->name);
    Profile saved(g.engine->log, g.engine->fileManager, player->fileName, g.userDataFolder);
    EXPECT_EQ(1, saved.gameCompleted);
    EXPECT_NEAR(40.0f * lastLevel + 35.0f, saved.GetStageTime(lastStage), 0.01f);
    EXPECT_NEAR(35.0f, saved.totalTime, 0.01f);
    ProfileManager list(g.userDataFolder, g.engine->log, g.engine->fileManager, g.engine->config, nullptr,
                        g.levelManager);
    float best = 0.0f;
    std::u16string holder;
    ASSERT_TRUE(list.GetLevelTime(lastStage, lastLevel, best, holder));
    EXPECT_NEAR(35.0f, best, 0.01f);
    ASSERT_TRUE(list.GetStageTime(lastStage, best, holder));
    EXPECT_NEAR(40.0f * lastLevel + 35.0f, best, 0.01f);
    EXPECT_EQ(u"Ann", holder);
}

} // namespace
