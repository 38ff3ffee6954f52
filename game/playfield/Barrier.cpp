#include "game/playfield/Barrier.h"

namespace Corvalid {

// Least version, completed with the bat work.
Barrier::Barrier(VantorEngine::Engine*, GameTools::GameSounds*, Effects*) {}

Barrier::~Barrier() = default;

} // namespace Corvalid
