/*
 * Runs the windows over a level and decides what follows it. Show binds a GameLogic and puts the
 * windows back to their starting state; Update, once per frame, turns the level's state into
 * windows, reads their done and result fields, and passes the outcome to TaskPlanner. Winning
 * leads from the level-complete window to the stage tally if the stage is finished, and on to the
 * game-complete window the first time the game is. CompleteLevel works out nextStage, nextLevel,
 * newStageReached and gameCompleted once, and the later steps rely on them. Keys, tips and dialogs
 * all stop the level through the same GameLogic::SetPaused.
 */
#include "game/ingame/InGameMenu.h"

#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/GUIGameOverWindow.h"
#include "game/ingame/GUIGamePanelWindow.h"
#include "game/ingame/GUIInGameTipsWindow.h"
#include "game/ingame/GUIInGameWindow.h"
#include "game/ingame/GUILeaveGameWindow.h"
#include "game/ingame/GUILevelCompleteWindow.h"
#include "game/ingame/GUIPauseWindow.h"
#include "game/ingame/GUIStageCompleteWindow.h"
#include "game/playfield/Bat.h"
#include "game/playfield/GameLogic.h"
#include "game/playfield/Gun.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "game/widgets/GUIGameCursor.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

namespace {

constexpr uint32_t VisibleFlag = VantorEngine::GUIWindowFlags::Visible;

// The bit and UpdateVisibility go together here, because the rest of the class asks windows for
// IsShown and not for the bit.
void SetVisibleBit(GUIWindow* window, bool visible)
{
    if (visible)
        window->flags |= VisibleFlag;
    else
        window->flags &= ~VisibleFlag;
    window->UpdateVisibility();
}

} // namespace

InGameMenu::InGameMenu(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                       GameTools::GameTexts* gameTexts, TaskPlanner* taskPlanner, LevelManager* levelManager,
                       ProfileManager* profileManager, GameSession* gameSession, GameTools::GameSounds* gameSounds,
                       GUIGameCursor* gameCursor)
    : engine(engine), timeManager(engine->timeManager), controls(engine->controls), guiHelper(guiHelper), fonts(fonts),
      gameTexts(gameTexts), taskPlanner(taskPlanner), levelManager(levelManager), profileManager(profileManager),
      gameSession(gameSession), gameCursor(gameCursor)
{
    // Created first, as it is the parent of the windows below. The game panel gets no parent from
    // here, so Show has to switch it separately.
    rootWindow = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", nullptr);
    gamePanelWindow = new GUIGamePanelWindow(engine, guiHelper, fonts, gameTexts, gameSession);
    pauseWindow = new GUIPauseWindow(engine, guiHelper, fonts, gameTexts, rootWindow);
    gameOverWindow = new GUIGameOverWindow(engine, guiHelper, fonts, gameTexts, rootWindow);
    levelCompleteWindow =
        new GUILevelCompleteWindow(gameTexts, engine, guiHelper, fonts, gameSounds, profileManager, rootWindow);
    stageCompleteWindow = new GUIStageCompleteWindow(gameTexts, engine, guiHelper, fonts, gameSounds, profileManager,
                                                     levelManager, rootWindow);
    gameCompleteWindow =
        new GUIGameCompleteWindow(gameTexts, engine, guiHelper, fonts, gameSounds, profileManager, rootWindow);
    inGameWindow = new GUIInGameWindow(engine, guiHelper, fonts, gameTexts, gameSounds, profileManager, rootWindow);
    leaveGameWindow = new GUILeaveGameWindow(engine, guiHelper, fonts, gameTexts, rootWindow);
    tipsWindow = new GUIInGameTipsWindow(engine, guiHelper, fonts, gameTexts, profileManager, rootWindow);
}

InGameMenu::~InGameMenu()
{
    // The reverse of the order of creation, with the root last, since the windows were made as its
    // children.
    delete tipsWindow;
    delete leaveGameWindow;
    delete inGameWindow;
    delete gameCompleteWindow;
    delete stageCompleteWindow;
    delete levelCompleteWindow;
    delete gameOverWindow;
    delete pauseWindow;
    delete gamePanelWindow;
    guiHelper->DestroyWindow(rootWindow);
}

