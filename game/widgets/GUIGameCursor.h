#pragma once
// The mouse pointer of the menus and the in-game windows. With the custom
// way chosen at start ("ui_custom_cursor") the pointer is an engine GUI
// cursor drawn in front of the interface and the system cursor stays hidden;
// otherwise it is the system cursor, shown and hidden through the input's
// cursor-visible flag. Either way the program starts with no pointer until
// the first Show(true).
#include <string>

namespace VantorEngine {
class AnimationController;
class Controls;
class Engine;
class GUICursor;
} // namespace VantorEngine

namespace GameTools {
class GUIHelper;
}

namespace Corvalid {

class GUIGameCursor {
public:
    // The custom pointer's picture (below data\textures, with its own alpha
    // channel) and its size in interface units.
    static const std::string Picture;
    static const std::string OpacityPicture;
    static constexpr float Size = 10.0f;
    // Frames per second of the custom pointer's animation.
    static constexpr float AnimationSpeed = 8.0f;

    GUIGameCursor(bool custom, VantorEngine::Engine* engine, GameTools::GUIHelper* helper);
    virtual ~GUIGameCursor();
    GUIGameCursor(const GUIGameCursor&) = delete;
    GUIGameCursor& operator=(const GUIGameCursor&) = delete;

    void Show(bool visible);

    VantorEngine::Engine* engine;
    VantorEngine::Controls* controls;
    GameTools::GUIHelper* helper;
    VantorEngine::GUICursor* cursor = nullptr;
    VantorEngine::AnimationController* cursorAnimation = nullptr;
    bool custom;
};

} // namespace Corvalid
