#pragma once
// The bat the player moves along the bottom of the field. Least version,
// completed with the bat work: a head model that is shown while the bat is
// alive, and the size steps of the bat bonuses.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"

#include <cstdint>

namespace VantorEngine {
class Engine;
class Model;
} // namespace VantorEngine
namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Barrier;
class Effects;

class Bat {
public:
    Bat(VantorEngine::Engine* engine, Effects* effects, Barrier* barrier, GameTools::GameSounds* sounds);
    virtual ~Bat();
    Bat(const Bat&) = delete;
    Bat& operator=(const Bat&) = delete;

    // A new bat at the centre of the field.
    void Reset();
    void Update();
    // The bat bursts.
    void Destroy();
    void Grow();
    void Shrink();

    VantorEngine::Model* headModel = nullptr;
    // The head's and the body's world boxes together.
    VantorEngine::BoundingBox batBox;
    uint32_t sizeStep = 1;
    float sizeBlendTime = 1.0f;
    bool alive = false;
    // Set once a new bat has risen into place.
    bool risen = false;
    bool paused = false;
    bool rainbow = false;
    // The body's world matrix, which the gun parts follow.
    VantorEngine::Matrix4 bodyWorldMatrix;
    // Where gun shots start and the gun parts' shadows lie.
    VantorEngine::Matrix4 gunMountMatrix;

private:
    VantorEngine::Engine* engine;
};

} // namespace Corvalid
