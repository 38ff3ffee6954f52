#pragma once
// The mines that mine blocks shoot: a pool made while the level loads.
// Least version, completed with the pickups work.
#include <cstdint>
#include <deque>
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
class GameGeometry;
class Mine;

class MineManager {
public:
    MineManager(VantorEngine::Engine* engine, Effects* effects, GameTools::GameSounds* sounds,
                GameTools::ScoreKeeper* scoreKeeper, Barrier* barrier);
    virtual ~MineManager();
    MineManager(const MineManager&) = delete;
    MineManager& operator=(const MineManager&) = delete;

    void CreateMines(GameGeometry* geometry);
    void Update(float timeFactor);
    void SetPaused(bool paused);

    std::deque<Mine*> freeMines;
    std::vector<Mine*> activeMines;
    bool paused = false;
};

} // namespace Corvalid
