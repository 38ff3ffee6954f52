#pragma once
// A one-line hint that types itself out in a window: while its owner keeps it
// active the characters shown grow at a fixed speed; deactivated, it vanishes
// at once and starts from the first character next time. The line is centred
// horizontally as a whole, so the growing text starts at its final left end.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <string>

namespace VantorEngine {
class Engine;
class GUIFont;
class GUIManager;
class GUIWindow;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {

class GUITip {
public:
    // position.x is replaced by the x that centres the whole text in the parent.
    GUITip(VantorEngine::Engine* engine, VantorEngine::GUIWindow* parent, VantorEngine::GUIFont* font,
           const VantorEngine::Vector2& position, float speed, const std::u16string& text);
    virtual ~GUITip();
    GUITip(const GUITip&) = delete;
    GUITip& operator=(const GUITip&) = delete;

    // Once per frame, after the owner has set active (and color).
    void Update();
    // Draws the characters shown so far; nothing while the parent is hidden.
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::GUIManager* guiManager;
    VantorEngine::GUIWindow* parent;
    VantorEngine::GUIFont* font;
    bool centred = true;
    bool centreY = false;
    VantorEngine::Vector2 position;
    // Characters per second.
    float speed;
    VantorEngine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::u16string text;
    bool active = false;
    // Characters shown so far; keeps growing past the text's length while active.
    float shown = 0.0f;
};

} // namespace GameTools
