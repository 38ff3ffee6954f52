// A game session driven through the task queue: the game carries out the
// tasks the menus would queue, in their order, and reaches the menus through
// its screens (recorded here in their place). The levels are
// those of the default data set.
#include "game/session/GameSession.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/app/Game.h"
#include "game/app/TaskRunner.h"
#include "game/app/TaskScreens.h"
#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/playfield/GameLogic.h"
#include "game/session/HighScores.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/Task.h"
#include "game/session/TaskPlanner.h"

#include "engine/Engine.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "gametools/ScoreKeeper.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Corvalid;

namespace {

// What the tasks show, in order; ShowInGameMenu runs on the level loader.
class RecordedScreens : public TaskScreens {
public:
    void ShowMainMenu(bool visible) override { calls.push_back(visible ? "main menu" : "main menu hidden"); }
    void ShowLevelError() override { calls.push_back("level error"); }
    void ShowHighScores(const HighScoreEntry* entry) override
    {
        calls.push_back(entry ? "high scores with entry" : "high scores");
    }
    void ShowLevelMap() override
    {
        calls.push_back("level map");
        if (queueFromLevelMap)
            taskPlanner->ShowMainMenu(false);
    }
    void ShowInGameMenu(GameLogic* level, bool show) override
    {
        calls.push_back(level ? "in-game " + std::to_string(level->levelInfo.stage + 1) + "-" +
                                    std::to_string(level->levelInfo.level + 1) + (show ? "" : " hidden")
                              : "in-game none");
    }