void InGameMenu::Show(GameLogic* level, bool visible)
{
    // Bound even when hiding, and it may be null: Update and IsLevelInPlay test for that before
    // they use it.
    gameLogic = level;
    SetVisibleBit(rootWindow, visible);
    gamePanelWindow->Show(visible, level);
    // A pause overlay still up fades out from here.
    if (pauseWindow->paused) {
        pauseWindow->paused = 0;
        pauseWindow->fadeTime = 0.0f;
        SetVisibleBit(pauseWindow->window, true);
    }
    if (gameOverWindow->window->IsShown())
        SetVisibleBit(gameOverWindow->window, false);
    levelCompleteWindow->Show(nullptr, false, true);
    stageCompleteWindow->Show(false, nullptr, 0, 0, true);
    gameCompleteWindow->Show(false);
    inGameWindow->Show(false);
    leaveGameWindow->Show(false);
    tipsWindow->Show(false, TipNone);
    gameCursor->Show(false);
    // The game-complete picture is loaded only when the window that leads
    // to it opens, so no level is played with it in memory.
    gameCompleteWindow->LoadBackground(false);
    if (visible) {
        // A tip left waiting by the previous level is dropped. It was not yet marked as shown, so
        // its rule can queue it again. The negative countdown is the resting state, as RunTips
        // acts on the step from positive to negative.
        tipCountdown = -0.0001f;
        pendingTip = TipNone;
    }
}

bool InGameMenu::IsAnyWindowShown() const
{
    // The pause overlay is left out on purpose: ReadKeys returns while a window is shown, so
    // counting the overlay would keep the pause key from ending a pause.
    return gameOverWindow->window->IsShown() || levelCompleteWindow->root->IsShown() ||
           stageCompleteWindow->root->IsShown() || gameCompleteWindow->root->IsShown() ||
           inGameWindow->root->IsShown() || leaveGameWindow->IsShown() || tipsWindow->root->IsShown();
}

bool InGameMenu::IsLevelInPlay() const
{
    return gameLogic && rootWindow->IsShown() && gameLogic->state == LevelPlaying && !IsAnyWindowShown();
}

bool InGameMenu::IsRunningOut() const
{
    // True while the level is on its way to an end. Changes between playing and paused are
    // transitions too but do not count. gameLogic is not tested, so callers must have one bound.
    return gameLogic->transitionActive && gameLogic->transitionTarget != LevelPlaying &&
           gameLogic->transitionTarget != LevelPaused;
}

void InGameMenu::BeginGameOver()
{
    // The flag reaches the file once, as the game-over text appears.
    if (gameOverWindow->window->IsShown())
        return;
    SetVisibleBit(gameOverWindow->window, true);
    // The window is used again for each game over. A done left from the last one would be read by
    // ReadResultWindows in this same frame and end the game at once.
    gameOverWindow->done = 0;
    gameOverWindow->timer = 0.0f;
    if (Profile* profile = profileManager->activeProfile) {
        profile->gameOverSeen = 1;
        profile->Save();
    }
}

void InGameMenu::CompleteLevel()
{
    const int32_t stage = gameLogic->levelInfo.stage;
    nextStage = stage;
    nextLevel = gameLogic->levelInfo.level + 1;
    newStageReached = 0;
    gameCompleted = 0;
    // Levels count from 0, so reaching the level count means the stage is finished. After level 9
    // of a stage with 10 levels, nextLevel is 10 and becomes level 0 of the next stage. If that
    // was the last stage, nextStage now equals the stage count and names no real stage, which is
    // why gameCompleted is tested before it is used to start a level.
    if (nextLevel == levelManager->GetLevelCount(nextStage)) {
        ++nextStage;
        nextLevel = 0;
        if (nextStage == levelManager->GetStageCount())
            gameCompleted = 1;
    }
    if (Profile* profile = profileManager->activeProfile) {
        // Progress only moves forward, with the stage weighing more than the level. Going from 2/9
        // to 3/0 is an advance although the level number falls; replaying 1/3 with 2/4 reached
        // leaves the record as it is.
        if (static_cast<uint32_t>(profile->reachedStage) < static_cast<uint32_t>(nextStage)) {
            profile->reachedStage = nextStage;
            profile->Save();
            profile->reachedLevel = nextLevel;
            profile->Save();
            // Set only on the first arrival in a stage. Replaying an old stage's last level leads
            // straight into the next level without the level map.
            newStageReached = !gameCompleted;
        } else if (profile->reachedStage == nextStage &&
                   static_cast<uint32_t>(profile->reachedLevel) < static_cast<uint32_t>(nextLevel)) {
            profile->reachedLevel = nextLevel;
            profile->Save();
        }
        // Unlike the reached level, the selection follows each win, replays included.
        profile->selectedStage = nextStage;
        profile->Save();
        // Written with the save the level-complete window makes.
        profile->selectedLevel = nextLevel;
    }
    // The guns' counters slide down over the tallies' titles: they stay off
    // the panel until the next level opens.
    gamePanelWindow->HideCounters();
    // The last argument is true only when another level of the same stage starts directly after
    // this window.
    levelCompleteWindow->Show(gameLogic, true, !newStageReached && !gameCompleted && nextStage == stage);
}

