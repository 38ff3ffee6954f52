#pragma once
// A teleport: an inlet or an outlet of one of four channels. A ball that
// touches an inlet comes out at an outlet of the same channel (the ball code
// moves it); an outlet lets balls through. Teleports are never hit or
// destroyed. Each carries a particle effect: an inlet's runs from the moment
// the block has appeared, an outlet's flashes when a ball arrives.
#include "game/playfield/Block.h"

#include <cstdint>

namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Teleport : public Block {
public:
    static constexpr int32_t Inlet = 0x1;
    static constexpr int32_t Outlet = 0x2;

    Teleport(const BlockSetup& setup, GameTools::GameSounds* sounds, int32_t value, int32_t channel);
    ~Teleport() override;

    void Update(uint32_t a, uint32_t b, float t) override;
    void Hit(int32_t force, bool blast) override;
    void UpdateTransform() override;
    // An outlet's flash when a ball arrives: the effect plays from its start.
    void StartEmitter();

    GameTools::GameSounds* sounds;
    VantorEngine::ParticleSystem* emitter = nullptr;
    int32_t channel;
};

} // namespace Corvalid
