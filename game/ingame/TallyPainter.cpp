/*
 * Measures and places the texts of a tally on a panel window and does the arithmetic behind its
 * numbers. A text is looked up by key, measured in a font, turned into an offset from the panel
 * and handed to the GUI manager; a font that cannot be had measures 0 wide and draws nothing. The
 * static helpers format times, work out how far a bonus has counted, read points from the score
 * keeper and change a window's blending or visibility.
 */
#include "game/ingame/TallyPainter.h"

#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderDescriptor.h"
#include "gametools/Fonts.h"
#include "gametools/GameTexts.h"
#include "gametools/ScoreKeeper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Corvalid {

using VantorEngine::Color;
using VantorEngine::GUIFont;
using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

TallyPainter::TallyPainter(VantorEngine::GUIManager* guiManager, GameTools::Fonts* fonts,
                           GameTools::GameTexts* gameTexts)
    : guiManager(guiManager), fonts(fonts), gameTexts(gameTexts)
{}

GUIFont* TallyPainter::Font(int32_t index) const
{
    // Requested before each lookup, so no caller has to prepare a font first.
    fonts->CreateFont(index);
    return fonts->GetFont(index);
}

std::u16string TallyPainter::Text(const std::string& key) const
{
    return gameTexts->GetText(key);
}

float TallyPainter::Width(int32_t font, const std::u16string& text) const
{
    GUIFont* face = Font(font);
    return face ? face->GetTextWidth(text) : 0.0f;
}

void TallyPainter::Draw(GUIWindow* panel, int32_t font, const Vector2& offset, const std::u16string& text,
                        float alpha) const
{
    GUIFont* face = Font(font);
    if (!face)
        return;
    guiManager->DrawText(panel, face, offset, Color(1.0f, 1.0f, 1.0f, alpha), text);
}

void TallyPainter::DrawCentered(GUIWindow* panel, int32_t font, float y, const std::u16string& text, float alpha) const
{
    Draw(panel, font, Vector2((panel->size.x - Width(font, text)) * 0.5f, y), text, alpha);
}

void TallyPainter::DrawBonusLine(GUIWindow* panel, float y, const std::u16string& label, uint32_t amount) const
{
    // The leading space is the gap to the label, since the value is drawn exactly where the
    // label's width ends.
    const std::u16string value = u" +" + Number(amount);
    const float x = (panel->size.x - Width(LabelFont, label + value)) * 0.5f;
    Draw(panel, LabelFont, Vector2(x, y), label);
    Draw(panel, ValueFont, Vector2(x + Width(LabelFont, label), y), value);
}

std::u16string TallyPainter::FormatTime(float seconds)
{
    // Negative times and NaN fail the comparison and count as 0, giving "0:00". Minutes do not
    // wrap at 60: 3725 s gives "62:05".
    const int64_t whole = seconds > 0.0f ? static_cast<int64_t>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
    return Widen(text);
}

std::u16string TallyPainter::FormatHours(float seconds)
{
    const int64_t whole = seconds > 0.0f ? static_cast<int64_t>(seconds) : 0;
    const int64_t hours = whole / 3600, minutes = (whole / 60) % 60, rest = whole - 3600 * hours - 60 * minutes;
    char text[48];
    std::snprintf(text, sizeof text, " %lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(rest));
    return Widen(text);
}

std::u16string TallyPainter::Number(int64_t value)
{
    return Widen(std::to_string(value));
}

std::u16string TallyPainter::Widen(const std::string& text)
{
    // Each char becomes one UTF-16 unit without decoding. That suits ASCII such as digits and
    // colons, but not multi-byte UTF-8 text.
    return std::u16string(text.begin(), text.end());
}

bool TallyPainter::CountUp(uint32_t& amount, float& time, float rate)
{
    if (time < 0.0f) {
        amount = 0;
        return false;
    }
    if (amount == 0)
        return false;
    const int64_t whole = amount;
    // As many points as fit into the time left, at most the whole. With 500 points at 1000 a
    // second, 0.2 s shows 200 and returns true; 0.8 s shows all 500, returns false and leaves 0.3
    // s for later steps. An unfinished count leaves less than one point's time, so a longer wait
    // after it ends the replay there.
    const int64_t step = std::min<int64_t>(static_cast<int64_t>(std::trunc(time * rate)), whole);
    time -= static_cast<float>(step) / rate;
    amount = static_cast<uint32_t>(std::max<int64_t>(step, 0));
    return step > 0 && step < whole;
}

float TallyPainter::Multiplier(const GameTools::ScoreKeeper* keeper)
{
    const int32_t base = GameTools::ScoreEventPoints[static_cast<int32_t>(GameTools::ScoreEvent::TimeBonusPerSecond)];
    const int32_t points = keeper ? keeper->GetPoints(GameTools::ScoreEvent::TimeBonusPerSecond) : base;
    // Integer division drops a fractional part: with a base of 10, 25 points give 2. The result is
    // never below 1.
    return static_cast<float>(std::max(points / base, 1));
}

int32_t TallyPainter::Points(const GameTools::ScoreKeeper* keeper, GameTools::ScoreEvent event)
{
    return keeper ? keeper->GetPoints(event) : 0;
}

void TallyPainter::BlendFirstSurface(GUIWindow* window)
{
    if (!window || !window->model || window->model->surfaces.empty() || !window->model->surfaces[0])
        return;
    VantorEngine::ShaderDescriptor* descriptor = window->model->surfaces[0]->descriptor;
    if (!descriptor)
        return;
    descriptor->flags |= VantorEngine::ShaderDescriptor::AlphaBlending;
    descriptor->sourceBlend = 4;
    descriptor->destinationBlend = 5;
}

void TallyPainter::SetShown(GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= 1u;
    else
        window->flags &= ~1u;
    window->UpdateVisibility();
}

} // namespace Corvalid
