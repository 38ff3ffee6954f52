#pragma once
// Anything that flies in a straight line: a gun's torpedo, rocket or rail
// shot, or a rocket or rail block's shot. It flies along the local +y axis
// of its launch frame and sinks onto the field, breaks the ground-level
// blocks and the mines in its way (a piercing one flies on), ends at a field
// wall and, for the blocks' shots, at the bat, which turns it into gun
// charges. Its burst then plays out before it is idle again.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "game/scenery/Effects.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class Model;
class ParticleSystem;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Bat;
class GameField;
class GameGeometry;
class GameLogic;
class MineManager;
class Shadow;

// What every bullet of one pool shares.
struct BulletKind {
    int32_t kind;
    Effects::Template trail;
    Effects::Template burst;
    float baseSpeed;
    float startFactor;
    bool hitsBat;
    bool blast;
    bool piercing;
    int32_t hitSound;
};

class Bullet {
public:
    // The services are not owned; the model is cloned.
    Bullet(VantorEngine::Engine* engine, GameLogic* gameLogic, Effects* effects, GameField* field,
           GameGeometry* geometry, GameTools::GameSounds* sounds, MineManager* mineManager, Bat* bat,
           const VantorEngine::Model* templateModel, const std::string& shadowTexture, const std::string& shadowOpacity,
           const BulletKind& bulletKind);
    virtual ~Bullet();
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;

    void Launch(bool rainbowFlag, const VantorEngine::Matrix4& launch, const VantorEngine::Matrix4& shadowLaunch);
    void Update(float timeFactor);
    void UpdateTransform();
    // While paused a flying bullet's trail stops emitting.
    void SetPaused(bool on);

    VantorEngine::Model* model = nullptr;
    Shadow* shadow = nullptr;
    VantorEngine::ParticleSystem* trail = nullptr;
    VantorEngine::ParticleSystem* burst = nullptr;
    int32_t kind;
    VantorEngine::Matrix4 launchMatrix;
    VantorEngine::Matrix4 shadowMatrix;
    float baseSpeed;
    float speed = 0.0f;
    float startFactor;
    bool hitsBat;
    bool blast;
    bool piercing;
    int32_t hitSound;
    VantorEngine::Vector3 offset;
    VantorEngine::Vector3 direction;
    VantorEngine::Vector3 trailOffset;
    bool active = false;
    bool exploding = false;
    bool paused = false;
    bool rainbow = false;

private:
    void SetModelShown(bool shown);
    void StartExploding();

    VantorEngine::Engine* engine;
    GameLogic* gameLogic;
    Effects* effects;
    GameField* field;
    GameGeometry* geometry;
    GameTools::GameSounds* sounds;
    MineManager* mineManager;
    Bat* bat;
};

} // namespace Corvalid