void InGameMenu::ReadResultWindows()
{
    const Profile* profile = profileManager->activeProfile;
    if (gameOverWindow->window->IsShown() && gameOverWindow->done) {
        taskPlanner->EndLevel(true);
        taskPlanner->AddHighScore();
        taskPlanner->NewGame();
    }
    if (levelCompleteWindow->root->IsShown() && levelCompleteWindow->done) {
        // Within a stage the next level starts at once. Otherwise the level is not ended yet,
        // because the stage tally still pays into its score keeper and reads its lives.
        if (nextStage == gameLogic->levelInfo.stage) {
            taskPlanner->EndLevel(true);
            taskPlanner->StartLevel(nextStage, nextLevel);
        } else {
            levelCompleteWindow->Show(nullptr, false, true);
            // Loaded behind the stage tally, which stands for seconds before
            // the game-complete window opens.
            if (gameCompleted && profile && profile->gameCompleted == 0)
                gameCompleteWindow->LoadBackground(true);
            stageCompleteWindow->Show(true, gameLogic->scoreKeeper, gameLogic->levelInfo.stage, gameLogic->lives,
                                      !newStageReached && !gameCompleted);
        }
    }
    // A tally opened just above cannot pass this test in the same frame, as its Show has cleared
    // done.
    if (stageCompleteWindow->root->IsShown() && stageCompleteWindow->done) {
        if (gameCompleted) {
            // The member says that this win finished the last stage, the profile's flag that the
            // game had been completed before. Such a player skips the game-complete window and
            // goes to the high scores and a new game.
            if (profile && profile->gameCompleted) {
                taskPlanner->EndLevel(true);
                taskPlanner->AddHighScore();
                taskPlanner->NewGame();
            } else {
                SetVisibleBit(stageCompleteWindow->root, false);
                gameCompleteWindow->Show(true);
            }
        } else if (newStageReached) {
            // A newly reached stage is saved and presented on the level map instead of being
            // started directly.
            taskPlanner->EndLevel(true);
            taskPlanner->SaveGame(nextStage, nextLevel);
            taskPlanner->ShowLevelMap();
        } else {
            taskPlanner->EndLevel(true);
            taskPlanner->StartLevel(nextStage, nextLevel);
        }
    }
    if (gameCompleteWindow->root->IsShown() && gameCompleteWindow->done) {
        taskPlanner->EndLevel(true);
        taskPlanner->AddHighScore();
        taskPlanner->NewGame();
    }
}

void InGameMenu::ReadKeys()
{
    // This also keeps the pause overlay away while a dialog or tip holds the level paused: the
    // call further down would otherwise see the paused state and show it.
    if (IsAnyWindowShown())
        return;
    // The run-out into game over is not interrupted: a pause there would
    // make the level run it again on resume.
    const bool runOutToGameOver = gameLogic->transitionActive && gameLogic->transitionTarget == LevelGameOver;
    if (!runOutToGameOver && (controls->WasKeyPressed("P") || controls->WasKeyPressed("SPACE")))
        gameLogic->SetPaused(gameLogic->state != LevelPaused);
    // The overlay follows the level's state and not the key, so it also fits a pause that began
    // elsewhere. Repeating the same value each frame is harmless, as SetPaused ignores it.
    pauseWindow->SetPaused(gameLogic->state == LevelPaused);

    // A level running out to its completion can still be paused above, but the in-game menu does
    // not open over it.
    if (IsRunningOut())
        return;
    if (controls->WasKeyPressed("ESCAPE") || controls->WasKeyPressed("MOUSE2")) {
        controls->BlockKeys();
        inGameWindow->Show(true);
        gameCursor->Show(true);
        gameLogic->SetPaused(true);
        // SetPaused(false) would show the overlay for a second of fading behind the menu. Writing
        // the fields directly puts it into its finished, hidden state at once.
        pauseWindow->fadeTime = 1.0f;
        pauseWindow->paused = 0;
        SetVisibleBit(pauseWindow->window, false);
    }
}

