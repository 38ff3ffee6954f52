#include "game/ingame/GUIStageCompleteWindow.h"

#include "game/app/LevelManager.h"
#include "game/app/Profile.h"
#include "game/app/ProfileManager.h"
#include "game/ingame/TallyPainter.h"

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
    GUIWindow* window = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", middlePanel);
    window->LoadModel(fileName);
    if (VantorEngine::Model* model = window->model) {
        model->flags |= VantorEngine::ModelFlags::ZTest;
        model->base = model->world;
        if (VantorEngine::AnimationController* animation = model->animation.get()) {
            animation->time = 0.0f;
            animation->playing = 1;
            animation->loop = 1;
        }
    }
    window->autoTransform = false;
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
        stage = completedStage;
        lives = livesLeft;
        scoreKeeper = keeper;
        done = 0;
        std::fill(std::begin(counted), std::end(counted), 0u);
        charging = keyPressed = 0;
        // The veil goes on from where the level-complete window left it.
        root->SetColor(Color(0.0f, 0.0f, 0.0f, 0.3f));
        TallyPainter::SetShown(lifeModel, false);
        Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
        if (profile)
            profileManager->RecordStageTime(stage, profile->GetStageTime(stage), profile->name);
        if (gameSounds) {
            // The paused game music ends; the stage music takes the
            // level-complete music's channel.
            gameSounds->StopMusic(0, 1.0f);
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
    return profile ? profile->GetStageTime(stage) : 0.0f;
}

void GUIStageCompleteWindow::Update()
{
    if (!root->IsShown())
        return;
    tallyTime += timeManager->frameTime;
    if (gameSounds) {
        const bool playing = gameSounds->GetSoundState(GameTools::SoundChargeScore) == 0;
        if (charging && !playing) {
            gameSounds->SetSoundLooping(GameTools::SoundChargeScore, true);
            gameSounds->PlaySound(GameTools::SoundChargeScore);
        } else if (!charging && playing) {
            gameSounds->SetSoundLooping(GameTools::SoundChargeScore, false);
        }
    }
    if (tallyTime > KeyDelay && controls->IsAnyKeyPressed()) {
        keyPressed = 1;
        tallyTime = SkipTime;
    }
    if (afterTallyTime > AfterTallyDelay && keyPressed) {
        // When the next stage's first level follows, the stage music plays on into it.
        if (!nextLevelFollows && gameSounds && gameSounds->GetMusicState(1) == 0)
            gameSounds->StopMusic(1, 1.0f);
        done = 1;
    }
}

void GUIStageCompleteWindow::Render()
{
    if (!root->IsShown())
        return;
    if (RenderTally(tallyTime))
        afterTallyTime += timeManager->frameTime;
    if (afterTallyTime > AfterTallyDelay) {
        const TallyPainter painter(guiManager, fonts, gameTexts);
        if (!keyPressed)
            painter.DrawCentered(upperPanel, TallyPainter::ValueFont, 70.0f,
                                 painter.Text("PRESS_ANY_KEY_TO_CONTINUE_TEXT"),
                                 std::min(afterTallyTime - AfterTallyDelay, 1.0f));
        else if (nextLevelFollows)
            painter.DrawCentered(root, TallyPainter::LoadingFont, 70.0f, painter.Text("LOADING_TEXT"));
    }
}

void GUIStageCompleteWindow::CountUp(uint32_t& amount, float& time, float rate)
{
    charging = TallyPainter::CountUp(amount, time, rate) ? 1 : 0;
}

void GUIStageCompleteWindow::Pay(int32_t bonus, uint32_t amount)
{
    if (amount >= counted[bonus] && scoreKeeper)
        scoreKeeper->Add(static_cast<int32_t>(amount - counted[bonus]));
    counted[bonus] = amount;
}

