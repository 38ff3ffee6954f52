#pragma once
// The level's mines: least version, completed with the mines work.
#include <vector>

namespace VantorEngine {
class Engine;
}

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class Barrier;
class Effects;
class Mine;

class MineManager {
public:
    MineManager(VantorEngine::Engine* engine, Effects* effects, GameTools::GameSounds* sounds,
                GameTools::ScoreKeeper* scoreKeeper, Barrier* barrier);
    virtual ~MineManager();
    MineManager(const MineManager&) = delete;
    MineManager& operator=(const MineManager&) = delete;

    std::vector<Mine*> activeMines;
};

} // namespace Corvalid
