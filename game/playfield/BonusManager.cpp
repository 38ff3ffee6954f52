#include "game/playfield/BonusManager.h"

#include "game/playfield/Bonus.h"

namespace Corvalid {

// Least version, completed with the pickups work.
BonusManager::BonusManager(VantorEngine::Engine*, Effects*, GameTools::GameSounds*, int32_t difficulty, bool armed)
    : difficulty(difficulty), endLevelRocketArmed(armed)
{}

BonusManager::~BonusManager()
{
    for (Bonus* bonus : freeBonuses)
        delete bonus;
    for (Bonus* bonus : activeBonuses)
        delete bonus;
}

void BonusManager::Load(GameGeometry* levelGeometry)
{
    geometry = levelGeometry;
}

void BonusManager::Update(int32_t levelLives, float)
{
    lives = levelLives;
}

} // namespace Corvalid
