#include "game/playfield/BonusManager.h"

namespace Corvalid {

// Least version, completed with the pickups work.
BonusManager::BonusManager(VantorEngine::Engine*, Effects*, GameTools::GameSounds*, int32_t, bool) {}

BonusManager::~BonusManager() = default;

void BonusManager::CreateBonus(int32_t, float, float) {}

} // namespace Corvalid
