/*
 * Places and prepares the texts of the menu windows. The drawing methods fetch their font through
 * one shared lookup, which makes it on first use, and leave the drawing to the GUI manager. The
 * name helpers build on each other: a greeting takes the shown name, which is trimmed and cut to
 * length. No state is kept between calls.
 */
#include "game/widgets/GUIMenuText.h"

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "gametools/Fonts.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::Color;
using VantorEngine::GUIFont;
using VantorEngine::GUIManager;
using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

GUIFont* GUIMenuText::Font(GameTools::Fonts* fonts, int32_t number)
{
    fonts->CreateFont(number);
    return fonts->GetFont(number);
}

float GUIMenuText::Width(GameTools::Fonts* fonts, int32_t number, const std::u16string& text)
{
    return Font(fonts, number)->GetTextWidth(text);
}

void GUIMenuText::DrawCentred(GUIManager* gui, GameTools::Fonts* fonts, int32_t number, GUIWindow* window, float height,
                              const Color& colour, const std::u16string& text)
{
    GUIFont* font = Font(fonts, number);
    // In a window 512 wide, a text 200 wide starts at x = 156. A text wider than the window gets a
    // negative x and hangs over both edges equally.
    const float x = (window->size.x - font->GetTextWidth(text)) * 0.5f;
    gui->DrawText(window, font, Vector2(x, height), colour, text);
}

void GUIMenuText::DrawAt(GUIManager* gui, GameTools::Fonts* fonts, int32_t number, GUIWindow* window,
                         const Vector2& position, const Color& colour, const std::u16string& text)
{
    gui->DrawText(window, Font(fonts, number), position, colour, text);
}

void GUIMenuText::DrawOnButton(GUIManager* gui, GameTools::Fonts* fonts, int32_t number, GUIWindow* button,
                               const Color& colour, const std::u16string& text)
{
    gui->DrawTextCentered(button, Font(fonts, number), true, true, Vector2(0.0f, 0.0f), colour, text);
}

std::u16string GUIMenuText::Number(uint64_t value)
{
    const std::string digits = std::to_string(value);
    // Decimal digits are ASCII, so widening each char gives the right UTF-16 unit.
    return std::u16string(digits.begin(), digits.end());
}

std::u16string GUIMenuText::Trimmed(const std::u16string& text)
{
    // The trim functions change their argument in place, so they work on a copy.
    std::u16string trimmed = text;
    VantorEngine::TrimLeft(trimmed);
    VantorEngine::TrimRight(trimmed);
    return trimmed;
}

std::u16string GUIMenuText::ShownName(const std::u16string& name)
{
    // Without a zero unit find returns npos, and substr then takes the whole name.
    std::u16string shown = Trimmed(name.substr(0, name.find(u'\0')));
    // Characters, not code units: a pair of surrogates counts once.
    size_t units = 0;
    for (size_t characters = 0; units < shown.size() && characters < NameLength; ++characters) {
        // A high surrogate at the very end, or without a low one after it, counts as one character
        // of one unit.
        const bool pair = shown[units] >= 0xD800 && shown[units] <= 0xDBFF && units + 1 < shown.size() &&
                          shown[units + 1] >= 0xDC00 && shown[units + 1] <= 0xDFFF;
        units += pair ? 2 : 1;
    }
    shown.resize(units);
    // The cut can leave a space at the end: "Anna Mary Jane" is cut to "Anna Mary " and becomes
    // "Anna Mary".
    return Trimmed(shown);
}

std::u16string GUIMenuText::Greeting(const std::u16string& greeting, const std::u16string& name,
                                     const std::string& languageCode)
{
    const std::u16string shown = ShownName(name);
    return GameTools::GameTexts::Punctuated(languageCode, shown.empty() ? greeting : greeting + u", " + shown, u'!');
}

} // namespace Corvalid
