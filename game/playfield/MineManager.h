#pragma once
// Every mine of the level in play: one per mine block, made while the level
// loads, each a clone of its own block's mine model. LaunchMine hands the
// block's mine to the pool's mine of that block; Update moves the launched
// mines, blows up those touching a standing barrier and drops the finished
// ones. The level tests the mines against the bat; bullets and balls test
// them too.
//
// Made and loaded on the level-loading thread; used on the main thread.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <deque>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class Barrier;
class Effects;
class GameGeometry;
class Mine;
class MineBlock;

class MineManager {
public:
    static constexpr int FragmentCount = 19;

    MineManager(VantorEngine::Engine* engine, Effects* effects, GameTools::GameSounds* sounds,
                GameTools::ScoreKeeper* scoreKeeper, Barrier* barrier);
    virtual ~MineManager();
    MineManager(const MineManager&) = delete;
    MineManager& operator=(const MineManager&) = delete;

    // One mine per mine block, each from that block's own mine model; no
    // fragments are loaded for a level without mine blocks.
    void CreateMines(GameGeometry* geometry);
    // The mine made for the block takes over its place and attitude and
    // starts to fall. Log::Fatal when the block has no mine left.
    void LaunchMine(const MineBlock* block, const VantorEngine::Matrix4& blockMatrix,
                    const VantorEngine::Matrix4& mineOrientation, const VantorEngine::Vector3& mineCentre);
    void Update(float timeFactor);
    void SetPaused(bool on);

    std::deque<Mine*> freeMines;
    std::vector<Mine*> activeMines;
    bool paused = false;

private:
    VantorEngine::Engine* engine;
    Effects* effects;
    GameTools::GameSounds* sounds;
    GameTools::ScoreKeeper* scoreKeeper;
    Barrier* barrier;
    // The mine block each free mine was made for, in the order of freeMines.
    std::deque<const MineBlock*> freeOwners;
};

} // namespace Corvalid
