#pragma once
// What every framed menu and in-game window holds: its collaborators, its
// fade-in, its root window and the result its owner reads after Update.
// Show restarts the fade (running while shown), shows or hides the root with
// everything on it and clears the result; a hidden window neither updates nor
// draws. The root is made by the window (MakeRoot) and given back here.
#include <cstdint>
#include <memory>
#include <string>

namespace VantorEngine {
class Controls;
class Engine;
class GUIManager;
class GUIWindow;
class Vector2;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIAnimationControl;

class GUIMenuWindow {
public:
    GUIMenuWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                  GameTools::GameTexts* texts);
    virtual ~GUIMenuWindow();
    GUIMenuWindow(const GUIMenuWindow&) = delete;
    GUIMenuWindow& operator=(const GUIMenuWindow&) = delete;

    void Show(bool visible);
    bool IsShown() const;

    VantorEngine::Engine* engine;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* gui;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    std::unique_ptr<GUIAnimationControl> control;
    VantorEngine::GUIWindow* root = nullptr;
    int32_t result = 0;

protected:
    // The hidden root with its picture and opacity picture, first in the fade.
    void MakeRoot(const VantorEngine::Vector2& position, const VantorEngine::Vector2& size, const std::string& picture,
                  const std::string& opacityPicture, VantorEngine::GUIWindow* parent);
};

} // namespace Corvalid
