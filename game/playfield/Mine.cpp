// Least version, completed with the mines work.
#include "game/playfield/Mine.h"

#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"

namespace Corvalid {

using namespace VantorEngine;

Mine::Mine() = default;

Mine::~Mine() = default;

BoundingBox Mine::GetBoundingBox()
{
    BoundingBox box;
    if (model)
        model->ComputeBoundingBox(box, true);
    return box;
}

void Mine::Explode()
{
    if (model)
        model->flags &= ~ModelFlags::Visible;
}

} // namespace Corvalid
