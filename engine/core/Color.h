#pragma once
// A colour is a Vector4 read as red, green, blue, alpha (x, y, z, w), each
// channel nominally 0..1.
#include "engine/core/Vector4.h"

namespace VantorEngine {

using Color = Vector4;

} // namespace VantorEngine
