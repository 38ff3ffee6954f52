// Least version, completed with the mines work.
#include "game/playfield/MineManager.h"

namespace Corvalid {

MineManager::MineManager(VantorEngine::Engine* engine, Effects* effects, GameTools::GameSounds* sounds,
                         GameTools::ScoreKeeper* scoreKeeper, Barrier* barrier)
{}

MineManager::~MineManager() = default;

} // namespace Corvalid
