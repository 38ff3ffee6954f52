/*
 * Opening the window sets up the clock and the results once; after that Update and Render share
 * the work through two times. Update advances tallyTime and reads the keys. Render redraws the
 * whole tally from tallyTime on each pass and, once RenderTally reports it finished, advances
 * afterTallyTime. That second time brings in the key prompt and later lets a key set done, so done
 * can't be reached unless Render runs as well as Update. Play time, difficulty and results come
 * from the active profile; without one the figures are zero.
 */
#include "game/ingame/GUIGameCompleteWindow.h"

#include "game/ingame/TallyPainter.h"
#include "game/ingame/TallyScript.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"

#include <algorithm>
#include <cmath>

namespace Corvalid {

using VantorEngine::Color;
using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

GUIGameCompleteWindow::GUIGameCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                                             GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                                             GameTools::GameSounds* gameSounds, ProfileManager* profileManager,
                                             GUIWindow* parent)
    : engine(engine), timeManager(engine->timeManager), controls(engine->controls), guiManager(engine->guiManager),
      guiHelper(guiHelper), fonts(fonts), gameTexts(gameTexts), gameSounds(gameSounds), profileManager(profileManager)
{
    // The picture hangs on root and the panels on the picture, so Show only has to switch root.
    root = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(800.0f, 600.0f), "", "", parent);
    picture = guiHelper->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(1024.0f, 1024.0f), "", "", root);
    upperPanel = guiHelper->CreateWindow(1, Vector2(0.0f, 13.0f), Vector2(800.0f, 0.0f), "", "", picture);
    middlePanel = guiHelper->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f), "", "", picture);
    lowerPanel = guiHelper->CreateWindow(1, Vector2(0.0f, -14.0f), Vector2(800.0f, 0.0f), "", "", picture);
    // The shine stays where its model file puts it.
    shine = TallyScript::CreateModelWindow(guiHelper, "interface\\gamecomplete\\shine.mlf", middlePanel, 0);
    // Switched on once here, since Show never touches the shine itself.
    TallyPainter::SetShown(shine, true);
    TallyPainter::BlendFirstSurface(picture);
    TallyPainter::BlendFirstSurface(root);
    root->SetLayer(-3);
    picture->SetLayer(1);
    // Black at 0.6 alpha dims what lies behind while the picture is still transparent.
    root->SetColor(Color(0.0f, 0.0f, 0.0f, 0.6f));
}

// Destroys the six windows made in the constructor. The helper, fonts, sounds and profile manager
// are borrowed and stay.
GUIGameCompleteWindow::~GUIGameCompleteWindow()
{
    for (GUIWindow* window : {picture, root, upperPanel, middlePanel, lowerPanel, shine})
        guiHelper->DestroyWindow(window);
}

void GUIGameCompleteWindow::LoadBackground(bool load)
{
    // Without a model there are no surfaces to carry the texture, so the call does nothing.
    if (!picture->model)
        return;
    // One descriptor is filled and then given to each existing surface. The blending flag is added
    // after SetupShader so that it joins whatever flags the helper has set.
    VantorEngine::ShaderDescriptor descriptor;
    guiHelper->SetupShader(1, descriptor, load ? "interface\\gamecomplete\\background.jpg" : "", "");
    // The picture fades in by its colour's alpha.
    descriptor.flags |= VantorEngine::ShaderDescriptor::AlphaBlending;
    descriptor.sourceBlend = 4;
    descriptor.destinationBlend = 5;
    for (auto& surface : picture->model->surfaces)
        if (surface)
            surface->SetShader(descriptor);
}

// Opening restarts the tally from zero. Closing only hides root: done and the times keep their
// values until the next opening.
void GUIGameCompleteWindow::Show(bool visible)
{
    // A repeated Show(true) must not restart the tally, save the profile again or start the music
    // over.
    if (root->IsShown() == visible)
        return;
    if (!visible) {
        TallyPainter::SetShown(root, false);
        return;
    }
    TallyPainter::SetShown(root, true);
    tallyTime = afterTallyTime = 0.0f;
    done = 0;
    charging = 0;
    // Asked before the active profile is marked below; afterwards that profile itself would count
    // and the answer would always be no. Without a profile manager it stays 0.
    firstToComplete = profileManager && !profileManager->AnyGameCompleted() ? 1 : 0;
    if (Profile* profile = profileManager ? profileManager->activeProfile : nullptr) {
        profile->gameCompleted = 1;
        profile->Save();
    }
    // Worked out once per opening; the tally then counts up to these fixed values.
    ComputePercentages();
    // Alpha 0 keeps the picture unseen until RenderTally sets it from the running time.
    picture->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    if (gameSounds)
        gameSounds->PlayMusic(GameCompleteMusicTrack, MusicChannel, 1.0f);
}

