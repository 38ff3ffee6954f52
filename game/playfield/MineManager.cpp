#include "game/playfield/MineManager.h"

#include "game/playfield/Mine.h"

namespace Corvalid {

// Least version, completed with the pickups work.
MineManager::MineManager(VantorEngine::Engine*, Effects*, GameTools::GameSounds*, GameTools::ScoreKeeper*, Barrier*) {}

MineManager::~MineManager()
{
    for (Mine* mine : freeMines)
        delete mine;
    for (Mine* mine : activeMines)
        delete mine;
}

void MineManager::CreateMines(GameGeometry*) {}

void MineManager::Update(float) {}

void MineManager::SetPaused(bool on)
{
    paused = on;
}

} // namespace Corvalid
