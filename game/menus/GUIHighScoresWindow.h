#pragma once
// The high-score table: up to ten rows (place, name, score) best first, or a
// line saying there are no records yet. After a game the entry just added is
// highlighted, in the highlight font over a frame, and the button reads "OK";
// otherwise it reads "BACK". Only the button closes the window (result 1); no
// key does.
#include "game/widgets/GUIMenuWindow.h"

#include <cstdint>
#include <memory>

namespace VantorEngine {
class Engine;
class GUIButton;
class GUIManager;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class HighScores;
struct HighScoreEntry;

class GUIHighScoresWindow : public GUIMenuWindow {
public:
    static constexpr int32_t ResultClosed = 1;
    static constexpr int32_t RowsShown = 10;

    GUIHighScoresWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, HighScores* highScores,
                        VantorEngine::GUIWindow* parent, GameTools::Fonts* fonts, GameTools::GameTexts* texts);
    ~GUIHighScoresWindow() override;

    // entry: the table's entry to highlight, or null. It is only compared
    // with the table's entries, never read.
    void Show(bool visible, const HighScoreEntry* entry);
    // While shown: result 1 in the frame after the button was clicked, else 0.
    void Update();
    void Render();
    // The bottom of row i in the window.
    static float RowY(int32_t row);

    HighScores* highScores;
    VantorEngine::GUIWindow* textLayer = nullptr;
    VantorEngine::GUIWindow* highlightFrame = nullptr;
    VantorEngine::GUIButton* button = nullptr;
    const HighScoreEntry* highlighted = nullptr;
};

} // namespace Corvalid
