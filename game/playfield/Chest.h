#pragma once
// A treasure chest: its three treasure counts add to the level's totals when
// it is destroyed, and the level may give it a jewel (code 1 .. 9, 0 none).
#include "game/playfield/Block.h"

#include <cstdint>

namespace Corvalid {

class Chest : public Block {
public:
    Chest(const BlockSetup& setup, const int32_t values[4], bool startOpen);
    ~Chest() override;

    void Hit(int32_t force, bool blast) override;

    int32_t treasureCounts[3] = {};
    int32_t jewelCode = 0;
    bool open;
};

} // namespace Corvalid
