/*
 * Drives one fade from frame time: Start rewinds it, Update derives alpha from the total elapsed
 * time and passes the colour on to the windows.
 */
#include "game/widgets/GUIAnimationControl.h"

#include "engine/Engine.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIWindow.h"

#include <algorithm>
#include <cmath>

namespace Corvalid {

namespace {
constexpr float AlphaTolerance = 0.0001f;
}

GUIAnimationControl::GUIAnimationControl(VantorEngine::Engine* engine, float speed)
    : engine(engine), timeManager(engine->timeManager), speed(speed)
{}

GUIAnimationControl::~GUIAnimationControl() = default;

void GUIAnimationControl::AddWindow(VantorEngine::GUIWindow* window)
{
    windows.push_back(window);
}

void GUIAnimationControl::Start(bool newActive)
{
    elapsed = 0.0f;
    alpha = 0.0f;
    done = false;
    colour = VantorEngine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    active = newActive;
}

void GUIAnimationControl::Update()
{
    if (!active)
        return;
    // Tested before alpha moves, so done comes one step after full opacity: at speed 3 and 0.1 s
    // frames alpha runs 0.3, 0.6, 0.9, 1, and the fifth step sets done.
    done = std::fabs(alpha - 1.0f) < AlphaTolerance;
    elapsed += timeManager->frameTime;
    const float old = alpha;
    alpha = std::min(elapsed * speed, 1.0f);
    colour = VantorEngine::Color(1.0f, 1.0f, 1.0f, alpha);
    // Once alpha rests at 1, the windows get no further calls.
    if (std::fabs(old - alpha) <= AlphaTolerance)
        return;
    for (VantorEngine::GUIWindow* window : windows)
        window->SetColor(colour);
}

} // namespace Corvalid
