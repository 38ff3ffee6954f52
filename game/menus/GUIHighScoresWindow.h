#pragma once
// The high-score table; its owner reads its button. Least version, completed with the menus2 work.
#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class GUIButton;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIAnimationControl;
class HighScores;
struct HighScoreEntry;

class GUIHighScoresWindow {
public:
    GUIHighScoresWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, HighScores* highScores,
                        VantorEngine::GUIWindow* parent, GameTools::Fonts* fonts, GameTools::GameTexts* texts);
    virtual ~GUIHighScoresWindow();
    GUIHighScoresWindow(const GUIHighScoresWindow&) = delete;
    GUIHighScoresWindow& operator=(const GUIHighScoresWindow&) = delete;

    void Show(bool visible, const HighScoreEntry* entry);
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* helper;
    GUIAnimationControl* control = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    int32_t result = 0;
    VantorEngine::GUIButton* button = nullptr;
    const HighScoreEntry* highlighted = nullptr;
};

} // namespace Corvalid
