#pragma once
// One level in play. Least version, completed with the logic work: only the
// operations the bullets call when a block's shot reaches the bat.
#include "engine/core/Vector3.h"

namespace Corvalid {

class GameLogic {
public:
    GameLogic() = default;
    virtual ~GameLogic() = default;
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    // A rocket block's rocket reached the bat at position.
    void AddRockets(const VantorEngine::Vector3& position);
    // A rail block's rail shot reached the bat at position.
    void AddRails(const VantorEngine::Vector3& position);
};

} // namespace Corvalid
