/*
 * Records a won level and then plays its tally, which both shows the bonuses and pays them. Show
 * stores the level, has the result recorded and resets the timers and counted amounts. From then
 * on Update advances tallyTime and reads the keys, while Render replays the whole tally for that
 * time and lets afterTallyTime run once the replay reaches its end. The arrays and flags that
 * outlive a frame, above all counted, are what keeps a replay from paying the same points again.
 */
#include "game/ingame/GUILevelCompleteWindow.h"

#include "game/ingame/TallyPainter.h"
#include "game/ingame/TallyScript.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GameLogic.h"
#include "game/playfield/Gun.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderDescriptor.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreKeeper.h"

#include <algorithm>

namespace Corvalid {

using GameTools::ScoreEvent;
using VantorEngine::Color;
using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

GUILevelCompleteWindow::GUILevelCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                                               GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                                               GameTools::GameSounds* gameSounds, ProfileManager* profileManager,
                                               GUIWindow* parent)
    : engine(engine), timeManager(engine->timeManager), controls(engine->controls), guiManager(engine->guiManager),
      guiHelper(guiHelper), fonts(fonts), gameTexts(gameTexts), gameSounds(gameSounds), profileManager(profileManager)
{
    root = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(800.0f, 600.0f), "", "", parent);
    // The three panels have no height of their own; they are origins for the texts and models
    // placed in them, so moving one shifts its whole group.
    upperPanel = guiHelper->CreateWindow(1, Vector2(0.0f, 13.0f), Vector2(800.0f, 0.0f), "", "", root);
    middlePanel = guiHelper->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f), "", "", root);
    lowerPanel = guiHelper->CreateWindow(1, Vector2(0.0f, -14.0f), Vector2(800.0f, 0.0f), "", "", root);
    goldModel = CreateModelWindow("interface\\levelcomplete\\gold.mlf", nullptr);
    silverModel = CreateModelWindow("interface\\levelcomplete\\silver.mlf", nullptr);
    gemsModel = CreateModelWindow("interface\\levelcomplete\\gems.mlf", nullptr);
    // The shines are made after the treasures because each needs its treasure as parent and copies
    // the time of its animation.
    goldShine = CreateModelWindow("interface\\levelcomplete\\gold_shine.mlf", goldModel);
    silverShine = CreateModelWindow("interface\\levelcomplete\\silver_shine.mlf", silverModel);
    gemsShine = CreateModelWindow("interface\\levelcomplete\\gems_shine.mlf", gemsModel);
    root->SetLayer(-2);
    TallyPainter::BlendFirstSurface(root);
}

GUILevelCompleteWindow::~GUILevelCompleteWindow()
{
    for (GUIWindow* window : {root, upperPanel, middlePanel, lowerPanel, goldModel, silverModel, gemsModel, goldShine,
                              silverShine, gemsShine})
        guiHelper->DestroyWindow(window);
}

GUIWindow* GUILevelCompleteWindow::CreateModelWindow(const std::string& fileName, GUIWindow* parent)
{
    // A null parent means a treasure, which goes on the middle panel; otherwise the window is a
    // shine on the given treasure.
    GUIWindow* window =
        TallyScript::CreateModelWindow(guiHelper, fileName, parent ? parent : middlePanel, parent ? 1 : 0);
    if (window->model && window->model->animation) {
        // A shine runs in step with its treasure; treasures start anywhere in their turn.
        VantorEngine::AnimationController* animation = window->model->animation.get();
        if (parent && parent->model && parent->model->animation)
            animation->time = parent->model->animation->time;
        else
            animation->time = VantorEngine::RandomRange(0.0f, static_cast<float>(animation->frameCount));
    }
    return window;
}

void GUILevelCompleteWindow::Show(GameLogic* level, bool visible, bool follows)
{
    // Besides saving work, this keeps a repeated call from recording the result twice, which would
    // add the play time to the profile again.
    if (root->IsShown() == visible)
        return;
    gameLogic = level;
    // This does not look at visible: a level passed in while closing would be recorded once more,
    // so a close has to pass null.
    if (gameLogic)
        RecordResult();
    if (visible) {
        TallyPainter::SetShown(root, true);
        tallyTime = afterTallyTime = 0.0f;
        done = 0;
        // The amounts counted for the previous level must go, or the script would take that many
        // points of the new bonuses as already paid.
        std::fill(std::begin(counted), std::end(counted), 0u);
        charging = keyPressed = 0;
        // The treasures stay hidden until RenderTally reaches them one by one.
        for (GUIWindow* model : {goldModel, silverModel, gemsModel})
            TallyPainter::SetShown(model, false);
        root->SetColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
    } else {
        TallyPainter::SetShown(root, false);
    }
    nextLevelFollows = follows ? 1 : 0;
}

