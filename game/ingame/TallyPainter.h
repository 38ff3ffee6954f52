#pragma once
// What the level-, stage- and game-complete windows share to draw their
// tallies: texts by key in a font of the game's table, placed on a panel
// window, left-aligned or centred on the panel's width; times as minutes and
// seconds; and the count-up step that lets a bonus grow on screen.
//
// The tallies are redrawn from scratch every frame, so nothing here keeps
// state besides its collaborators.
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
class GameTexts;
class ScoreKeeper;
enum class ScoreEvent : int32_t;
} // namespace GameTools

namespace Corvalid {

class TallyPainter {
public:
    // Font roles of the tallies.
    static constexpr int32_t LabelFont = 2;
    static constexpr int32_t ValueFont = 3;
    static constexpr int32_t LoadingFont = 6;
    static constexpr int32_t TitleFont = 7;
    static constexpr int32_t NoticeFont = 9;

    TallyPainter(VantorEngine::GUIManager* guiManager, GameTools::Fonts* fonts, GameTools::GameTexts* gameTexts);

    VantorEngine::GUIFont* Font(int32_t index) const;
    std::u16string Text(const std::string& key) const;
    float Width(int32_t font, const std::u16string& text) const;
    // White text of that opacity at the panel's absolute position + offset.
    void Draw(VantorEngine::GUIWindow* panel, int32_t font, const VantorEngine::Vector2& offset,
              const std::u16string& text, float alpha = 1.0f) const;
    // Centred on the panel's width, at the height y above the panel.
    void DrawCentered(VantorEngine::GUIWindow* panel, int32_t font, float y, const std::u16string& text,
                      float alpha = 1.0f) const;
    // A label in the label font followed by " +" and the amount in the value
    // font, centred as a whole (measured in the label font).
    void DrawBonusLine(VantorEngine::GUIWindow* panel, float y, const std::u16string& label, uint32_t amount) const;

    // The truncated whole seconds as minutes, ':' and two-digit seconds (65.9 s: "1:05").
    static std::u16string FormatTime(float seconds);
    // A space, then hours, ':' and two-digit minutes and seconds of the
    // truncated whole seconds (3725.9 s: " 1:02:05").
    static std::u16string FormatHours(float seconds);
    static std::u16string Number(int64_t value);
    static std::u16string Widen(const std::string& text);

    // One count-up step. On the way in amount is the whole value and time
    // the seconds left for it; on the way out amount is the value to show
    // now and time what is left over (negative ends the replay). Returns
    // whether a count is under way (0 < shown < whole).
    static bool CountUp(uint32_t& amount, float& time, float rate);

    // The difficulty multiplier the score keeper applies (1 without one),
    // read back through the time bonus, whose points are known.
    static float Multiplier(const GameTools::ScoreKeeper* keeper);
    // The event's points with the multiplier; 0 without a keeper.
    static int32_t Points(const GameTools::ScoreKeeper* keeper, GameTools::ScoreEvent event);
    // Alpha blending by the quad's own alpha on the window's first surface,
    // so that its colour can act as a translucent veil.
    static void BlendFirstSurface(VantorEngine::GUIWindow* window);
    // Sets or clears the window's own visible flag and applies it to the tree.
    static void SetShown(VantorEngine::GUIWindow* window, bool shown);

    VantorEngine::GUIManager* guiManager;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
};

} // namespace Corvalid