void InGameMenu::RunTips()
{
    Profile* profile = profileManager->activeProfile;
    // The countdown stands still while a window is open or the level is ending, so a tip does not
    // come up over either.
    if (pendingTip != TipNone && !IsAnyWindowShown() && !IsRunningOut()) {
        const bool wasNegative = tipCountdown < 0.0f;
        tipCountdown -= timeManager->frameTime;
        // Fires in the one frame in which the countdown passes below zero. From 0.5 with frames of
        // 0.2 s it goes 0.3, 0.1, -0.1 and fires on the third.
        if (wasNegative != (tipCountdown < 0.0f)) {
            if (profile && !(profile->shownTips & (1 << pendingTip))) {
                gameLogic->SetPaused(true);
                tipsWindow->Show(true, pendingTip);
                // Tip n owns bit n of shownTips. Saving it as the tip appears makes each tip come
                // once per profile.
                profile->shownTips |= 1 << pendingTip;
                profile->Save();
                gameCursor->Show(true);
            }
            // Cleared whether or not the tip was shown, which frees the single waiting place for
            // the next rule.
            pendingTip = TipNone;
        }
    }
    if (!profile || !profile->showTips)
        return;
    const int32_t stage = gameLogic->levelInfo.stage;
    const int32_t level = gameLogic->levelInfo.level;
    const bool risen = gameLogic->bat && gameLogic->bat->risen;
    const Gun* rocketGun = gameLogic->guns[1];
    // Built anew each frame, because the conditions are live values of the level. The order is
    // also the priority.
    const struct {
        int32_t tip;
        bool holds;
        float countdown;
    } rules[] = {
        {TipStartGame, stage == 0 && level == 0 && risen, 0.1f}, {TipChests, stage == 0 && level == 1 && risen, 0.1f},
        {TipCollectBonuses, gameLogic->bonusFalling, 0.5f},      {TipCollectJewels, gameLogic->jewelFalling, 0.5f},
        {TipGuns, rocketGun && rocketGun->charges >= 1, 0.5f},   {TipMines, gameLogic->minesPresent, 0.5f},
    };
    for (const auto& rule : rules) {
        // Only one tip waits at a time. If a bonus and a jewel start falling in the same frame,
        // the bonus tip is queued; the jewel tip gets its turn later, if a jewel is falling once
        // the place is free.
        if (pendingTip != TipNone || (profile->shownTips & (1 << rule.tip)) || !rule.holds)
            continue;
        pendingTip = rule.tip;
        tipCountdown = rule.countdown;
    }
}

void InGameMenu::ReadDialogs()
{
    if (inGameWindow->result == GUIInGameWindow::ResultReturn) {
        inGameWindow->Show(false);
        gameCursor->Show(false);
        gameLogic->SetPaused(false);
    } else if (inGameWindow->result == GUIInGameWindow::ResultExit) {
        // The level stays paused and the cursor stays up, since the question whether to leave
        // takes the menu's place.
        leaveGameWindow->Show(true);
        inGameWindow->Show(false);
    }
    if (leaveGameWindow->result == GUILeaveGameWindow::ResultLeave) {
        // Leaving passes false where the finished levels pass true, and it saves the level being
        // left, not the next one. levelInfo is read after EndLevel, so this relies on gameLogic
        // still being valid then.
        taskPlanner->EndLevel(false);
        taskPlanner->SaveGame(gameLogic->levelInfo.stage, gameLogic->levelInfo.level);
        taskPlanner->NewGame();
        taskPlanner->ShowMainMenu(true);
    } else if (leaveGameWindow->result == GUILeaveGameWindow::ResultStay) {
        leaveGameWindow->Show(false);
        gameCursor->Show(false);
        gameLogic->SetPaused(false);
    }
}

void InGameMenu::Update()
{
    // The methods called below use gameLogic without testing it; this is their guard.
    if (!rootWindow->IsShown() || !gameLogic)
        return;
    if (gameLogic->state == LevelGameOver)
        BeginGameOver();
    // The level remains in LevelComplete while the result windows follow one another. Without
    // these tests CompleteLevel would run again each frame and reopen the first window over the
    // later ones.
    if (!levelCompleteWindow->root->IsShown() && !stageCompleteWindow->root->IsShown() &&
        !gameCompleteWindow->root->IsShown() && gameLogic->state == LevelComplete)
        CompleteLevel();
    // Comes before the windows' own updates, so a done set in this frame is acted on in the next.
    ReadResultWindows();
    ReadKeys();
    RunTips();
    if (tipsWindow->result == GUIInGameTipsWindow::ResultClosed) {
        gameLogic->SetPaused(false);
        tipsWindow->Show(false, TipNone);
        gameCursor->Show(false);
    }
    gamePanelWindow->Update();
    pauseWindow->Update();
    if (gameOverWindow->window->IsShown()) {
        // The game-over window's clock is run here, and done is read by ReadResultWindows one
        // frame later.
        gameOverWindow->timer += timeManager->frameTime;
        if (gameOverWindow->timer > GameOverSeconds)
            gameOverWindow->done = 1;
    }
    levelCompleteWindow->Update();
    stageCompleteWindow->Update();
    gameCompleteWindow->Update();
    inGameWindow->Update();
    leaveGameWindow->Update();
    tipsWindow->Update();
    // Read after the dialogs' updates, so an answer takes effect in the frame in which it is
    // given.
    ReadDialogs();

    // Drawing comes last, when this frame's updates and dialog answers have settled what is shown.
    gamePanelWindow->Render();
    pauseWindow->Render();
    gameOverWindow->Render();
    levelCompleteWindow->Render();
    stageCompleteWindow->Render();
    gameCompleteWindow->Render();
    inGameWindow->Render();
    leaveGameWindow->Render();
    tipsWindow->Render();
}

} // namespace Corvalid