    std::vector<std::string> calls;
    // Queues a task on this planner while the level map is being shown.
    TaskPlanner* taskPlanner = nullptr;
    bool queueFromLevelMap = false;
};

class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fonts and texts the game starts with (no glyphs: nothing is drawn).
        for (const auto& [code, height] : {std::tuple<const char*, int>{"en", 10}, {"ru", 20}}) {
            std::string fonts = "13 2\r\n";
            for (int i = 0; i < 13; ++i)
                fonts += "data\\fonts\\none.fnt fonts\\none.tga fonts\\none_alpha.tga " + std::to_string(height + i) +
                         " 0.3 1 0\r\n";
            temp.Write(std::string("program/data/fonts_") + code + ".ini", fonts);
            temp.Write(std::string("program/data/texts_") + code + ".ini", "\xEF\xBB\xBF[TITLE]\r\nTitle\r\n");
        }
        ContentKit::WriteLevelsData(temp.File("program"));
        ContentKit::WriteSceneryData(temp.File("program"));
        StartGame();
    }
    void TearDown() override { game.reset(); }

    // A game whose tasks show on the recorded screens, with Ann playing.
    void StartGame()
    {
        game = std::make_unique<Game>(GameModeGame);
        screens = RecordedScreens();
        screens.taskPlanner = game->taskPlanner;
        game->taskRunner->screens = &screens;
        player = game->profileManager->SelectOrCreate(u"Ann");
        game->profileManager->activeProfile = player;
    }
    void Drain() { game->taskRunner->ProcessTasks(); }

    // The active profile as its file holds it.
    std::unique_ptr<Profile> OnDisk() const
    {
        return std::make_unique<Profile>(game->engine->log, game->engine->fileManager, player->fileName,
                                         game->userDataFolder);
    }

    // Other tests' windows share the display and may move the focus in
    // between: the change is injected until the window reports it.
    bool Focus(bool on)
    {
        for (int tries = 0; tries < 50; ++tries) {
            platform::TestSeam::InjectFocus(*game->engine->window->handle, on);
            platform::Message message;
            while (platform::MessagePump::Peek(message))
                platform::MessagePump::Dispatch(message);
            if (game->engine->window->HasFocus() == on)
                return true;
        }
        return false;
    }

    // Calls recorded since the last look.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> calls;
        calls.swap(screens.calls);
        return calls;
    }

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
    RecordedScreens screens;
    std::unique_ptr<Game> game;
    Profile* player = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(GameSessionTest, TheTasksOfASessionRunInTheirOrder)
{
    TaskPlanner& tasks = *game->taskPlanner;
    GameSession& session = *game->gameSession;
    EXPECT_EQ(4, session.lives);
    player->difficulty = 2;

    tasks.ShowMainMenu(true);
    tasks.NewGame();
    tasks.StartLevel(0, 0);
    Drain();
    EXPECT_EQ((Calls{"main menu", "in-game 1-1"}), Shown());
    EXPECT_TRUE(tasks.tasks.empty());
    ASSERT_NE(nullptr, game->gameLogic);
    EXPECT_EQ(3, session.lives) << "difficulty 2 starts with 3 lives";
    EXPECT_EQ(3, game->gameLogic->lives);
    EXPECT_EQ(2, game->gameLogic->difficulty);

    // The level ends with its result kept and the next starts in the same drain.
    game->gameLogic->lives = 2;
    game->gameLogic->scoreKeeper->runningScore = 700;
    game->gameLogic->levelTimer->Reset(12.5f);
    game->gameLogic->levelTimer->Pause(true);
    tasks.EndLevel(true);
    tasks.StartLevel(0, 1);
    Drain();
    EXPECT_EQ((Calls{"in-game none", "in-game 1-2"}), Shown());
    EXPECT_EQ(2, session.lives);
    EXPECT_EQ(700, session.score);
    EXPECT_NEAR(12.5f, session.time, 0.01f);
    ASSERT_NE(nullptr, game->gameLogic);
    EXPECT_EQ(700, game->gameLogic->scoreAtStart);

    // Leaving a level keeps the session as it was before it.
    game->gameLogic->lives = 0;
    game->gameLogic->scoreKeeper->runningScore = 5000;
    tasks.EndLevel(false);
    tasks.SaveGame(0, 1);
    Drain();
    EXPECT_EQ(Calls{"in-game none"}, Shown());
    EXPECT_EQ(nullptr, game->gameLogic);
    EXPECT_EQ(2, session.lives);
    EXPECT_EQ(700, session.score);
    ASSERT_TRUE(player->hasSavedGame);
    const auto saved = OnDisk();
    EXPECT_TRUE(saved->hasSavedGame);
    EXPECT_EQ(std::make_tuple(0, 1, 2, 700),
              std::make_tuple(saved->savedStage, saved->savedLevel, saved->savedLives, saved->savedScore));
    EXPECT_NEAR(12.5f, saved->savedTime, 0.01f);

    // A task queued while a task runs comes after those already queued; an
    // unknown task is only popped.
    screens.queueFromLevelMap = true;
    tasks.AddHighScore();
    tasks.ShowLevelMap();
    tasks.tasks.push_back(new Task{99});
    tasks.NewGame();
    Drain();
    EXPECT_EQ((Calls{"high scores with entry", "level map", "main menu hidden"}), Shown());
    EXPECT_TRUE(tasks.tasks.empty());
    EXPECT_EQ(3, session.lives);
    EXPECT_EQ(0, session.score);
}

TEST_F(GameSessionTest, ALevelThatFailsShowsTheLevelErrorAndLeavesNoLevelOpen)
{
    const std::string map = temp.File("program/data/levels/stage0/level2.map");
    ASSERT_TRUE(std::filesystem::remove(map));
    TaskPlanner& tasks = *game->taskPlanner;
    tasks.StartLevel(0, 1);
    tasks.StartLevel(0, 2);
    tasks.StartLevel(12, 0);
    tasks.StartLevel(0, 0);
    Drain();
    EXPECT_EQ((Calls{"in-game 1-2", "in-game none", "level error", "level error", "in-game 1-1"}), Shown())
        << "the open level is closed first; a level missing from the lists fails too; the next one loads";
    ASSERT_NE(nullptr, game->gameLogic);
    EXPECT_EQ(0, game->gameLogic->levelInfo.level);
    EXPECT_TRUE(tasks.tasks.empty());
}

