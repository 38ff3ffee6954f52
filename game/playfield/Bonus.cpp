/*
 * Turns a chest's jewel code into a bonus type by adding 9, so code 4 gives type 13.
 */
#include "game/playfield/Bonus.h"

namespace Corvalid {

int32_t Bonus::JewelCodeToType(int32_t code)
{
    return code >= 1 && code <= 9 ? code + 9 : 10;
}

} // namespace Corvalid
