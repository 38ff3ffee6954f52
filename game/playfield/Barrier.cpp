// Least version, completed with the barrier work.
#include "game/playfield/Barrier.h"

namespace Corvalid {

Barrier::Barrier(VantorEngine::Engine* engine, GameTools::GameSounds* sounds, Effects* effects) {}

Barrier::~Barrier() = default;

void Barrier::Raise()
{
    if (stageCount < 3)
        ++stageCount;
}

void Barrier::Hit()
{
    if (stageCount > 0)
        --stageCount;
}

void Barrier::Update() {}

} // namespace Corvalid
