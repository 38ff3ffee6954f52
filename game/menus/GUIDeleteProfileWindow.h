#pragma once
// The question before a profile is deleted. Least version, completed with the menus2 work.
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

class GUIDeleteProfileWindow {
public:
    GUIDeleteProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                           GameTools::GameTexts* texts, ProfileManager* profileManager,
                           VantorEngine::GUIWindow* parent);
    virtual ~GUIDeleteProfileWindow();
    GUIDeleteProfileWindow(const GUIDeleteProfileWindow&) = delete;
    GUIDeleteProfileWindow& operator=(const GUIDeleteProfileWindow&) = delete;

    void Show(bool visible, const std::u16string& name);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* helper;
    GUIAnimationControl* control = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    int32_t result = 0;
    std::u16string name;
};

} // namespace Corvalid
