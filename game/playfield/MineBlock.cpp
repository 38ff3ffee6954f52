#include "game/playfield/MineBlock.h"

namespace Corvalid {

MineBlock::MineBlock(const BlockSetup& setup) : Block(setup) {}

MineBlock::~MineBlock() = default;

void MineBlock::Hit(int32_t force, bool blast)
{
    Block::Hit(force, blast);
}

} // namespace Corvalid