// Sums each counter pair over all best results before dividing, so a level with many items weighs
// more than one with few. Without an active profile all three stay 0.
void GUIGameCompleteWindow::ComputePercentages()
{
    treasurePercent = jewelPercent = blockPercent = 0;
    const Profile* profile = profileManager ? profileManager->activeProfile : nullptr;
    if (!profile)
        return;
    // Plain ratios: every sum starts at 0, and a total of 0 counts as 1.
    uint64_t totals[3] = {0, 0, 0}, achieved[3] = {0, 0, 0};
    // The counters lie in pairs, the total first and the achieved number after it: 0 and 1 for
    // treasures, 2 and 3 for blocks, 4 and 5 for jewels.
    for (const LevelResult& result : profile->bestResults)
        for (int32_t pair = 0; pair < 3; ++pair) {
            totals[pair] += result.counters[2 * pair];
            achieved[pair] += result.counters[2 * pair + 1];
        }
    // Rounds down, so 100 appears only when everything was achieved: 199 of 200 gives 99.5 and
    // shows 99. The cap holds the result at 100 if the achieved sum exceeds the total.
    auto percent = [](uint64_t got, uint64_t total) {
        const double ratio = std::trunc(100.0 * double(got) / double(std::max<uint64_t>(total, 1)));
        return static_cast<uint32_t>(std::min(ratio, 100.0));
    };
    treasurePercent = percent(achieved[0], totals[0]);
    blockPercent = percent(achieved[1], totals[1]);
    jewelPercent = percent(achieved[2], totals[2]);
}

// Advances the tally clock and handles keys in two stages: the first skips the tally, the second
// ends the window. Nothing moves while root is hidden.
void GUIGameCompleteWindow::Update()
{
    if (!root->IsShown())
        return;
    tallyTime += timeManager->frameTime;
    TallyScript::UpdateChargeSound(gameSounds, charging);
    const bool key = controls->IsAnyKeyPressed();
    // The jump puts the clock past every wait, typed line and count, so the next Render draws the
    // finished tally. The same key can't also close the window, as afterTallyTime still has to
    // pass DoneKeyDelay.
    if (tallyTime > KeyDelay && key)
        tallyTime = SkipTime;
    if (afterTallyTime > DoneKeyDelay && key) {
        if (gameSounds && gameSounds->GetMusicState(MusicChannel) == VantorEngine::SoundState::Playing)
            gameSounds->StopMusic(MusicChannel, 1.0f);
        done = 1;
    }
}

void GUIGameCompleteWindow::Render()
{
    if (!root->IsShown())
        return;
    // Grows only on passes where the tally is complete, so the prompt's delay starts at the
    // tally's real end, skipped or not.
    if (RenderTally(tallyTime))
        afterTallyTime += timeManager->frameTime;
    // The prompt's alpha is the time past the delay: 2.5 s after the tally it is 0.5, and it is
    // full at 3.0 s, just before keys count at 3.2 s.
    if (afterTallyTime > PressKeyDelay) {
        const TallyPainter painter(guiManager, fonts, gameTexts);
        painter.DrawCentered(upperPanel, TallyPainter::ValueFont, 69.0f, painter.Text("PRESS_ANY_KEY_TO_CONTINUE_TEXT"),
                             std::min(afterTallyTime - PressKeyDelay, 1.0f));
    }
}

// Uses up t, the script's own clock, line by line. With t at 1.05 and a first line of 20
// characters, that line is complete and costs 20 / 30 = 0.667 s; the remaining 0.383 s types 11
// characters of the next.
bool GUIGameCompleteWindow::TypeLines(const std::string& key, int32_t count, int32_t font, float y, float& t) const
{
    const TallyPainter painter(guiManager, fonts, gameTexts);
    for (int32_t i = 0; i < count; ++i) {
        const std::u16string text = gameTexts->GetTextNumbered(key, i);
        const int64_t typed = std::min<int64_t>(static_cast<int64_t>(std::trunc(std::max(t, 0.0f) * TypingRate)),
                                                static_cast<int64_t>(text.size()));
        // Centred by the width of the full text, so the line doesn't shift sideways as characters
        // are added.
        const float x = (upperPanel->size.x - painter.Width(font, text)) * 0.5f;
        painter.Draw(upperPanel, font, Vector2(x, y), text.substr(0, static_cast<size_t>(typed)));
        y -= 22.0f;
        if (typed == static_cast<int64_t>(text.size())) {
            t -= static_cast<float>(typed) / TypingRate;
        } else {
            // Charging one character more than is typed takes the clock below zero, as the time
            // for the next character hasn't come.
            t -= static_cast<float>(typed + 1) / TypingRate;
            return false;
        }
        if (t < 0.0f)
            return false;
    }
    return true;
}

