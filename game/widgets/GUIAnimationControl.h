#pragma once
// The fade-in of a menu or in-game window. The window lists its root and the
// widgets that fade, in creation order; Start restarts the fade from alpha 0
// and every Update (once per frame, from the window's Render) raises alpha by
// speed x the engine's frame time until it reaches 1, sending the colour
// (1, 1, 1, alpha) to the listed windows whenever alpha changed. The window
// draws its texts with the same colour, so pictures and texts fade together.
// There is no fade-out: a window that is hidden disappears at once.
#include "engine/core/Color.h"

#include <vector>

namespace VantorEngine {
class Engine;
class GUIWindow;
class TimeManager;
} // namespace VantorEngine

namespace Corvalid {

class GUIAnimationControl {
public:
    // Alpha gained per second by the windows' fades: one third of a second.
    static constexpr float WindowSpeed = 3.0f;

    GUIAnimationControl(VantorEngine::Engine* engine, float speed);
    virtual ~GUIAnimationControl();
    GUIAnimationControl(const GUIAnimationControl&) = delete;
    GUIAnimationControl& operator=(const GUIAnimationControl&) = delete;

    // Appends a window that fades (not owned).
    void AddWindow(VantorEngine::GUIWindow* window);
    // Elapsed time and alpha back to 0, not done, the colour fully
    // transparent; the fade runs while active. The windows' colours are left
    // as they are until the next step changes alpha.
    void Start(bool active);
    // One fade step; nothing while inactive.
    void Update();

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    bool active = false;
    float speed;
    float elapsed = 0.0f;
    float alpha = 0.0f;
    VantorEngine::Color colour{1.0f, 1.0f, 1.0f, 0.0f};
    // Set by the first step that starts with alpha already at 1.
    bool done = false;
    std::vector<VantorEngine::GUIWindow*> windows;
};

} // namespace Corvalid