void GUILevelCompleteWindow::RecordResult()
{
    scoreKeeper = gameLogic->scoreKeeper;
    const int32_t stage = gameLogic->levelInfo.stage, level = gameLogic->levelInfo.level;
    const float time = gameLogic->levelTimer ? gameLogic->levelTimer->GetTime() : 0.0f;
    Profile* profile = profileManager ? profileManager->activeProfile : nullptr;

    // The sum starts from zero because the window is used again for later levels.
    treasuresCollected = 0;
    if (gameLogic->geometry)
        for (int32_t total : gameLogic->geometry->treasureTotals)
            treasuresCollected += total;
    // 92, 94 or 96 per cent of the chests' treasure, in whole numbers.
    const int64_t percent = gameLogic->difficulty == 0 ? 92 : gameLogic->difficulty == 1 ? 94 : 96;
    // The product is taken in 64 bits, since in 32 bits it would overflow from about 22 million
    // points on. The division drops the fraction: 55 points at 94 per cent give 51, not 51.7.
    treasureHunterThreshold = static_cast<int32_t>(int64_t(gameLogic->treasureInChests) * percent / 100);

    // The tally needs the values above even when no profile is active; only the records below
    // depend on one.
    if (!profile)
        return;
    // The time is recorded before the tally is drawn, so the best time shown there can be the one
    // just made.
    profileManager->RecordLevelTime(stage, level, time, profile->name);
    // The counters go in pairs, what the level held and what the player got of it: treasure,
    // blocks, jewels. RecordLevelResult receives them by position, so the order must stay.
    const uint32_t counters[6] = {uint32_t(gameLogic->treasureInChests), uint32_t(treasuresCollected),
                                  uint32_t(gameLogic->countedBlocks),    uint32_t(gameLogic->countedBlocksDestroyed),
                                  uint32_t(gameLogic->jewelChests),      uint32_t(gameLogic->jewelsCaught)};
    // The play time joins the profile before the one save of the result.
    profile->totalTime += time;
    profile->RecordLevelResult(stage, level, time, counters);
    if (stage == 6 && level == 3 && gameLogic->railCharges == 10)
        profile->fishEventPending = 1;
}

void GUILevelCompleteWindow::Update()
{
    if (!root->IsShown())
        return;
    tallyTime += timeManager->frameTime;
    // The flag charging comes from the latest replay of the tally, so the sound follows the
    // counting seen on screen.
    TallyScript::UpdateChargeSound(gameSounds, charging);
    // The delay keeps a key still held from play from skipping the tally at once. The jump to
    // SkipTime makes the next replay run through its waits and pay what is left, so skipping costs
    // no points.
    if (tallyTime > KeyDelay && controls->IsAnyKeyPressed()) {
        keyPressed = 1;
        tallyTime = SkipTime;
    }
    // A key alone does not end the window: done also needs the finished tally to have stood for
    // more than 1.5 seconds.
    if (afterTallyTime > AfterTallyDelay) {
        if (keyPressed)
            done = 1;
    } else if (afterTallyTime > 0.0001f && nextLevelFollows && gameSounds &&
               gameSounds->GetMusicState(0) == VantorEngine::SoundState::Paused) {
        // The game music comes back as soon as the tally is over when the
        // next level of the stage follows.
        gameSounds->PauseMusic(0, false, true, 1.0f);
        // Once music 0 is no longer paused the condition above fails, so this change of music is
        // not started again in later frames.
        gameSounds->StopMusic(1, 1.0f);
    }
}

void GUILevelCompleteWindow::Render()
{
    if (!root->IsShown())
        return;
    // This call pays points as well as drawing them, and its result starts the second timer. The
    // tally goes on being drawn after it is complete.
    if (RenderTally(tallyTime))
        afterTallyTime += timeManager->frameTime;
    if (afterTallyTime > AfterTallyDelay) {
        TallyPainter painter(guiManager, fonts, gameTexts);
        // The line gets its own time from zero: with afterTallyTime at 2.0 it has been fading in
        // for 0.5 seconds.
        TallyScript::DrawContinueLine(painter, upperPanel, root, 65.0f, afterTallyTime - AfterTallyDelay, keyPressed,
                                      nextLevelFollows);
    }
}

void GUILevelCompleteWindow::ShowModel(GUIWindow* model)
{
    // RenderTally calls this in every frame from the treasure's turn on; the flag test limits
    // SetShown to a model that is not yet marked as shown.
    if (!(model->flags & 1u))
        TallyPainter::SetShown(model, true);
}

