#pragma once
// A brick: simple (one hit), hard (several), unbreakable, optionally
// invisible or explosive. Only its flag bits and hit points exist so far;
// its reaction to hits comes with the brick behaviours.
#include "game/playfield/Block.h"

#include <cstdint>

namespace Corvalid {

class Brick : public Block {
public:
    Brick(const BlockSetup& setup, int32_t hitPoints, bool invisible, bool explosive, bool bonusRequired,
          int32_t bonusType);
    ~Brick() override;

    void Hit(int32_t force, bool blast) override;

    int32_t hitPoints;
    bool hasBonus;
    int32_t bonusType;
};

} // namespace Corvalid