TEST_F(GameSessionTest, AContinuedSavedGameStaysOnDiskUntilItsLevelEndsAndALevelThatFailsConsumesIt)
{
    ASSERT_TRUE(player->SetSavedGame(0, 2, 2, 900, 30.0f));
    game->taskPlanner->ContinueGame();
    Drain();
    EXPECT_EQ(Calls{"in-game 1-3"}, Shown());
    ASSERT_NE(nullptr, game->gameLogic);
    EXPECT_EQ(2, game->gameLogic->lives);
    EXPECT_EQ(900, game->gameLogic->scoreKeeper->runningScore);
    EXPECT_NEAR(30.0f, game->gameSession->time, 0.01f);
    // A crash or a power cut during the level finds the run where it started.
    {
        const auto saved = OnDisk();
        ASSERT_TRUE(saved->hasSavedGame);
        EXPECT_EQ(std::make_tuple(0, 2, 2, 900),
                  std::make_tuple(saved->savedStage, saved->savedLevel, saved->savedLives, saved->savedScore));
    }
    // The level's end uses it up; the next level starts without it.
    game->taskPlanner->EndLevel(true);
    game->taskPlanner->StartLevel(0, 3);
    Drain();
    EXPECT_FALSE(player->hasSavedGame);
    EXPECT_FALSE(OnDisk()->hasSavedGame);

    // Leaving replaces it with the level left.
    game->taskPlanner->EndLevel(false);
    game->taskPlanner->SaveGame(0, 3);
    Drain();
    ASSERT_TRUE(OnDisk()->hasSavedGame);
    EXPECT_EQ(3, OnDisk()->savedLevel);

    // A level that fails to load consumes it.
    ASSERT_TRUE(player->SetSavedGame(0, 2, 2, 900, 30.0f));
    const std::string map = temp.File("program/data/levels/stage0/level2.map");
    ASSERT_TRUE(std::filesystem::remove(map));
    Shown();
    game->taskPlanner->ContinueGame();
    Drain();
    EXPECT_EQ(Calls{"level error"}, Shown());
    EXPECT_EQ(nullptr, game->gameLogic);
    EXPECT_FALSE(player->hasSavedGame);
    EXPECT_FALSE(OnDisk()->hasSavedGame);
}

TEST_F(GameSessionTest, ShutDownDropsPendingTasksAndSavesTheLevelsStart)
{
    // The session the level started from: lives 4, score 0.
    game->taskPlanner->StartLevel(0, 1);
    Drain();
    ASSERT_NE(nullptr, game->gameLogic);
    GameLogic& level = *game->gameLogic;
    level.lives = 1;
    level.scoreKeeper->runningScore = 2500;
    // Queued but never carried out: the level's result is not kept.
    game->taskPlanner->EndLevel(true);
    game->ShutDown();
    EXPECT_TRUE(game->taskPlanner->tasks.empty());
    const auto saved = OnDisk();
    ASSERT_TRUE(saved->hasSavedGame);
    EXPECT_EQ(std::make_tuple(0, 1, 4, 0),
              std::make_tuple(saved->savedStage, saved->savedLevel, saved->savedLives, saved->savedScore));
}

