#pragma once
// A press or release of the left mouse button that a frame read, and where
// the pointer was in GUI space when it happened.
#include "engine/core/Vector2.h"

namespace VantorEngine {

struct GUIPointerChange {
    bool down = false;
    Vector2 at{0.0f, 0.0f};
};

} // namespace VantorEngine
