#pragma once
// The bonus barrier: a wall across the whole field under the bat that sends
// back the balls the bat missed. Each barrier bonus raises it a stage (at
// most three); each ball that hits it takes a stage away, and the last stage
// breaks with an animation. While it stands the bat rides on top of it.
#include <cstdint>

namespace VantorEngine {
class Engine;
class Model;
class ModelManager;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
} // namespace GameTools

namespace Corvalid {

class Effects;
class Shadow;

class Barrier {
public:
    static constexpr uint32_t StageCount = 3;
    // Animation ranges of stage model 0.
    static constexpr uint32_t RisingRange = 0;
    static constexpr uint32_t BreakingRange = 1;

    Barrier(VantorEngine::Engine* engine, GameTools::GameSounds* sounds, Effects* effects);
    virtual ~Barrier();
    Barrier(const Barrier&) = delete;
    Barrier& operator=(const Barrier&) = delete;

    // The barrier bonus: one stage more, up to three.
    void Raise();
    // A ball hit it: one stage less; the last one breaks.
    void Hit();
    void Update();

    VantorEngine::Engine* engine;
    VantorEngine::ModelManager* modelManager;
    Effects* effects;
    GameTools::GameSounds* sounds;
    // Stage count n shows stage model n - 1.
    VantorEngine::Model* stageModels[StageCount] = {};
    // Only while the shadows switch is on.
    Shadow* shadow = nullptr;
    // 0: no barrier.
    uint32_t stageCount = 0;
};

} // namespace Corvalid
