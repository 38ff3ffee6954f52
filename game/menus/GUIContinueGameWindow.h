#pragma once
// The saved game's summary with Continue, New Game and Cancel. Least version, completed with the menus2 work.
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
class ProfileManager;

class GUIContinueGameWindow {
public:
    GUIContinueGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                          GameTools::GameTexts* texts, ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    virtual ~GUIContinueGameWindow();
    GUIContinueGameWindow(const GUIContinueGameWindow&) = delete;
    GUIContinueGameWindow& operator=(const GUIContinueGameWindow&) = delete;

    void Show(bool visible);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* helper;
    GUIAnimationControl* control = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    int32_t result = 0;
    int32_t pending = 0;
};

} // namespace Corvalid
