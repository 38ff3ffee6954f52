#include "game/playfield/BallKeeper.h"

namespace Corvalid {

BallKeeper::BallKeeper(const BlockSetup& setup, int32_t value) : Block(setup), value(value) {}

BallKeeper::~BallKeeper() = default;

void BallKeeper::Hit(int32_t force, bool blast)
{
    Block::Hit(force, blast);
}

} // namespace Corvalid
