/*
 * Replays a tally up to the present moment by spending one shared time budget. Waits and counts
 * both take from it in the order they are called, and once it is negative the later steps hold
 * back, so a caller must keep the order of steps and stop at the first false. Counting pays only
 * the growth since the last frame, which is why the amounts counted live with the caller and
 * outlast the script. The remaining helpers lay out columns, run the charge sound and place
 * animated models.
 */
#include "game/ingame/TallyScript.h"

#include "engine/core/Matrix4.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

namespace {
constexpr int32_t Label = TallyPainter::LabelFont;
constexpr int32_t Value = TallyPainter::ValueFont;
// The times' rows, the right edge of the left block and the right block's left edge.
constexpr float UpperRow = 450.0f;
constexpr float LowerRow = 427.0f;
constexpr float TimesRight = 345.0f;
constexpr float BestLeft = 435.0f;
constexpr float TimeGap = 20.0f;
// The time bonus's line, under the times.
constexpr float TimeBonusRow = 400.0f;
} // namespace

// The painter, the counted array and charging are referred to, not copied, so they must outlive
// the script.
TallyScript::TallyScript(const TallyPainter& painter, float seconds, float rate, GameTools::ScoreKeeper* scoreKeeper,
                         uint32_t* counted, uint8_t& charging)
    : painter(painter), time(seconds), rate(rate), scoreKeeper(scoreKeeper), counted(counted), charging(charging)
{}

bool TallyScript::Wait(float seconds)
{
    // Subtracted even when the time has already run out, so a failed wait makes the later ones
    // fail too. Exactly 0 left still passes.
    time -= seconds;
    return time >= 0.0f;
}

uint32_t TallyScript::Count(uint32_t whole)
{
    uint32_t amount = whole;
    // Each call overwrites charging. After an unfinished count a Wait has to fail before the next
    // Count is reached, or that one would clear the mark.
    charging = TallyPainter::CountUp(amount, time, rate) ? 1 : 0;
    return amount;
}

uint32_t TallyScript::CountAndPay(int32_t bonus, uint32_t whole)
{
    const uint32_t amount = Count(whole);
    if (bonus < 0)
        return amount;
    // If 120 were counted by the last frame and 200 are now, 80 are paid. A smaller amount, as
    // when a replay starts over, pays nothing; the comparison also keeps the unsigned difference
    // from wrapping.
    if (amount >= counted[bonus] && scoreKeeper)
        scoreKeeper->Add(static_cast<int32_t>(amount - counted[bonus]));
    counted[bonus] = amount;
    return amount;
}

namespace {

// The widest of the three time labels. Both blocks use it, so their values stand at the same
// distance from their labels.
float LabelsWidth(const TallyPainter& painter, const std::string& prefix)
{
    return std::max({painter.Width(Label, painter.Text(prefix + "YOUR_TIME")),
                     painter.Width(Label, painter.Text(prefix + "ACE_TIME")),
                     painter.Width(Label, painter.Text(prefix + "BEST_TIME"))});
}

} // namespace

void TallyScript::DrawTimes(GUIWindow* panel, const std::string& prefix, float your, float ace) const
{
    const float labels = LabelsWidth(painter, prefix);
    // A sample time stands for the value's width, so the block does not shift as the digits
    // change.
    const float x = TimesRight - labels - painter.Width(Label, u"1:23");
    painter.Draw(panel, Label, Vector2(x, UpperRow), painter.Text(prefix + "YOUR_TIME"));
    painter.Draw(panel, Value, Vector2(x + labels + TimeGap, UpperRow), TallyPainter::FormatTime(your));
    painter.Draw(panel, Label, Vector2(x, LowerRow), painter.Text(prefix + "ACE_TIME"));
    painter.Draw(panel, Value, Vector2(x + labels + TimeGap, LowerRow), TallyPainter::FormatTime(ace));
}

bool TallyScript::BestTimeStep(GUIWindow* panel, const std::string& prefix, const BestTimeLookUp& lookUp)
{
    if (!Wait(0.4f))
        return false;
    float best = 0.0f;
    std::u16string holder;
    // A failed lookup may already have written to its outputs, so both are cleared again.
    if (!lookUp(best, holder)) {
        best = 0.0f;
        holder.clear();
    }
    const float labels = LabelsWidth(painter, prefix);
    painter.Draw(panel, Label, Vector2(BestLeft, UpperRow), painter.Text(prefix + "BEST_TIME"));
    painter.Draw(panel, Value, Vector2(BestLeft + labels + TimeGap, UpperRow), TallyPainter::FormatTime(best));
    painter.Draw(panel, Label, Vector2(BestLeft, LowerRow), painter.Text(prefix + "BEST_TIME_BY") + u" " + holder);
    return true;
}

