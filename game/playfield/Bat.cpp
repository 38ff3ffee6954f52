// Least version, completed with the bat work.
#include "game/playfield/Bat.h"

#include "engine/render/Model.h"
#include "engine/render/Octree.h"

#include <cmath>

namespace Corvalid {

using namespace VantorEngine;

Bat::Bat(Engine* engine, Effects* effects, Barrier* barrier, GameTools::GameSounds* sounds) {}

Bat::~Bat() = default;

void Bat::Reset() {}

void Bat::Update() {}

void Bat::UpdateTransform() {}

void Bat::Destroy() {}

Vector2 Bat::GetBounceDirection(const Vector2& hitPosition) const
{
    const BoundingBox& head = headModel->octree->nodes[0].box;
    const float a = 1.3351769523810475f * (hitPosition.x - head.centre.x) / (2.0f * head.halfSize.x);
    Vector2 direction(std::sin(a), std::cos(a));
    direction.SetLength(1.0f);
    return direction;
}

void Bat::Grow() {}

void Bat::Shrink() {}

} // namespace Corvalid
