#include "game/playfield/GameLogic.h"

namespace Corvalid {

// Least version, completed with the logic work.
void GameLogic::AddRockets(const VantorEngine::Vector3&) {}

void GameLogic::AddRails(const VantorEngine::Vector3&) {}

} // namespace Corvalid
