#pragma once
// How the menu windows place their texts: a line centred on a window at a
// height above its bottom edge, a text at a position inside a window, and a
// label centred on a button. Every text is looked up by key, drawn in one of
// the game's numbered fonts (made on first use) just in front of the window
// it is placed on, and only while that window is shown.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class GUIFont;
class GUIManager;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
}

namespace Corvalid {

class GUIMenuText {
public:
    // Font roles of the menu windows (indexes into Fonts).
    static constexpr int32_t FontBody = 2;
    static constexpr int32_t FontHighlight = 3;
    static constexpr int32_t FontLoading = 6;
    static constexpr int32_t FontTitle = 7;
    static constexpr int32_t FontButton = 8;
    static constexpr int32_t FontNotice = 9;

    // The font of that number, made when it does not exist yet.
    static VantorEngine::GUIFont* Font(GameTools::Fonts* fonts, int32_t number);
    static float Width(GameTools::Fonts* fonts, int32_t number, const std::u16string& text);

    // Centred across the window, height units above its bottom edge.
    static void DrawCentred(VantorEngine::GUIManager* gui, GameTools::Fonts* fonts, int32_t number,
                            VantorEngine::GUIWindow* window, float height, const VantorEngine::Color& colour,
                            const std::u16string& text);
    // At a position relative to the window's bottom-left corner.
    static void DrawAt(VantorEngine::GUIManager* gui, GameTools::Fonts* fonts, int32_t number,
                       VantorEngine::GUIWindow* window, const VantorEngine::Vector2& position,
                       const VantorEngine::Color& colour, const std::u16string& text);
    // Centred on the window both ways: a button's label.
    static void DrawOnButton(VantorEngine::GUIManager* gui, GameTools::Fonts* fonts, int32_t number,
                             VantorEngine::GUIWindow* button, const VantorEngine::Color& colour,
                             const std::u16string& text);

    // Decimal digits of an unsigned number as displayed text.
    static std::u16string Number(uint64_t value);
    // The text without white space at either end (the runtime's wide
    // white-space test).
    static std::u16string Trimmed(const std::u16string& text);
    // A profile's name as the menus show it: trimmed, and a name longer than
    // the name-entry windows take (a file edited by hand or damaged) cut to
    // that length, never inside a surrogate pair or past a zero unit.
    static std::u16string ShownName(const std::u16string& name);
    // "Welcome back, Ann!" with a greeting text; "Welcome back!" for a profile
    // without a name. The exclamation is set as the language sets it
    // ("Bon retour, Ann !", "¡Hola de nuevo, Ann!").
    static std::u16string Greeting(const std::u16string& greeting, const std::u16string& name,
                                   const std::string& languageCode = std::string());

    // The characters the name-entry windows' edit box takes.
    static constexpr size_t NameLength = 10;
};

} // namespace Corvalid
