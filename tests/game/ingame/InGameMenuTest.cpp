// The in-game controller over a level of the data set, driven through the
// input seam: the panel follows the level, caught things float up and fade,
// P pauses and resumes, Escape opens the options and the leave question, the
// run-out into game over is not interrupted, and each tip shows once.
#include "tests/game/ingame/InGameFixture.h"

#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/GUIGameInscription.h"
#include "game/ingame/GUIGameOverWindow.h"
#include "game/ingame/GUIGamePanelWindow.h"
#include "game/ingame/GUIInGameTipsWindow.h"
#include "game/ingame/GUIInGameWindow.h"
#include "game/ingame/GUILeaveGameWindow.h"
#include "game/ingame/GUILevelCompleteWindow.h"
#include "game/ingame/GUIPauseWindow.h"
#include "game/ingame/GUIStageCompleteWindow.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Gun.h"
#include "game/session/Task.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "gametools/ScoreKeeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

using namespace Corvalid;
using namespace InGameTests;
namespace Key = platform::DeviceKey;

namespace {

class InGameMenuTest : public InGameFixture {
protected:
    // Bright, light pixels of a rectangle (top-left origin): drawn text.
    int WhitePixels(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const
    {
        int count = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                const SceneryTest::Rgb c = At(x, y);
                count += c.r > 200 && c.g > 190 && c.b > 140;
            }
        return count;
    }
    // The tasks queued, as (type, flag, stage, level); the queue is emptied.
    std::vector<std::vector<int>> TakeTasks()
    {
        std::vector<std::vector<int>> taken;
        for (const Task* task : tasks->tasks)
            taken.push_back({task->type, task->keepResult || task->visible, task->stage, task->level});
        while (!tasks->tasks.empty())
            tasks->PopTask();
        return taken;
    }
};

TEST_F(InGameMenuTest, ThePanelShowsTheLevelsLivesScoreAndNumberAndSlidesAGunsCounterIn)
{
    GameLogic& logic = Play(0, 1);
    GUIGamePanelWindow& panel = *menu->gamePanelWindow;
    Step(0.02f, 5);
    ASSERT_TRUE(panel.panelRoot->IsShown());
    EXPECT_EQ(panel.gameLogic, &logic);
    SavePicture("ingame_panel");

    // The panel lies along the bottom edge, a blue-green plate over the level.
    const SceneryTest::Rgb plate = Mean(300, 560, 320, 566);
    EXPECT_GT(plate.b, plate.r) << plate.r << " " << plate.g << " " << plate.b;
    // Lives, score and level are written on it in white.
    EXPECT_GT(WhitePixels(40, 555, 200, 598), 20) << "lives";
    EXPECT_GT(WhitePixels(280, 555, 520, 598), 20) << "score";
    EXPECT_GT(WhitePixels(620, 555, 770, 598), 20) << "level";

    // A longer score takes more room; the text follows the level's score.
    const int shortScore = WhitePixels(280, 555, 520, 598);
    logic.scoreKeeper->runningScore = 888888888;
    Step();
    EXPECT_GT(WhitePixels(280, 555, 520, 598), shortScore + 20);

    // No counter shows while the guns are empty; charges slide the rocket
    // counter down from the top edge, holder first.
    EXPECT_FALSE(panel.rocketCounter->IsShown());
    const SceneryTest::Rgb topBefore = Mean(700, 0, 790, 60);
    logic.guns[1]->charges = 7;
    Step(0.02f, 3);
    EXPECT_GT(panel.holderSlide[0], 0.0f);
    EXPECT_FALSE(panel.rocketCounter->IsShown()) << "nothing is seen before the holder is 60 units out";
    Step(0.05f, 30);
    EXPECT_TRUE(panel.rocketCounter->IsShown());
    EXPECT_TRUE(panel.rocketHolder->IsShown());
    EXPECT_FLOAT_EQ(panel.counterSlide[0], GUIGamePanelWindow::SlideLimit);
    EXPECT_FLOAT_EQ(panel.rocketCounter->position.y, -GUIGamePanelWindow::SlideLimit);
    EXPECT_FALSE(panel.torpedoCounter->IsShown());
    const SceneryTest::Rgb topAfter = Mean(700, 0, 790, 60);
    EXPECT_GT(std::abs(topAfter.r - topBefore.r) + std::abs(topAfter.g - topBefore.g) +
                  std::abs(topAfter.b - topBefore.b),
              30)
        << "the counter hangs in the top right corner";
    int countPixels = 0;
    for (uint32_t y = 35; y < 62; ++y)
        for (uint32_t x = 722; x < 765; ++x)
            countPixels += At(x, y).r > 200 && At(x, y).g > 170;
    EXPECT_GT(countPixels, 3) << "its count";
    SavePicture("ingame_panel_rocket_counter");
    // Without charges both slide back and vanish.
    logic.guns[1]->charges = 0;
    Step(0.05f, 40);
    EXPECT_FALSE(panel.rocketCounter->IsShown());
    EXPECT_FALSE(panel.rocketHolder->IsShown());
    EXPECT_EQ(panel.counterSlide[0], 0.0f);
}

// After a bonus life seven faces come and go at random; a click lets those
// that are up finish their visit and ends the show.
TEST_F(InGameMenuTest, ABonusLifeStartsTheFacesShowAndAClickEndsIt)
{
    GameLogic& logic = Play(0, 0);
    GUIGamePanelWindow& panel = *menu->gamePanelWindow;
    Step(0.02f, 3);
    EXPECT_TRUE(panel.faceDelays.empty());
    logic.lifeGained = true;
    Step();
    ASSERT_EQ(panel.faceDelays.size(), 7u);
    const auto facesUp = [&] {
        int up = 0;
        for (VantorEngine::GUIWindow* face : panel.faceWindows)
            up += face->IsShown();
        return up;
    };
    int mostUp = 0;
    for (int frame = 0; frame < 160; ++frame) {
        Step(0.1f);
        mostUp = std::max(mostUp, facesUp());
    }
    EXPECT_GT(mostUp, 0) << "faces come within 15 s";
    // Paused, the show waits.
    logic.SetPaused(true);
    Step();
    const std::vector<float> delays = panel.faceDelays;
    Step(0.1f, 5);
    EXPECT_EQ(panel.faceDelays, delays);
    logic.SetPaused(false);
    Step(0.1f, 12);
    for (int frame = 0; frame < 200 && facesUp() == 0; ++frame)
        Step(0.05f);
    ASSERT_GT(facesUp(), 0);
    SavePicture("ingame_faces");

    Focus();
    platform::TestSeam::InjectMouseButton(*engine->window->handle, platform::DeviceButton::Left, true);
    Pump();
    Step();
    platform::TestSeam::InjectMouseButton(*engine->window->handle, platform::DeviceButton::Left, false);
    Pump();
    EXPECT_TRUE(panel.facesStopped);
    // A face still waiting for its first visit (up to 15 s) makes it, and
    // leaves after its one to two seconds up.
    for (int frame = 0; frame < 250 && !panel.faceDelays.empty(); ++frame)
        Step(0.1f);
    EXPECT_TRUE(panel.faceDelays.empty()) << "the show is over";
    EXPECT_EQ(facesUp(), 0);
    Step(0.1f, 30);
    EXPECT_EQ(facesUp(), 0) << "no face comes back";
}

TEST_F(InGameMenuTest, CaughtThingsFloatUpNewestOnTopAndFadeWithinEightTenthsOfASecond)
{
    GameLogic& logic = Play(0, 0);
    GUIGamePanelWindow& panel = *menu->gamePanelWindow;
    Step(0.02f, 3);
    // Two pick-ups at one spot in one frame, a life and then a jewel.
    logic.bonusEvents.push_back(new BonusEvent{0, 0.0f, -20.0f, 0.0f});
    logic.bonusEvents.push_back(new BonusEvent{10, 0.0f, -20.0f, 0.0f});
    logic.bonusEvents.push_back(new BonusEvent{99, 0.0f, -20.0f, 0.0f});
    Step();
    EXPECT_TRUE(logic.bonusEvents.empty());
    ASSERT_EQ(panel.inscriptions.size(), 3u);
    // Newest first: the unknown type, then the jewel, then the life.
    const GUIGameInscription& unknown = *panel.inscriptions[0];
    const GUIGameInscription& jewel = *panel.inscriptions[1];
    const GUIGameInscription& life = *panel.inscriptions[2];
    EXPECT_TRUE(unknown.text.empty());
    EXPECT_FLOAT_EQ(unknown.colour.x, 1.0f);
    EXPECT_EQ(life.text, texts->GetText("GAME_PANEL_HELP_BONUS_LIFE"));
    EXPECT_NEAR(life.colour.x, 128.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(life.colour.y, 1.0f, 1e-5f);
    const int32_t points = logic.scoreKeeper->GetPoints(GameTools::ScoreEvent(1));
    EXPECT_GT(points, 0);
    const std::string digits = std::to_string(points);
    EXPECT_NE(jewel.text.find(std::u16string(digits.begin(), digits.end())), std::u16string::npos);
    EXPECT_EQ(jewel.text.find(u"|"), std::u16string::npos);
    // The jewel found the life's place taken and moved off it.
    EXPECT_FALSE(VantorEngine::BoundingBox::Intersects(jewel.box, life.box) && jewel.box.worldMin.y > 60.0f &&
                 jewel.box.worldMax.y < 190.0f)
        << "placed apart when inside the band";
    EXPECT_FLOAT_EQ(jewel.box.centre.x, life.box.centre.x) << "moved straight down or up first";

    // They rise 45 units a second, stay opaque until 8/15 s, then fade.
    const float startY = life.position.y;
    Step(0.1f, 4);
    ASSERT_EQ(panel.inscriptions.size(), 3u);
    EXPECT_NEAR(life.position.y - startY, 45.0f * 0.4f, 0.01f);
    EXPECT_FLOAT_EQ(life.alpha, 1.0f);
    Step(0.1f, 2);
    ASSERT_EQ(panel.inscriptions.size(), 3u);
    EXPECT_NEAR(life.alpha, 3.0f - 3.75f * 0.62f, 1e-3f);
    Step(0.1f, 2);
    EXPECT_TRUE(panel.inscriptions.empty()) << "gone at 0.82 s";

    // While the panel is hidden they neither age nor move.
    logic.bonusEvents.push_back(new BonusEvent{1, 0.0f, -20.0f, 0.0f});
    Step();
    ASSERT_EQ(panel.inscriptions.size(), 1u);
    const float age = panel.inscriptions[0]->age;
    menu->Show(nullptr, false);
    Step(0.1f, 10);
    ASSERT_EQ(panel.inscriptions.size(), 1u);
    EXPECT_FLOAT_EQ(panel.inscriptions[0]->age, age);
}

TEST_F(InGameMenuTest, PPausesUnderADarkOverlayAndResumesWithTheOneSecondSpeedUp)
{
    GameLogic& logic = Play(0, 0);
    Step(0.02f, 10);
    const SceneryTest::Rgb before = Mean(100, 100, 700, 500);
    Press(Key::P);
    EXPECT_EQ(logic.state, LevelPaused);
    GUIPauseWindow& pause = *menu->pauseWindow;
    EXPECT_TRUE(pause.window->IsShown());
    EXPECT_TRUE(pause.paused);
    EXPECT_FLOAT_EQ(pause.fade, 1.0f) << "at full strength at once";
    Step(0.1f, 5);
    SavePicture("ingame_pause");
    const SceneryTest::Rgb paused = Mean(100, 100, 700, 500);
    EXPECT_LT(paused.r + paused.g + paused.b, before.r + before.g + before.b);
    EXPECT_GT(WhitePixels(200, 250, 600, 350), 20) << "the pause text";

    // SPACE resumes: the level speeds up over one second, the overlay fades out.
    Press(Key::Space);
    EXPECT_TRUE(logic.transitionActive);
    EXPECT_EQ(logic.transitionTarget, LevelPlaying);
    EXPECT_FALSE(pause.paused);
    Step(0.1f, 4);
    EXPECT_NEAR(pause.fade, 1.0f - pause.fadeTime, 1e-5f);
    EXPECT_TRUE(pause.window->IsShown());
    Step(0.1f, 8);
    EXPECT_EQ(logic.state, LevelPlaying);
    EXPECT_FALSE(logic.transitionActive);
    EXPECT_FALSE(pause.window->IsShown()) << "hidden once faded out";

    // Paused again during the fade-out: full strength at once.
    Press(Key::P);
    Step(0.1f, 3);
    Press(Key::P);
    Step(0.1f, 3);
    Press(Key::P);
    EXPECT_FLOAT_EQ(pause.fade, 1.0f);
}

// Pausing during the run-out into game over would make the level run it
// again on resume (the bat bursts twice, the music restarts): the key waits.
// Game over is recorded in the profile once, when it begins.
TEST_F(InGameMenuTest, GameOverRunsOutUnpausedSavesItsFlagOnceAndEndsTheLevelAfterTwoSeconds)
{
    GameLogic& logic = Play(0, 0, 1);
    Step(0.02f, 5);
    logic.SetState(LevelGameOver);
    ASSERT_TRUE(logic.transitionActive);
    for (int key : {Key::P, Key::Space}) {
        Press(key);
        EXPECT_NE(logic.state, LevelPaused) << key;
        EXPECT_FALSE(menu->pauseWindow->paused) << key;
        EXPECT_TRUE(logic.transitionActive && logic.transitionTarget == LevelGameOver) << key;
    }
    Press(Key::Escape);
    EXPECT_FALSE(menu->inGameWindow->root->IsShown());
    Step(0.1f, 12);
    ASSERT_EQ(logic.state, LevelGameOver);
    Step();
    GUIGameOverWindow& gameOver = *menu->gameOverWindow;
    ASSERT_TRUE(gameOver.window->IsShown());
    EXPECT_EQ(OnDisk()->gameOverSeen, 1);
    EXPECT_TRUE(TakeTasks().empty());

    // No further writes while the text stands.
    std::filesystem::remove(ProfileFile());
    Step(0.1f, 5);
    EXPECT_FALSE(std::filesystem::exists(ProfileFile())) << "the profile is written once, not every frame";
    SavePicture("ingame_game_over");
    EXPECT_GT(WhitePixels(200, 250, 600, 350), 20) << "the game-over text";
    for (int frame = 0; frame < 30 && !gameOver.done; ++frame) {
        EXPECT_TRUE(TakeTasks().empty());
        Step(0.1f);
    }
    ASSERT_TRUE(gameOver.done);
    EXPECT_GT(gameOver.timer, 2.0f);
    EXPECT_LT(gameOver.timer, 2.11f);
    EXPECT_TRUE(TakeTasks().empty());
    // The tasks follow in the next frame (and end the level in the one after).
    Step();
    EXPECT_EQ(TakeTasks(), (std::vector<std::vector<int>>{
                               {TaskEndLevel, 1, 0, 0}, {TaskAddHighScore, 0, 0, 0}, {TaskNewGame, 0, 0, 0}}));
}

// The sliders apply at once and write the profile when let go (or when the
// window closes), not in every frame of a drag.
TEST_F(InGameMenuTest, TheOptionsChangeVolumesAndBatSpeedAndWriteTheProfileWhenASliderIsLetGo)
{
    GameLogic& logic = Play(0, 0);
    Step(0.02f, 5);
    Press(Key::Escape);
    GUIInGameWindow& options = *menu->inGameWindow;
    ASSERT_TRUE(options.root->IsShown());
    EXPECT_EQ(logic.state, LevelPaused);
    EXPECT_TRUE(engine->controls->cursorVisible) << "the pointer is shown";
    EXPECT_FALSE(menu->IsLevelInPlay());
    EXPECT_NEAR(options.soundSlider->value, sounds->soundVolume, 0.001f);
    EXPECT_NEAR(options.mouseSpeedSlider->value, 0.4f, 0.001f);
    Step(0.1f, 4);
    SavePicture("ingame_options");

    std::filesystem::remove(ProfileFile());
    // Three frames of dragging the sound slider.
    for (float value : {0.5f, 0.4f, 0.3f}) {
        options.soundSlider->value = value;
        options.soundSlider->dragging = true;
        Step();
        EXPECT_NEAR(sounds->soundVolume, value, 0.002f);
        EXPECT_NEAR(player->settings.soundVolume, value, 0.002f);
    }
    EXPECT_FALSE(std::filesystem::exists(ProfileFile())) << "not written while dragged";
    Step();
    ASSERT_TRUE(std::filesystem::exists(ProfileFile())) << "written when let go";
    EXPECT_NEAR(OnDisk()->settings.soundVolume, 0.3f, 0.002f);

    // Music and bat speed; a change below 0.001 writes nothing.
    std::filesystem::remove(ProfileFile());
    options.musicSlider->value = sounds->musicVolume + 0.0005f;
    Step();
    EXPECT_FALSE(std::filesystem::exists(ProfileFile()));
    options.musicSlider->value = 0.6f;
    options.mouseSpeedSlider->value = 0.75f;
    Step();
    EXPECT_NEAR(sounds->musicVolume, 0.6f, 0.002f);
    EXPECT_EQ(engine->config->GetValueString("c_bat_speed").substr(0, 4), "0.75");
    EXPECT_NEAR(variables.c_bat_speed, 0.75f, 0.001f);
    const auto disk = OnDisk();
    EXPECT_NEAR(disk->settings.musicVolume, 0.6f, 0.002f);
    EXPECT_NEAR(disk->settings.batSpeed, 0.75f, 0.002f);

    // A drag still held when the window closes reaches the file as it closes.
    std::filesystem::remove(ProfileFile());
    options.musicSlider->value = 0.2f;
    options.musicSlider->dragging = true;
    Step();
    EXPECT_FALSE(std::filesystem::exists(ProfileFile()));
    options.musicSlider->dragging = true;
    Press(Key::Escape);
    EXPECT_FALSE(options.root->IsShown());
    ASSERT_TRUE(std::filesystem::exists(ProfileFile()));
    EXPECT_NEAR(OnDisk()->settings.musicVolume, 0.2f, 0.002f);
    // Escape returned to the game: the level resumes.
    EXPECT_TRUE(logic.transitionActive);
    EXPECT_EQ(logic.transitionTarget, LevelPlaying);
    Step(0.1f, 12);
    EXPECT_EQ(logic.state, LevelPlaying);
    EXPECT_TRUE(menu->IsLevelInPlay());
}

TEST_F(InGameMenuTest, LeavingEndsTheLevelAndStoresItsStartAsTheSavedGame)
{
    GameLogic& logic = Play(0, 1);
    Step(0.02f, 5);
    // Escape while paused with P opens the options and hides the overlay at once.
    Press(Key::P);
    ASSERT_TRUE(menu->pauseWindow->window->IsShown());
    Press(Key::Escape);
    EXPECT_FALSE(menu->pauseWindow->window->IsShown());
    ASSERT_TRUE(menu->inGameWindow->root->IsShown());

    // Exit asks; Escape there means stay, and play resumes.
    menu->inGameWindow->exitButton->clicked = true;
    Step();
    GUILeaveGameWindow& leave = *menu->leaveGameWindow;
    ASSERT_TRUE(leave.IsShown());
    EXPECT_FALSE(menu->inGameWindow->root->IsShown());
    EXPECT_EQ(logic.state, LevelPaused);
    Step(0.1f, 4);
    SavePicture("ingame_leave");
    Press(Key::Escape);
    EXPECT_FALSE(leave.IsShown());
    EXPECT_TRUE(TakeTasks().empty());
    Step(0.1f, 12);
    EXPECT_EQ(logic.state, LevelPlaying);

    // Enter leaves: the level ends without its result and its start becomes the saved game.
    Press(Key::Escape);
    menu->inGameWindow->exitButton->clicked = true;
    Step();
    ASSERT_TRUE(leave.IsShown());
    // The click's key-release block holds until the button is up.
    Step();
    Press(Key::Enter);
    EXPECT_EQ(
        TakeTasks(),
        (std::vector<std::vector<int>>{
            {TaskEndLevel, 0, 0, 0}, {TaskSaveGame, 0, 0, 1}, {TaskNewGame, 0, 0, 0}, {TaskShowMainMenu, 1, 0, 0}}));
}

TEST_F(InGameMenuTest, EachTipShowsOncePerProfileWhileTipsAreOn)
{
    player->shownTips = 0;
    player->showTips = 1;
    GameLogic& first = Play(0, 0);
    // The first bat rises before the level asks for its tip.
    for (int frame = 0; frame < 500 && !first.bat->risen; ++frame)
        Step(0.02f);
    ASSERT_TRUE(first.bat->risen);
    Step(0.02f, 2);
    EXPECT_EQ(menu->pendingTip, TipStartGame);
    Step(0.02f, 6);
    GUIInGameTipsWindow& tips = *menu->tipsWindow;
    ASSERT_TRUE(tips.root->IsShown()) << "0.1 s after the bat stands";
    EXPECT_EQ(tips.tip, TipStartGame);
    Step(0.02f, 2);
    EXPECT_EQ(first.state, LevelPaused);
    EXPECT_EQ(OnDisk()->shownTips, 1 << TipStartGame);
    Step(0.1f, 8);
    SavePicture("ingame_tip_start");
    EXPECT_GT(WhitePixels(150, 160, 650, 420), 50) << "the tip's text";

    // Enter closes it and play resumes; a bonus falling brings the next tip.
    Press(Key::Enter);
    EXPECT_FALSE(tips.root->IsShown());
    Step(0.1f, 12);
    EXPECT_EQ(first.state, LevelPlaying);
    first.bonusFalling = true;
    Step(0.1f, 8);
    ASSERT_TRUE(tips.root->IsShown());
    EXPECT_EQ(tips.tip, TipCollectBonuses);
    // Unticking the box and pressing OK switches tips off in the profile.
    tips.showTipsBox->checked = false;
    tips.okButton->clicked = true;
    Step();
    // The controller closes it in the next frame.
    Step();
    EXPECT_FALSE(tips.root->IsShown());
    EXPECT_EQ(OnDisk()->showTips, 0);
    EXPECT_EQ(OnDisk()->shownTips, (1 << TipStartGame) | (1 << TipCollectBonuses));

    // No tip with tips off, and the tips seen never come back.
    first.jewelFalling = true;
    Step(0.1f, 20);
    EXPECT_FALSE(tips.root->IsShown());
    player->showTips = 1;
    GameLogic& again = Play(0, 0);
    again.bonusFalling = true;
    Step(0.1f, 20);
    EXPECT_FALSE(tips.root->IsShown());
    again.minesPresent = true;
    Step(0.1f, 8);
    ASSERT_TRUE(tips.root->IsShown());
    EXPECT_EQ(tips.tip, TipMines);
}

// A won level moves the profile on and leads, through the result windows,
// to the next level, the level map of a new stage or the high scores.
TEST_F(InGameMenuTest, AWonLevelRecordsTheProgressAndLeadsThroughTheResultWindows)
{
    const int32_t lastOfFirst = levels->GetLevelCount(0) - 1;
    const auto win = [&](GameLogic& logic) {
        logic.SetState(LevelComplete);
        for (int frame = 0; frame < 40 && logic.state != LevelComplete; ++frame)
            Step(0.1f);
        ASSERT_EQ(logic.state, LevelComplete);
        Step();
    };

    // The last level of the first stage, reached for the first time.
    GameLogic& stageEnd = Play(0, lastOfFirst);
    Step(0.02f, 3);
    win(stageEnd);
    ASSERT_TRUE(menu->levelCompleteWindow->root->IsShown());
    EXPECT_FALSE(menu->levelCompleteWindow->nextLevelFollows);
    EXPECT_EQ(std::make_tuple(player->reachedStage, player->reachedLevel), std::make_tuple(1, 0));
    EXPECT_EQ(std::make_tuple(player->selectedStage, player->selectedLevel), std::make_tuple(1, 0));
    EXPECT_EQ(OnDisk()->reachedStage, 1);
    EXPECT_TRUE(menu->newStageReached);
    Press(Key::P);
    EXPECT_FALSE(menu->pauseWindow->paused) << "no pause over a result window";
    menu->levelCompleteWindow->done = 1;
    Step();
    EXPECT_FALSE(menu->levelCompleteWindow->root->IsShown());
    ASSERT_TRUE(menu->stageCompleteWindow->root->IsShown());
    EXPECT_EQ(menu->stageCompleteWindow->stage, 0);
    EXPECT_TRUE(TakeTasks().empty());
    menu->stageCompleteWindow->done = 1;
    Step();
    EXPECT_EQ(TakeTasks(), (std::vector<std::vector<int>>{
                               {TaskEndLevel, 1, 0, 0}, {TaskSaveGame, 0, 1, 0}, {TaskShowLevelMap, 0, 0, 0}}));

    // Replaying the first level never lowers what was reached; the next level follows directly.
    GameLogic& first = Play(0, 0);
    Step(0.02f, 3);
    win(first);
    ASSERT_TRUE(menu->levelCompleteWindow->root->IsShown());
    EXPECT_TRUE(menu->levelCompleteWindow->nextLevelFollows);
    EXPECT_EQ(std::make_tuple(player->reachedStage, player->reachedLevel), std::make_tuple(1, 0));
    EXPECT_EQ(std::make_tuple(player->selectedStage, player->selectedLevel), std::make_tuple(0, 1));
    menu->levelCompleteWindow->done = 1;
    Step();
    EXPECT_EQ(TakeTasks(), (std::vector<std::vector<int>>{{TaskEndLevel, 1, 0, 0}, {TaskStartLevel, 0, 0, 1}}));

    // The last level of the last stage: the game-complete window once, then the high scores.
    const int32_t lastStage = levels->GetStageCount() - 1;
    GameLogic& finale = Play(lastStage, levels->GetLevelCount(lastStage) - 1);
    Step(0.02f, 3);
    win(finale);
    EXPECT_TRUE(menu->gameCompleted);
    EXPECT_FALSE(menu->newStageReached);
    EXPECT_EQ(player->reachedStage, levels->GetStageCount());
    menu->levelCompleteWindow->done = 1;
    Step();
    menu->stageCompleteWindow->done = 1;
    Step();
    EXPECT_FALSE(menu->stageCompleteWindow->root->IsShown());
    ASSERT_TRUE(menu->gameCompleteWindow->root->IsShown());
    EXPECT_TRUE(TakeTasks().empty());
    menu->gameCompleteWindow->done = 1;
    Step();
    EXPECT_EQ(TakeTasks(), (std::vector<std::vector<int>>{
                               {TaskEndLevel, 1, 0, 0}, {TaskAddHighScore, 0, 0, 0}, {TaskNewGame, 0, 0, 0}}));
}

// A gun that still holds charges when the last level is won would slide its
// counter down over the tallies' titles: the counters stay off the panel from
// the level tally to the game-complete screen, whose title stands alone, and
// come back with the next level.
TEST_F(InGameMenuTest, TheTalliesShowNoGunCounterOverTheirTitles)
{
    const int32_t lastStage = levels->GetStageCount() - 1;
    GameLogic& finale = Play(lastStage, levels->GetLevelCount(lastStage) - 1);
    GUIGamePanelWindow& panel = *menu->gamePanelWindow;
    // Warm pixels (the counter's gold, the count) where the rail counter hangs
    // at the top edge, above where the title's letters are.
    const auto warmUnderCounter = [&] {
        int count = 0;
        for (uint32_t y = 12; y < 64; ++y)
            for (uint32_t x = 360; x < 472; ++x) {
                const SceneryTest::Rgb c = At(x, y);
                count += c.r > 110 && c.r > c.b + 30;
            }
        return count;
    };
    finale.guns[2]->charges = 1;
    Step(0.05f, 40);
    ASSERT_TRUE(panel.railCounter->IsShown());
    EXPECT_GT(warmUnderCounter(), 40) << "the rail counter in play";

    finale.SetState(LevelComplete);
    for (int frame = 0; frame < 40 && finale.state != LevelComplete; ++frame)
        Step(0.1f);
    ASSERT_EQ(finale.state, LevelComplete);
    Step();
    ASSERT_TRUE(menu->levelCompleteWindow->root->IsShown());
    Step(0.05f, 30);
    EXPECT_FALSE(panel.railCounter->IsShown()) << "over the level tally";
    EXPECT_LT(warmUnderCounter(), 5) << "over the level tally's title";
    menu->levelCompleteWindow->done = 1;
    Step();
    ASSERT_TRUE(menu->stageCompleteWindow->root->IsShown());
    menu->stageCompleteWindow->done = 1;
    Step();
    ASSERT_TRUE(menu->gameCompleteWindow->root->IsShown());
    EXPECT_FALSE(panel.railCounter->IsShown());
    EXPECT_FALSE(panel.railHolder->IsShown());

    // The gun keeps its charge; the counter stays away while the picture
    // fades in and the title is written.
    EXPECT_EQ(finale.guns[2]->charges, 1);
    Step(0.05f, 30);
    SavePicture("ingame_game_complete_title");
    for (VantorEngine::GUIWindow* made : {panel.rocketCounter, panel.rocketHolder, panel.torpedoCounter,
                                          panel.torpedoHolder, panel.railCounter, panel.railHolder})
        EXPECT_FALSE(made->IsShown());
    EXPECT_LT(warmUnderCounter(), 5) << "only the picture's water above the title";
    EXPECT_GT(WhitePixels(280, 72, 520, 102), 100) << "the title";
    EXPECT_TRUE(panel.panelRoot->IsShown()) << "the panel keeps the final score in view";

    // The next level opened brings the counters back as the guns' charges say.
    GameLogic& next = Play(0, 0);
    next.guns[2]->charges = 1;
    Step(0.05f, 40);
    EXPECT_TRUE(panel.railCounter->IsShown());
}

} // namespace
