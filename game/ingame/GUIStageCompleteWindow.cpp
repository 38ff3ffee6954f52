/*
 * Plays the tally after a stage's last level as a function of elapsed time. Show resets the clocks
 * and counters, Update advances tallyTime and reads the keys, and Render runs the script from its
 * beginning each frame, stopping at the first step that is not yet due. Once RenderTally returns
 * true, afterTallyTime starts to grow, and Update uses it to decide when a key may set done. The
 * TallyScript lives for one frame only, so counted and charging are kept in the window and handed
 * to it each time.
 */
#include "game/ingame/GUIStageCompleteWindow.h"

#include "game/ingame/TallyPainter.h"
#include "game/ingame/TallyScript.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Matrix4.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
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

GUIStageCompleteWindow::GUIStageCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                                               GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                                               GameTools::GameSounds* gameSounds, ProfileManager* profileManager,
                                               LevelManager* levelManager, GUIWindow* parent)
    : engine(engine), timeManager(engine->timeManager), controls(engine->controls), guiManager(engine->guiManager),
      guiHelper(guiHelper), fonts(fonts), gameTexts(gameTexts), gameSounds(gameSounds), profileManager(profileManager),
      levelManager(levelManager)
{
    // The root comes first because the three panels are its children, and the life model further
    // down needs middlePanel as its parent.
    root = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(800.0f, 600.0f), "", "", parent);
    upperPanel = guiHelper->CreateWindow(1, Vector2(0.0f, 13.0f), Vector2(800.0f, 0.0f), "", "", root);
    middlePanel = guiHelper->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f), "", "", root);
    lowerPanel = guiHelper->CreateWindow(1, Vector2(0.0f, -14.0f), Vector2(800.0f, 0.0f), "", "", root);
    root->SetLayer(-2);
    TallyPainter::BlendFirstSurface(root);
    lifeModel = CreateModelWindow("interface\\stagecomplete\\life.mlf");
}

GUIStageCompleteWindow::~GUIStageCompleteWindow()
{
    for (GUIWindow* window : {root, upperPanel, middlePanel, lowerPanel, lifeModel})
        guiHelper->DestroyWindow(window);
}

GUIWindow* GUIStageCompleteWindow::CreateModelWindow(const std::string& fileName)
{
    GUIWindow* window = TallyScript::CreateModelWindow(guiHelper, fileName, middlePanel, 0);
    if (window->model)
        window->model->flags |= VantorEngine::ModelFlags::ZTest;
    return window;
}

void GUIStageCompleteWindow::Show(bool visible, GameTools::ScoreKeeper* keeper, int32_t completedStage,
                                  int32_t livesLeft, bool follows)
{
    if (root->IsShown() == visible)
        return;
    if (visible) {
        TallyPainter::SetShown(root, true);
        tallyTime = afterTallyTime = 0.0f;
        // Set before the stage time is recorded below, which reads the member.
        stage = completedStage;
        lives = livesLeft;
        scoreKeeper = keeper;
        done = 0;
        // The counters outlast a frame but not a tally: each stage starts counting from nothing.
        std::fill(std::begin(counted), std::end(counted), 0u);
        charging = keyPressed = 0;
        // The veil goes on from where the level-complete window left it.
        root->SetColor(Color(0.0f, 0.0f, 0.0f, 0.3f));
        // The life stays hidden until step 5 of the tally brings it up.
        TallyPainter::SetShown(lifeModel, false);
        Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
        // Recording comes before the first drawn frame, so the best time read in step 3 can
        // already be the one just played.
        if (profile)
            profileManager->RecordStageTime(stage, profile->GetStageTime(stage), profile->name);
        if (gameSounds) {
            // The paused game music ends; the stage music takes the
            // level-complete music's channel.
            gameSounds->StopMusic(0, 1.0f);
            // Channel 1 is also the one Update asks about and stops when the window is finished.
            gameSounds->PlayMusic(StageMusicTrack, 1, 1.0f);
        }
    } else {
        TallyPainter::SetShown(root, false);
    }
    nextLevelFollows = follows ? 1 : 0;
}

float GUIStageCompleteWindow::StageTime() const
{
    const Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
    // Without an active profile the stage time counts as 0 seconds.
    return profile ? profile->GetStageTime(stage) : 0.0f;
}

void GUIStageCompleteWindow::Update()
{
    if (!root->IsShown())
        return;
    tallyTime += timeManager->frameTime;
    // The tally is drawn after Update, so charging is here what the previous frame left.
    TallyScript::UpdateChargeSound(gameSounds, charging);
    // The first second is deaf to keys, so the key that closed the level-complete window does not
    // skip this tally as well. After that a key throws tallyTime far beyond the script's waits,
    // and the next RenderTally runs through them without stopping.
    if (tallyTime > KeyDelay && controls->IsAnyKeyPressed()) {
        keyPressed = 1;
        tallyTime = SkipTime;
    }
    if (afterTallyTime > AfterTallyDelay && keyPressed) {
        // When the next stage's first level follows, the stage music plays on into it.
        if (!nextLevelFollows && gameSounds && gameSounds->GetMusicState(1) == VantorEngine::SoundState::Playing)
            gameSounds->StopMusic(1, 1.0f);
        done = 1;
    }
}

