#include "game/playfield/BulletManager.h"

namespace Corvalid {

// Least version, completed with the pickups work.
BulletManager::BulletManager(VantorEngine::Engine*, GameLogic*, Effects*, GameTools::GameSounds*, GameField*,
                             GameGeometry*, MineManager*, Bat*)
{}

BulletManager::~BulletManager() = default;

void BulletManager::LoadRocketBlockBullets(GameGeometry*) {}

void BulletManager::LoadRailBlockBullets(GameGeometry*) {}

void BulletManager::Update(float) {}

void BulletManager::SetPaused(bool on)
{
    paused = on;
}

} // namespace Corvalid
