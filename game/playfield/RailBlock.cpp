#include "game/playfield/RailBlock.h"

namespace Corvalid {

RailBlock::RailBlock(const BlockSetup& setup) : Block(setup) {}

RailBlock::~RailBlock() = default;

void RailBlock::Hit(int32_t force, bool blast)
{
    Block::Hit(force, blast);
}

} // namespace Corvalid
