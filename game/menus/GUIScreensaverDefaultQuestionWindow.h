#pragma once
// Asks, before the screensaver is made the desktop's screensaver, whether the
// player wants it: No (or ESCAPE) reports 1, Yes (or ENTER) reports 2; Yes
// wins when both come in one frame. Either answer blocks the keys until all
// are released. Shown and hidden by the screensaver page.
#include <cstdint>
#include <memory>

namespace VantorEngine {
class Controls;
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

class GUIAnimationControl;

class GUIScreensaverDefaultQuestionWindow {
public:
    static constexpr int32_t ResultNo = 1;
    static constexpr int32_t ResultYes = 2;

    GUIScreensaverDefaultQuestionWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                        GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent,
                                        GameTools::GameTexts* texts);
    virtual ~GUIScreensaverDefaultQuestionWindow();
    GUIScreensaverDefaultQuestionWindow(const GUIScreensaverDefaultQuestionWindow&) = delete;
    GUIScreensaverDefaultQuestionWindow& operator=(const GUIScreensaverDefaultQuestionWindow&) = delete;

    void Update();
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* gui;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    std::unique_ptr<GUIAnimationControl> control;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIButton* yesButton = nullptr;
    VantorEngine::GUIButton* noButton = nullptr;
    // 0 nothing, 1 no, 2 yes.
    int32_t result = 0;
};

} // namespace Corvalid
