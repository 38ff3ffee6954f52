#pragma once
// One point of a block's path: position and rotation at one keyframe.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Corvalid {

struct PathKeyframe {
    VantorEngine::Vector3 position;
    VantorEngine::Quaternion rotation;
};

} // namespace Corvalid