TEST_F(GameSessionTest, AtShutDownAnOpenLevelBecomesTheSavedGameUnlessTheGameIsLost)
{
    enum Window { NoWindow, GameComplete };
    const struct {
        const char* what;
        int32_t state;
        bool transition;
        int32_t target;
        Window window;
        bool saved;
        bool scored;
    } cases[] = {
        {"playing", LevelPlaying, false, 0, NoWindow, true, false},
        {"paused", LevelPaused, false, 0, NoWindow, true, false},
        {"resuming", LevelPaused, true, LevelPlaying, NoWindow, true, false},
        {"completing", LevelPlaying, true, LevelComplete, NoWindow, true, false},
        {"under a result window", LevelComplete, false, 0, NoWindow, true, false},
        {"under the game-complete window", LevelComplete, false, 0, GameComplete, true, true},
        {"running out into game over", LevelPlaying, true, LevelGameOver, NoWindow, false, true},
        {"game over", LevelGameOver, false, 0, NoWindow, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The run was continued from a saved game of an earlier level, with
        // lives 3, score 400 and 20 seconds.
        ASSERT_TRUE(player->SetSavedGame(0, 0, 3, 400, 20.0f));
        game->taskPlanner->ContinueGame();
        Drain();
        ASSERT_NE(nullptr, game->gameLogic);
        game->gameLogic->lives = 1;
        game->gameLogic->scoreKeeper->runningScore = 2600;
        game->gameLogic->state = c.state;
        game->gameLogic->transitionActive = c.transition;
        game->gameLogic->transitionTarget = c.target;
        if (c.window == GameComplete)
            game->inGameMenu->gameCompleteWindow->root->flags |= VantorEngine::GUIWindowFlags::Visible;
        game->ShutDown();
        const auto saved = OnDisk();
        EXPECT_EQ(c.saved, bool(saved->hasSavedGame));
        if (c.saved) {
            EXPECT_EQ(std::make_tuple(0, 0, 3, 400),
                      std::make_tuple(saved->savedStage, saved->savedLevel, saved->savedLives, saved->savedScore));
        }
        HighScores table(game->userDataFolder, game->engine->log, game->engine->fileManager);
        const bool scored = std::any_of(table.entries.begin(), table.entries.end(), [](const auto& entry) {
            return entry->score == 2600 && entry->name == u"Ann";
        });
        EXPECT_EQ(c.scored, scored) << "the final score goes into the table once the game has ended";
        // The next case runs on a game of its own, over an empty table.
        game.reset();
        std::filesystem::remove(temp.File("data/Brindlecraft/Saltmere/usersdata/highscores.hsf"));
        StartGame();
    }
    EXPECT_NO_THROW(game.reset()) << "no level, nothing saved";
}

TEST_F(GameSessionTest, LosingTheFocusInPlayPausesTheLevelOnceAndItsReturnLeavesItPaused)
{
    game->taskPlanner->StartLevel(0, 1);
    Drain();
    ASSERT_NE(nullptr, game->gameLogic);
    GameLogic& level = *game->gameLogic;
    const auto focus = [&](bool on) { ASSERT_TRUE(Focus(on)); };
    focus(false);
    game->Frame();
    EXPECT_TRUE(game->focus->pausedByFocus);
    EXPECT_EQ(LevelPaused, level.state) << "the pause shows in the frame the focus went";
    EXPECT_TRUE(level.levelTimer->paused);
    game->Frame();
    EXPECT_EQ(LevelPaused, level.state);
    EXPECT_FALSE(level.transitionActive) << "paused once";

    focus(true);
    game->Frame();
    EXPECT_FALSE(game->focus->pausedByFocus);
    EXPECT_EQ(LevelPaused, level.state) << "the player resumes";
    EXPECT_TRUE(level.levelTimer->paused);
}

TEST_F(GameSessionTest, LosingTheFocusWhileALevelCompletesStopsOnlyItsClock)
{
    game->taskPlanner->StartLevel(0, 1);
    Drain();
    ASSERT_NE(nullptr, game->gameLogic);
    GameLogic& level = *game->gameLogic;
    // The clock runs (the first ball was launched) and the level completes.
    level.levelTimer->Reset(5.0f);
    level.SetState(LevelComplete);
    ASSERT_TRUE(Focus(false));
    game->Frame();
    EXPECT_TRUE(level.transitionActive);
    EXPECT_EQ(LevelComplete, level.transitionTarget);
    EXPECT_TRUE(level.levelTimer->paused);
    ASSERT_TRUE(Focus(true));
    game->Frame();
    EXPECT_FALSE(level.levelTimer->paused) << "the clock has its state back";
}

} // namespace
