#pragma once
// The bonus barrier under the bat: least version, completed with the
// barrier work. Balls read its stage count and first stage model and hit it.
#include <cstdint>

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

    VantorEngine::Model* stageModels[3] = {};
    uint32_t stageCount = 0;
};

} // namespace Corvalid
