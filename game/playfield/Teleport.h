#pragma once
// A teleport inlet (value 0) or outlet on one of four channels. Balls pass
// through; it is never hit.
#include "game/playfield/Block.h"

#include <cstdint>

namespace Corvalid {

class Teleport : public Block {
public:
    Teleport(const BlockSetup& setup, int32_t value, int32_t channel);
    ~Teleport() override;

    void Hit(int32_t force, bool blast) override;

    int32_t value;
    int32_t channel;
};

} // namespace Corvalid
