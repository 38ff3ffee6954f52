#pragma once
// One mine shot by a mine block. Least version, completed with the pickups work.
#include "engine/core/BoundingBox.h"

namespace VantorEngine {
class Model;
}

namespace Corvalid {

class Mine {
public:
    virtual ~Mine();

    void Explode();
    // The box fitted to the model's current vertices in world space.
    VantorEngine::BoundingBox GetBoundingBox() const;

    VantorEngine::Model* model = nullptr;
    VantorEngine::BoundingBox box;
    bool active = false;
};

} // namespace Corvalid
