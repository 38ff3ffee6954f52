#pragma once
// The player's bat: least version, completed with the bat work. Balls read
// its head model and bounce direction and set its dip speed.
#include "engine/core/BoundingBox.h"
#include "engine/core/Vector2.h"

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

    void Reset();
    void Update();
    void UpdateTransform();
    void Destroy();
    // The direction a ball leaves the head with when it lands at the
    // position: straight up at the head's centre, up to 38.25 degrees off the
    // vertical at its edges.
    VantorEngine::Vector2 GetBounceDirection(const VantorEngine::Vector2& hitPosition) const;
    void Grow();
    void Shrink();

    VantorEngine::Model* headModel = nullptr;
    VantorEngine::Model* bodyModel = nullptr;
    VantorEngine::Model* screwsModel = nullptr;
    VantorEngine::BoundingBox batBox;
    float dipSpeed = 0.0f;
    bool alive = false;
    bool paused = false;
};

} // namespace Corvalid
