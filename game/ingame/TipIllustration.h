#pragma once
// One slowly turning 3D illustration of the in-game tips window: a 1 x 1
// child window that carries the model, its place in the tips window and the
// tip it belongs to.
#include "engine/core/Vector2.h"

#include <cstdint>

namespace VantorEngine {
class GUIWindow;
class Model;
} // namespace VantorEngine

namespace Corvalid {

struct TipIllustration {
    VantorEngine::GUIWindow* window = nullptr;
    VantorEngine::Model* model = nullptr;
    VantorEngine::Vector2 position;
    int32_t tip = 0;
};

} // namespace Corvalid
