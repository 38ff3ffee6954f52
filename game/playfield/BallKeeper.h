#pragma once
// A ball keeper: holds a ball for a while. Its behaviour comes later; it
// breaks at the first hit for now.
#include "game/playfield/Block.h"

#include <cstdint>

namespace Corvalid {

class BallKeeper : public Block {
public:
    BallKeeper(const BlockSetup& setup, int32_t value);
    ~BallKeeper() override;

    void Hit(int32_t force, bool blast) override;

    int32_t value;
};

} // namespace Corvalid
