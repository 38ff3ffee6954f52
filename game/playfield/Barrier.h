#pragma once
// The barrier below the bat: up to three stages raised by the barrier bonus,
// each ball hit breaking one. Least version, completed with the bat work.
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

    void Raise();
    void Hit();
    void Update();

    // Stage model k is shown for stage count k + 1; model 0's world box is
    // the barrier's box.
    std::vector<VantorEngine::Model*> stageModels;
    // 0 means no barrier.
    uint32_t stageCount = 0;
};

} // namespace Corvalid
