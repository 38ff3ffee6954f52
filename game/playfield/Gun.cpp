#include "game/playfield/Gun.h"

namespace Corvalid {

// Least version, completed with the pickups work.
Gun::Gun(VantorEngine::Engine*, Bat*, Effects*, GameTools::GameSounds*, BulletManager*, int32_t type) : type(type) {}

Gun::~Gun() = default;

void Gun::AddCharges(int32_t count)
{
    charges += count;
}

void Gun::Reset()
{
    charges = 0;
    shotCounter = 0;
    fireRequest = false;
}

void Gun::Update(bool batRainbow)
{
    rainbow = batRainbow;
    fireRequest = false;
}

} // namespace Corvalid
