#pragma once
// The list of profiles with New, Rename, Delete and Done. Least version, completed with the menus2 work.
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

class GUIProfilesWindow {
public:
    GUIProfilesWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                      GameTools::GameTexts* texts, ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    virtual ~GUIProfilesWindow();
    GUIProfilesWindow(const GUIProfilesWindow&) = delete;
    GUIProfilesWindow& operator=(const GUIProfilesWindow&) = delete;

    void Show(bool visible);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* helper;
    GUIAnimationControl* control = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    int32_t result = 0;
};

} // namespace Corvalid
