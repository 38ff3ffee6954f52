#pragma once
// Tells how setting the desktop's screensaver went: the confirmation when
// every step succeeded, otherwise why nothing was changed. OK, ENTER or
// ESCAPE close it (result 1) and block the keys until all are released.
// Shown and hidden by the screensaver page.
#include <cstdint>
#include <memory>
#include <string>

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

class GUIScreensaverDefaultDoneWindow {
public:
    GUIScreensaverDefaultDoneWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                    VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts);
    virtual ~GUIScreensaverDefaultDoneWindow();
    GUIScreensaverDefaultDoneWindow(const GUIScreensaverDefaultDoneWindow&) = delete;
    GUIScreensaverDefaultDoneWindow& operator=(const GUIScreensaverDefaultDoneWindow&) = delete;

    void Update();
    void Render();

    // The title and the start of the four numbered lines shown.
    std::string TitleKey() const;
    std::string LinesKey() const;

    VantorEngine::Engine* engine;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* gui;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    std::unique_ptr<GUIAnimationControl> control;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIButton* okButton = nullptr;
    // 0 nothing, 1 closed.
    int32_t result = 0;
    // Empty after success; else the start of the four lines that say why
    // the screensaver was not set.
    std::string failureKey;
};

} // namespace Corvalid
