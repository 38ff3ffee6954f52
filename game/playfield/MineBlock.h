#pragma once
// A mine block: lays mines. Its behaviour comes later.
#include "game/playfield/Block.h"

#include <cstdint>

namespace Corvalid {

class MineBlock : public Block {
public:
    MineBlock(const BlockSetup& setup);
    ~MineBlock() override;

    void Hit(int32_t force, bool blast) override;
};

} // namespace Corvalid
