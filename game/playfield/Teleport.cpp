#include "game/playfield/Teleport.h"

namespace Corvalid {

Teleport::Teleport(const BlockSetup& setup, int32_t value, int32_t channel)
    : Block(setup), value(value), channel(channel)
{}

Teleport::~Teleport() = default;

void Teleport::Hit(int32_t force, bool blast)
{
    // Balls pass through a teleport; nothing breaks it.
    (void)force;
    (void)blast;
}

} // namespace Corvalid
