#include "game/playfield/Bonus.h"

namespace Corvalid {

// Least version, completed with the pickups work.
Bonus::~Bonus() = default;

void Bonus::Catch()
{
    caught = true;
}

int32_t Bonus::JewelCodeToType(int32_t code)
{
    return code >= 1 && code <= 9 ? 9 + code : 10;
}

} // namespace Corvalid
