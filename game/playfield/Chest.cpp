#include "game/playfield/Chest.h"

namespace Corvalid {

Chest::Chest(const BlockSetup& setup, const int32_t values[4], bool startOpen) : Block(setup), open(startOpen)
{
    for (int i = 0; i < 3; ++i)
        treasureCounts[i] = values[i + 1];
}

Chest::~Chest() = default;

void Chest::Hit(int32_t force, bool blast)
{
    Block::Hit(force, blast);
}

} // namespace Corvalid