bool GUILevelCompleteWindow::RenderTally(float seconds)
{
    // Without a level there is nothing to reveal, which counts as a finished tally.
    if (!gameLogic)
        return true;
    const TallyPainter painter(guiManager, fonts, gameTexts);
    // The script lives for one frame only, while counted and charging belong to the window and
    // carry its state to the next. With a multiplier of 1.5 the amounts run at 6000 points a
    // second, so a bonus of 3000 takes half a second.
    TallyScript script(painter, seconds, TallyPainter::Multiplier(scoreKeeper) * CountRate, scoreKeeper, counted,
                       charging);
    constexpr int32_t label = TallyPainter::LabelFont, value = TallyPainter::ValueFont;

    // 1, 2: the veil darkens the playfield to 30 % under the title.
    if (!script.Wait(0.4f))
        return false;
    // The veil and the title share one clock: at 0.2 both are at 20 per cent, and from 0.3 on the
    // veil stays while the title goes on to full strength.
    root->SetColor(Color(0.0f, 0.0f, 0.0f, std::min(script.time, 0.3f)));
    painter.DrawCentered(upperPanel, TallyPainter::TitleFont, 485.0f, painter.Text("LEVEL_COMPLETE_TEXT"),
                         std::min(script.time, 1.0f));

    // 3: the player's and the ace time.
    if (!script.Wait(0.8f))
        return false;
    const float your = gameLogic->levelTimer ? gameLogic->levelTimer->GetTime() : 0.0f;
    const float ace = gameLogic->levelInfo.referenceTime;
    // The bonuses compare whole seconds: 61.9 against an ace time of 61.2 is 61 against 61 and
    // still counts as reached.
    const int64_t yourSecs = static_cast<int64_t>(your), aceSecs = static_cast<int64_t>(ace);
    script.DrawTimes(upperPanel, "LEVEL_COMPLETE_", your, ace);

    // 4: the best time and its holder.
    const LevelInfo& info = gameLogic->levelInfo;
    // Returns false, leaving the step without a best time, when there is no profile manager or it
    // has no time for this level.
    const auto levelBest = [&](float& best, std::u16string& holder) {
        return profileManager && profileManager->GetLevelTime(info.stage, info.level, best, holder);
    };
    if (!script.BestTimeStep(upperPanel, "LEVEL_COMPLETE_", levelBest))
        return false;

    // 5: the time bonus.
    if (!script.TimeBonusStep(upperPanel, "LEVEL_COMPLETE_", TimeBonus, yourSecs, aceSecs))
        return false;

    // 6: the treasures, silver, gold and gems.
    if (!script.Wait(0.8f))
        return false;
    painter.DrawCentered(middlePanel, label, 350.0f, painter.Text("LEVEL_COMPLETE_COLLECTED_TREASURES"));
    // The totals hold gold first and silver second, while the table below starts with silver, the
    // order in which the treasures appear. Without geometry all three counts are zero.
    const int32_t* totals = gameLogic->geometry ? gameLogic->geometry->treasureTotals : nullptr;
    const int32_t goldCount = totals ? totals[0] : 0, silverCount = totals ? totals[1] : 0,
                  gemsCount = totals ? totals[2] : 0;
    struct Treasure {
        GUIWindow* model;
        GUIWindow* shine;
        int32_t count;
        uint32_t value;
        int32_t bonus;
    };
    // Each value is held at zero or above before it becomes unsigned, since a negative product
    // would otherwise turn into billions of points.
    const Treasure treasures[3] = {
        {silverModel, silverShine, silverCount,
         uint32_t(std::max(TallyPainter::Points(scoreKeeper, ScoreEvent::FirstTreasureKind) * silverCount, 0)),
         SilverBonus},
        {goldModel, goldShine, goldCount,
         uint32_t(std::max(TallyPainter::Points(scoreKeeper, ScoreEvent::SecondTreasureKind) * goldCount, 0)),
         GoldBonus},
        {gemsModel, gemsShine, gemsCount,
         uint32_t(std::max(TallyPainter::Points(scoreKeeper, ScoreEvent::ThirdTreasureKind) * gemsCount, 0)),
         GemsBonus},
    };
    const uint32_t treasureTotal = treasures[0].value + treasures[1].value + treasures[2].value;
    uint32_t treasureCounted = 0;
    bool shown[3] = {false, false, false};
    for (int32_t i = 0; i < 3; ++i) {
        // This leaves the loop and not the method, because the bonus line and the models already
        // revealed still have to be drawn in this frame.
        if (script.time <= 0.0f)
            break;
        ShowModel(treasures[i].model);
        shown[i] = true;
        treasureCounted += script.CountAndPay(treasures[i].bonus, treasures[i].value);
        // The result can be ignored, as the test at the top of the loop stops the next treasure.
        // Nothing follows the third, so no pause is added there.
        if (i < 2)
            script.Wait(0.4f);
    }
    // The line for no bonus waits for the third treasure, so it does not give the outcome away
    // early; otherwise the line is drawn from the start with the sum counted so far.
    if (treasureTotal == 0) {
        if (shown[2])
            painter.DrawCentered(middlePanel, label, 266.0f, painter.Text("LEVEL_COMPLETE_NO_TREASURES_BONUS"));
    } else {
        painter.DrawBonusLine(middlePanel, 266.0f, painter.Text("LEVEL_COMPLETE_TREASURES_BONUS"), treasureCounted);
    }
    const float sample = painter.Width(value, u"XX0");
    for (int32_t i = 0; i < 3; ++i) {
        if (!shown[i])
            continue;
        // The three columns are centred at 250, 400 and 550 by the width of a sample text. With a
        // sample 40 wide they start at 230, 380 and 530, whatever the real counts are, so they do
        // not shift with the number of digits.
        const Vector2 p(250.0f + 150.0f * i - sample * 0.5f, 320.0f);
        TallyScript::PlaceModel(treasures[i].model, middlePanel, p.x, p.y);
        TallyScript::PlaceModel(treasures[i].shine, middlePanel, p.x, p.y);
        painter.Draw(middlePanel, value, p + Vector2(30.0f, -13.0f), u"X" + TallyPainter::Number(treasures[i].count));
    }

    // 7: the further bonuses.
    if (!script.Wait(0.8f))
        return false;
    const int32_t balls = gameLogic->ballManager ? gameLogic->ballManager->GetBallCount() : 0;
    int32_t gunsLoaded = 0;
    // Each gun with charges adds one, however many it has; a charge count other than zero is
    // enough, and empty places in the list are passed over.
    for (Gun* gun : gameLogic->guns)
        gunsLoaded += gun && gun->charges != 0;
    const int32_t barrierStages = gameLogic->barrier ? static_cast<int32_t>(gameLogic->barrier->stageCount) : 0;
    // The test for any treasure value is needed because a level without treasure has a threshold
    // of 0, which 0 collected would reach.
    const uint32_t hunter = treasuresCollected >= treasureHunterThreshold && treasureTotal != 0
                                ? uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::LevelTreasureHunterBonus))
                                : 0;
    // One ball earns nothing, so three balls pay two bonuses. The expert bonus needs the ace time
    // in whole seconds and the treasure-hunter bonus, which is waived when no treasure was
    // counted. The last value is 1 or 0 and also decides below whether its line appears at all.
    const TallyScript::Line lines[7] = {
        {"LEVEL_COMPLETE_BALLS_BONUS",
         balls >= 2 ? uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::ExtraBallBonus) * (balls - 1)) : 0,
         BallsBonus},
        {"LEVEL_COMPLETE_GUNS_BONUS", uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::GunBonus) * gunsLoaded),
         GunsBonus},
        {"LEVEL_COMPLETE_BARRIER_BONUS",
         uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::BarrierStageBonus) * barrierStages), BarrierBonus},
        {"LEVEL_COMPLETE_TREASURE_HUNTER_BONUS", hunter, TreasureHunterBonus},
        {"LEVEL_COMPLETE_TOTAL_DESTRUCTION_BONUS",
         gameLogic->AllBlocksDestroyed()
             ? uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::TotalDestructionBonus))
             : 0,
         TotalDestructionBonus},
        {"LEVEL_COMPLETE_EXPERT_BONUS",
         yourSecs <= aceSecs && (hunter != 0 || treasureTotal == 0)
             ? uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::LevelExpertBonus))
             : 0,
         ExpertBonus},
        {"LEVEL_COMPLETE_EE_TREASURE_HUNTER_BONUS",
         gameLogic->GetChestCount() == 0 && gameLogic->levelInfo.stage == 8 && gameLogic->levelInfo.level == 9 ? 1u
                                                                                                               : 0u,
         EasterEggBonus},
    };
    TallyScript::Column column = script.LayOutColumn(lines, 7, 232.0f, u"+");
    // The column is handed from call to call, so the lines must be counted in table order. A line
    // still counting ends the frame's work, and the ones after it stay hidden until it is done.
    for (int32_t i = 0; i < 6; ++i)
        if (!script.CountLine(lowerPanel, column, lines[i]))
            return false;

    // 8, 9: the secret bonus comes half a line lower, after a pause.
    if (!script.Wait(0.4f))
        return false;
    // Without the secret bonus the tally ends here, and Render starts the wait for the continue
    // line.
    if (lines[6].value == 1) {
        if (!script.Wait(0.2f))
            return false;
        column.at.y -= 11.0f;
        if (!script.CountLine(lowerPanel, column, lines[6]))
            return false;
    }
    return true;
}

} // namespace Corvalid
