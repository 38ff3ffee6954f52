#pragma once
// A mine launched by a mine block: least version, completed with the mines
// work. Balls read its model and box and explode it.
#include "engine/core/BoundingBox.h"

namespace VantorEngine {
class Model;
}

namespace Corvalid {

class Mine {
public:
    Mine();
    virtual ~Mine();
    Mine(const Mine&) = delete;
    Mine& operator=(const Mine&) = delete;

    VantorEngine::BoundingBox GetBoundingBox();
    void Explode();

    VantorEngine::Model* model = nullptr;
};

} // namespace Corvalid
