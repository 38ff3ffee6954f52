#pragma once
// One turning 3D illustration of the help window: the window holding the
// model, the model, the offset that centres it, its place in the help
// window, whether it spins, and its page.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include <cstdint>

namespace VantorEngine {
class GUIWindow;
class Model;
} // namespace VantorEngine

namespace Corvalid {

struct HelpIllustration {
    VantorEngine::GUIWindow* window = nullptr;
    VantorEngine::Model* model = nullptr;
    VantorEngine::Vector3 offset{0.0f, 0.0f, 0.0f};
    VantorEngine::Vector2 position{0.0f, 0.0f};
    uint8_t spins = 0;
    int32_t page = 0;
};

} // namespace Corvalid
