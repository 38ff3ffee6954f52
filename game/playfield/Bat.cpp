#include "game/playfield/Bat.h"

namespace Corvalid {

// Least version, completed with the bat work.
Bat::Bat(VantorEngine::Engine*, Effects*, Barrier*, GameTools::GameSounds*)
{
    bodyWorldMatrix.SetIdentity();
    gunMountMatrix.SetIdentity();
}

Bat::~Bat() = default;

} // namespace Corvalid
