#pragma once
// A rail block: hands out rail ammunition when destroyed.
#include "game/playfield/Block.h"

#include <cstdint>

namespace Corvalid {

class RailBlock : public Block {
public:
    RailBlock(const BlockSetup& setup);
    ~RailBlock() override;

    void Hit(int32_t force, bool blast) override;
};

} // namespace Corvalid
