#pragma once
// The bonus barrier below the bat. Least version, completed with the bat
// work: only what the mines read of it.
#include <cstdint>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Effects;

class Barrier {
public:
    Barrier(VantorEngine::Engine* engine, GameTools::GameSounds* sounds, Effects* effects);
    virtual ~Barrier();
    Barrier(const Barrier&) = delete;
    Barrier& operator=(const Barrier&) = delete;

    // Stage model k is shown for stage count k + 1; model 0's world box is
    // the barrier's box.
    std::vector<VantorEngine::Model*> stageModels;
    // 0: no barrier.
    uint32_t stageCount = 0;
};

} // namespace Corvalid
