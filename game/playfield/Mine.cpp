#include "game/playfield/Mine.h"

namespace Corvalid {

// Least version, completed with the pickups work.
Mine::~Mine() = default;

void Mine::Explode()
{
    active = false;
}

VantorEngine::BoundingBox Mine::GetBoundingBox() const
{
    return box;
}

} // namespace Corvalid
