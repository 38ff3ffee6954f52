#pragma once
// A rocket block: hands out rocket ammunition when destroyed; it must be
// destroyed to complete the level.
#include "game/playfield/Block.h"

#include <cstdint>

namespace Corvalid {

class RocketBlock : public Block {
public:
    RocketBlock(const BlockSetup& setup);
    ~RocketBlock() override;

    void Hit(int32_t force, bool blast) override;
};

} // namespace Corvalid