void GUIStageCompleteWindow::Render()
{
    if (!root->IsShown())
        return;
    // Drawing and the test for the end are one call: the time after the tally grows only in frames
    // where the whole script was drawn.
    if (RenderTally(tallyTime))
        afterTallyTime += timeManager->frameTime;
    // The line gets the time since it became due, so it starts from zero: at an afterTallyTime of
    // 2.5 it is handed 0.5.
    if (afterTallyTime > AfterTallyDelay) {
        const TallyPainter painter(guiManager, fonts, gameTexts);
        TallyScript::DrawContinueLine(painter, upperPanel, root, 70.0f, afterTallyTime - AfterTallyDelay, keyPressed,
                                      nextLevelFollows);
    }
}

bool GUIStageCompleteWindow::RenderTally(float seconds)
{
    const TallyPainter painter(guiManager, fonts, gameTexts);
    // The counting rate follows the score multiplier: a multiplier of 2 gives 2 * 4000 = 8000.
    TallyScript script(painter, seconds, TallyPainter::Multiplier(scoreKeeper) * CountRate, scoreKeeper, counted,
                       charging);
    constexpr int32_t label = TallyPainter::LabelFont, value = TallyPainter::ValueFont;

    // 1: the veil grows from 30 % to 60 % under the title.
    root->SetColor(Color(0.0f, 0.0f, 0.0f, std::min(seconds + 0.3f, 0.6f)));
    // The clamp lets the title fade in during the first second and keeps its alpha at 1 when a key
    // has set the time to 100000.
    painter.DrawCentered(upperPanel, TallyPainter::TitleFont, 485.0f, painter.Text("STAGE_COMPLETE_TEXT"),
                         std::min(std::max(seconds, 0.0f), 1.0f));

    // 2: the stage time and the ace time.
    if (!script.Wait(0.8f))
        return false;
    const float your = StageTime();
    // Both times lose their fractions before they are compared, so the bonuses are judged by whole
    // seconds. A run of 125.9 against a reference of 125.2 becomes 125 against 125 and is not
    // late.
    const uint32_t aceWhole = levelManager ? static_cast<uint32_t>(levelManager->GetStageReferenceTime(stage)) : 0u;
    const int64_t yourSecs = static_cast<int64_t>(your), aceSecs = static_cast<int64_t>(aceWhole);
    script.DrawTimes(upperPanel, "STAGE_COMPLETE_", your, static_cast<float>(aceWhole));

    // 3: the best stage time and its holder.
    const auto stageBest = [&](float& best, std::u16string& holder) {
        // Without a profile manager there is no best time to report, and the step is told so by
        // false.
        return profileManager && profileManager->GetStageTime(stage, best, holder);
    };
    if (!script.BestTimeStep(upperPanel, "STAGE_COMPLETE_", stageBest))
        return false;

    // 4: the time bonus.
    if (!script.TimeBonusStep(upperPanel, "STAGE_COMPLETE_", TimeBonus, yourSecs, aceSecs))
        return false;

    // 5: the lives beyond the first.
    if (!script.Wait(0.8f))
        return false;
    if (!(lifeModel->flags & 1u))
        TallyPainter::SetShown(lifeModel, true);
    TallyScript::PlaceModel(lifeModel, middlePanel, 383.0f, 324.0f);
    // The life in use is not counted: with 3 lives left the text reads X2.
    painter.Draw(middlePanel, value, Vector2(413.0f, 311.0f), u"X" + TallyPainter::Number(int64_t(lives) - 1));
    // Held at zero, since a negative product would turn into a huge bonus in the unsigned cast
    // below.
    const int64_t extraLives = std::max<int64_t>(int64_t(lives) - 1, 0);
    const uint32_t livesBonus =
        static_cast<uint32_t>(TallyPainter::Points(scoreKeeper, ScoreEvent::ExtraLifeBonus) * extraLives);
    // A bonus of nothing gets a sentence of its own instead of a count that would stand at zero.
    if (livesBonus == 0)
        painter.DrawCentered(upperPanel, label, 246.0f, painter.Text("STAGE_COMPLETE_NO_LIVES_BONUS"));
    else
        painter.DrawBonusLine(upperPanel, 246.0f, painter.Text("STAGE_COMPLETE_LIVES_BONUS"),
                              script.CountAndPay(LivesBonus, livesBonus));

    // 6: every treasure of the stage, in the latest plays of its levels.
    if (!script.Wait(0.8f))
        return false;
    const Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
    const uint32_t stageTotal = profile ? profile->GetStageCounter0(stage) : 0u;
    const uint32_t stageCollected = profile ? profile->GetStageCounter1(stage) : 0u;
    // Paid when no treasure is missing, which is also true of a stage whose total is 0.
    const uint32_t hunter = stageTotal > stageCollected
                                ? 0u
                                : uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::StageTreasureHunterBonus));
    // Needs both a time within the ace time and the hunter bonus; a stage without treasures is
    // judged by time alone. With 12 of 12 treasures in 100 s against 120 s both bonuses are paid,
    // with 11 of 12 neither is, however fast the run.
    const uint32_t expert = yourSecs > aceSecs || (hunter == 0 && stageTotal != 0)
                                ? 0u
                                : uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::StageExpertBonus));
    const TallyScript::Line lines[2] = {{"STAGE_COMPLETE_TREASURE_HUNTER_BONUS", hunter, TreasureHunterBonus},
                                        {"STAGE_COMPLETE_EXPERT_BONUS", expert, ExpertBonus}};
    // Both lines are laid out as one column before either is drawn. They then count in array
    // order: while the first is unfinished, the return below keeps the second from starting.
    TallyScript::Column column = script.LayOutColumn(lines, 2, 184.0f, u"+", false, 23.0f);
    for (const TallyScript::Line& line : lines)
        if (!script.CountLine(lowerPanel, column, line))
            return false;

    // 7.
    return script.Wait(0.4f);
}

} // namespace Corvalid