// Keeps no progress of its own: each pass replays the script from t and returns false at the first
// step the time doesn't cover, leaving later steps undrawn. True means the last wait is over too.
bool GUIGameCompleteWindow::RenderTally(float t)
{
    const TallyPainter painter(guiManager, fonts, gameTexts);
    TallyScript script(painter, t, PercentRate, nullptr, nullptr, charging);
    constexpr int32_t label = TallyPainter::LabelFont, value = TallyPainter::ValueFont;
    const Profile* profile = profileManager ? profileManager->activeProfile : nullptr;

    // 1: the picture fades in over two thirds of a second under the title.
    picture->SetColor(Color(1.0f, 1.0f, 1.0f, std::min(1.5f * t, 1.0f)));
    painter.DrawCentered(upperPanel, TallyPainter::TitleFont, 485.0f, painter.Text("GAME_COMPLETE_TEXT"),
                         std::min(t, 1.0f));

    // 2 to 5: the typed congratulations.
    if (!script.Wait(0.8f) ||
        !TypeLines("GAME_COMPLETE_TEXT_", 2, label, firstToComplete ? 451.0f : 437.0f, script.time))
        return false;
    if (!script.Wait(0.8f))
        return false;
    // These two extra lines appear only when no profile had completed the game before. The lines
    // above then start higher, at 451 instead of 437, and those below lower, at 339 instead of
    // 370, to make room.
    if (firstToComplete) {
        if (!TypeLines("GAME_COMPLETE_SCREENSAVER_TEXT_", 2, label, 394.0f, script.time) || !script.Wait(0.8f))
            return false;
    }
    // A profile at difficulty 2 doesn't get these lines. Without a profile they are shown.
    if (!profile || profile->difficulty != 2) {
        const int32_t font = firstToComplete ? TallyPainter::NoticeFont : label;
        if (!TypeLines("GAME_COMPLETE_TRY_HARD_TEXT_", 3, font, firstToComplete ? 339.0f : 370.0f, script.time) ||
            !script.Wait(0.8f))
            return false;
    }

    // 6: the total play time.
    const std::u16string timeLabel = painter.Text("GAME_COMPLETE_TOTAL_GAME_TIME");
    const std::u16string timeValue = TallyPainter::FormatHours(profile ? profile->totalTime : 0.0f);
    // Label and value are centred as one piece, then drawn separately because their fonts differ.
    const float timeX = (800.0f - painter.Width(label, timeLabel + timeValue)) * 0.5f;
    painter.Draw(lowerPanel, label, Vector2(timeX, 271.0f), timeLabel);
    painter.Draw(lowerPanel, value, Vector2(timeX + painter.Width(label, timeLabel), 271.0f), timeValue);
    if (!script.Wait(0.6f))
        return false;

    // 8: the collection percentages count up.
    const TallyScript::Line lines[3] = {{"GAME_COMPLETE_TREASURE_STATISTICS", treasurePercent, -1},
                                        {"GAME_COMPLETE_JEWELS_STATISTICS", jewelPercent, -1},
                                        {"GAME_COMPLETE_BLOCKS_STATISTICS", blockPercent, -1}};
    TallyScript::Column column = script.LayOutColumn(lines, 3, 220.0f, u"%", true);
    // A line is drawn before its wait is checked, so it stays visible while it holds back the next
    // one.
    for (const TallyScript::Line& line : lines) {
        const uint32_t shown = script.Count(line.value);
        painter.Draw(lowerPanel, label, column.at, painter.Text(line.key));
        painter.Draw(lowerPanel, value, column.at + Vector2(column.valueOffset, 0.0f),
                     TallyPainter::Number(shown) + u"%");
        column.at.y -= column.step;
        if (!script.Wait(0.4f))
            return false;
    }
    return script.Wait(0.4f);
}

} // namespace Corvalid
