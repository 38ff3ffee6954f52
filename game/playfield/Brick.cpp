#include "game/playfield/Brick.h"

#include "game/scenery/Shadow.h"

namespace Corvalid {

Brick::Brick(const BlockSetup& setup, int32_t hitPoints, bool invisible, bool explosive, bool bonusRequired,
             int32_t bonusType)
    : Block(setup), hitPoints(hitPoints), hasBonus(bonusRequired), bonusType(bonusType)
{
    if (hitPoints == 1)
        properties |= PropertySimple;
    else if (hitPoints != 0)
        properties |= PropertyHard;
    else {
        properties |= PropertyUnbreakable;
        this->hitPoints = 25;
    }
    if (invisible) {
        properties |= PropertyInvisible;
        SetVisible(false);
        if (shadow)
            shadow->opacityFactor = 0.5f;
    }
    if (explosive)
        properties |= PropertyExplosive;
}

Brick::~Brick() = default;

void Brick::Hit(int32_t force, bool blast)
{
    if (!alive)
        return;
    // A ball's ordinary hit counts a hit point down; an unbreakable brick
    // only yields to force 1 (super ball, bullet, self-destruction).
    if (force != 1) {
        if (properties & PropertyUnbreakable)
            return;
        if (--hitPoints > 0)
            return;
    }
    Block::Hit(force, blast);
}

} // namespace Corvalid
