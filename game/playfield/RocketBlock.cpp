#include "game/playfield/RocketBlock.h"

namespace Corvalid {

RocketBlock::RocketBlock(const BlockSetup& setup) : Block(setup) {}

RocketBlock::~RocketBlock() = default;

void RocketBlock::Hit(int32_t force, bool blast)
{
    Block::Hit(force, blast);
}

} // namespace Corvalid