bool TallyScript::TimeBonusStep(GUIWindow* panel, const std::string& prefix, int32_t bonus, int64_t yourSeconds,
                                int64_t aceSeconds)
{
    if (!Wait(0.4f))
        return false;
    // With an ace time of 90 s, 75 s played and 10 points a second, the bonus is 15 * 10 = 150. A
    // time at or over the ace time gives 0, and so does a missing score keeper; both lead to the
    // no-bonus line.
    const uint32_t whole =
        static_cast<uint32_t>(std::max<int64_t>(aceSeconds - yourSeconds, 0) *
                              TallyPainter::Points(scoreKeeper, GameTools::ScoreEvent::TimeBonusPerSecond));
    if (whole == 0)
        painter.DrawCentered(panel, Label, TimeBonusRow, painter.Text(prefix + "NO_TIME_BONUS"));
    else
        painter.DrawBonusLine(panel, TimeBonusRow, painter.Text(prefix + "TIME_BONUS"), CountAndPay(bonus, whole));
    // True means that the step was reached, not that its count is finished; the Wait of a
    // following step holds the replay until it is.
    return true;
}

TallyScript::Column TallyScript::LayOutColumn(const Line* lines, int32_t count, float y, const std::u16string& sign,
                                              bool allLabels, float step) const
{
    float labelWidth = 0.0f, valueWidth = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        // CountLine leaves out lines worth 0, so by default their labels do not widen the column.
        // Amounts are measured at their full value, which keeps the column still while they count
        // up.
        if (allLabels || lines[i].value != 0)
            labelWidth = std::max(labelWidth, painter.Width(Label, painter.Text(lines[i].key)));
        valueWidth = std::max(valueWidth, painter.Width(Label, TallyPainter::Number(lines[i].value)));
    }
    valueWidth += painter.Width(Label, sign);
    // Labels 200 wide and amounts 70 wide make 200 + 30 + 70 = 300, so the column starts at x 250
    // and its amounts 230 further right. The 800 is the screen's width, while the offset counts
    // from the panel, so the column is centred for a panel that starts at x 0.
    return {Vector2((800.0f - (labelWidth + ColumnGap + valueWidth)) * 0.5f, y), labelWidth + ColumnGap, step};
}

bool TallyScript::CountLine(GUIWindow* panel, Column& column, const Line& line)
{
    const uint32_t amount = CountAndPay(line.bonus, line.value);
    // Nothing is drawn, the column does not move down and no pause is spent, so an empty line
    // leaves no gap.
    if (amount == 0)
        return true;
    painter.Draw(panel, Label, column.at, painter.Text(line.key));
    painter.Draw(panel, Value, column.at + Vector2(column.valueOffset, 0.0f), u"+" + TallyPainter::Number(amount));
    column.at.y -= column.step;
    return Wait(0.4f);
}

void TallyScript::DrawContinueLine(const TallyPainter& painter, GUIWindow* panel, GUIWindow* root, float y,
                                   float sinceTally, bool keyPressed, bool nextLevelFollows)
{
    if (!keyPressed)
        painter.DrawCentered(panel, TallyPainter::ValueFont, y, painter.Text("PRESS_ANY_KEY_TO_CONTINUE_TEXT"),
                             std::min(sinceTally, 1.0f));
    else if (nextLevelFollows)
        painter.DrawCentered(root, TallyPainter::LoadingFont, y, painter.Text("LOADING_TEXT"));
}

void TallyScript::UpdateChargeSound(GameTools::GameSounds* gameSounds, bool charging)
{
    if (!gameSounds)
        return;
    const bool playing = gameSounds->GetSoundState(GameTools::SoundChargeScore) == VantorEngine::SoundState::Playing;
    if (charging && !playing) {
        gameSounds->SetSoundLooping(GameTools::SoundChargeScore, true);
        gameSounds->PlaySound(GameTools::SoundChargeScore);
    } else if (!charging && playing) {
        // Only the looping is switched off, so the sound is not cut short.
        gameSounds->SetSoundLooping(GameTools::SoundChargeScore, false);
    }
}

GUIWindow* TallyScript::CreateModelWindow(GameTools::GUIHelper* guiHelper, const std::string& fileName,
                                          GUIWindow* parent, uint32_t flags)
{
    GUIWindow* window = guiHelper->CreateWindow(flags, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", parent);
    window->LoadModel(fileName);
    // A window whose model did not load is still returned; PlaceModel then leaves it alone.
    if (VantorEngine::Model* model = window->model) {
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

void TallyScript::PlaceModel(GUIWindow* window, GUIWindow* panel, float x, float y)
{
    if (!window->model)
        return;
    const Vector2 at = panel->GetAbsolutePosition() + Vector2(x, y);
    // Called every frame, the translation would add up without the reset before it.
    window->model->ResetTransform();
    window->model->Transform(VantorEngine::Matrix4::Translation(VantorEngine::Vector3(at.x, at.y, 0.0f)));
}

} // namespace Corvalid
