#pragma once
// The barrier below the bat: up to three stages raised by the barrier bonus,
// each ball hit breaking one. Least version, completed with the bat work.
#include <cstdint>

namespace VantorEngine {
class Engine;
}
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

    // 0 means no barrier.
    uint32_t stageCount = 0;
};

} // namespace Corvalid
