#pragma once
// The player's bat. Least version, completed with the bat work: only what
// the guns, bullets and mines read of it.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"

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

    // The part balls bounce from; its world box is the top of the bat.
    VantorEngine::Model* headModel = nullptr;
    // The union of the head's and the body's world boxes.
    VantorEngine::BoundingBox batBox;
    // The body's world matrix, which the gun parts follow.
    VantorEngine::Matrix4 bodyWorldMatrix;
    // Where gun shots start and the gun parts' shadows lie.
    VantorEngine::Matrix4 gunMountMatrix;
    bool rainbow = false;
};

} // namespace Corvalid