bool GUIStageCompleteWindow::RenderTally(float t)
{
    const TallyPainter painter(guiManager, fonts, gameTexts);
    const float rate = TallyPainter::Multiplier(scoreKeeper) * CountRate;
    constexpr int32_t label = TallyPainter::LabelFont, value = TallyPainter::ValueFont;

    // 1: the veil grows from 30 % to 60 % under the title.
    root->SetColor(Color(0.0f, 0.0f, 0.0f, std::min(t + 0.3f, 0.6f)));
    painter.DrawCentered(upperPanel, TallyPainter::TitleFont, 485.0f, painter.Text("STAGE_COMPLETE_TEXT"),
                         std::min(std::max(t, 0.0f), 1.0f));

    // 2: the stage time and the ace time.
    t -= 0.8f;
    if (t < 0.0f)
        return false;
    const float your = StageTime();
    const uint32_t aceWhole = levelManager ? static_cast<uint32_t>(levelManager->GetStageReferenceTime(stage)) : 0u;
    const float ace = static_cast<float>(aceWhole);
    const int64_t yourSecs = static_cast<int64_t>(your), aceSecs = static_cast<int64_t>(aceWhole);
    const std::u16string yourLabel = painter.Text("STAGE_COMPLETE_YOUR_TIME");
    const std::u16string aceLabel = painter.Text("STAGE_COMPLETE_ACE_TIME");
    const std::u16string bestLabel = painter.Text("STAGE_COMPLETE_BEST_TIME");
    const float labels =
        std::max({painter.Width(label, yourLabel), painter.Width(label, aceLabel), painter.Width(label, bestLabel)});
    const float x = 345.0f - labels - painter.Width(label, u"1:23");
    painter.Draw(upperPanel, label, Vector2(x, 450.0f), yourLabel);
    painter.Draw(upperPanel, value, Vector2(x + labels + 20.0f, 450.0f), TallyPainter::FormatTime(your));
    painter.Draw(upperPanel, label, Vector2(x, 427.0f), aceLabel);
    painter.Draw(upperPanel, value, Vector2(x + labels + 20.0f, 427.0f), TallyPainter::FormatTime(ace));

    // 3: the best stage time and its holder.
    t -= 0.4f;
    if (t < 0.0f)
        return false;
    float best = 0.0f;
    std::u16string holder;
    if (!profileManager || !profileManager->GetStageTime(stage, best, holder)) {
        best = 0.0f;
        holder.clear();
    }
    painter.Draw(upperPanel, label, Vector2(435.0f, 450.0f), bestLabel);
    painter.Draw(upperPanel, value, Vector2(435.0f + labels + 20.0f, 450.0f), TallyPainter::FormatTime(best));
    painter.Draw(upperPanel, label, Vector2(435.0f, 427.0f),
                 painter.Text("STAGE_COMPLETE_BEST_TIME_BY") + u" " + holder);

    // 4: the time bonus.
    t -= 0.4f;
    if (t < 0.0f)
        return false;
    const uint32_t timeBonus = static_cast<uint32_t>(std::max<int64_t>(aceSecs - yourSecs, 0) *
                                                     TallyPainter::Points(scoreKeeper, ScoreEvent::TimeBonusPerSecond));
    if (timeBonus == 0) {
        painter.DrawCentered(upperPanel, label, 400.0f, painter.Text("STAGE_COMPLETE_NO_TIME_BONUS"));
    } else {
        uint32_t amount = timeBonus;
        CountUp(amount, t, rate);
        Pay(TimeBonus, amount);
        painter.DrawBonusLine(upperPanel, 400.0f, painter.Text("STAGE_COMPLETE_TIME_BONUS"), amount);
    }

    // 5: the lives beyond the first.
    t -= 0.8f;
    if (t < 0.0f)
        return false;
    if (!(lifeModel->flags & 1u))
        TallyPainter::SetShown(lifeModel, true);
    if (lifeModel->model) {
        const Vector2 at = middlePanel->GetAbsolutePosition() + Vector2(383.0f, 324.0f);
        lifeModel->model->ResetTransform();
        lifeModel->model->Transform(VantorEngine::Matrix4::Translation(VantorEngine::Vector3(at.x, at.y, 0.0f)));
    }
    painter.Draw(middlePanel, value, Vector2(413.0f, 311.0f), u"X" + TallyPainter::Number(int64_t(lives) - 1));
    const int64_t extraLives = std::max<int64_t>(int64_t(lives) - 1, 0);
    const uint32_t livesBonus =
        static_cast<uint32_t>(TallyPainter::Points(scoreKeeper, ScoreEvent::ExtraLifeBonus) * extraLives);
    if (livesBonus == 0) {
        painter.DrawCentered(upperPanel, label, 246.0f, painter.Text("STAGE_COMPLETE_NO_LIVES_BONUS"));
    } else {
        uint32_t amount = livesBonus;
        CountUp(amount, t, rate);
        Pay(LivesBonus, amount);
        painter.DrawBonusLine(upperPanel, 246.0f, painter.Text("STAGE_COMPLETE_LIVES_BONUS"), amount);
    }

    // 6: every treasure of the stage, in the latest plays of its levels.
    t -= 0.8f;
    if (t < 0.0f)
        return false;
    const Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
    const uint32_t stageTotal = profile ? profile->GetStageCounter0(stage) : 0u;
    const uint32_t stageCollected = profile ? profile->GetStageCounter1(stage) : 0u;
    const uint32_t hunter = stageTotal > stageCollected
                                ? 0u
                                : uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::StageTreasureHunterBonus));
    const uint32_t expert = yourSecs > aceSecs || (hunter == 0 && stageTotal != 0)
                                ? 0u
                                : uint32_t(TallyPainter::Points(scoreKeeper, ScoreEvent::StageExpertBonus));
    struct Line {
        const char* key;
        uint32_t value;
        int32_t bonus;
    };
    const Line lines[2] = {{"STAGE_COMPLETE_TREASURE_HUNTER_BONUS", hunter, TreasureHunterBonus},
                           {"STAGE_COMPLETE_EXPERT_BONUS", expert, ExpertBonus}};
    float labelWidth = 0.0f, valueWidth = 0.0f;
    for (const Line& line : lines) {
        if (line.value != 0)
            labelWidth = std::max(labelWidth, painter.Width(label, painter.Text(line.key)));
        valueWidth = std::max(valueWidth, painter.Width(label, TallyPainter::Number(line.value)));
    }
    valueWidth += painter.Width(label, u"+");
    Vector2 at((800.0f - (labelWidth + 30.0f + valueWidth)) * 0.5f, 184.0f);
    for (const Line& line : lines) {
        uint32_t amount = line.value;
        CountUp(amount, t, rate);
        Pay(line.bonus, amount);
        if (amount == 0)
            continue;
        painter.Draw(lowerPanel, label, at, painter.Text(line.key));
        painter.Draw(lowerPanel, value, at + Vector2(labelWidth + 30.0f, 0.0f), u"+" + TallyPainter::Number(amount));
        at.y -= 23.0f;
        t -= 0.4f;
        if (t < 0.0f)
            return false;
    }

    // 7.
    t -= 0.4f;
    return t >= 0.0f;
}

} // namespace Corvalid
