#pragma once
// The player's bat at the bottom of the playfield: a head that balls bounce
// from, a body and spinning screws, moved left and right by the mouse. The
// head grows and shrinks with the bat-size bonuses, dips when a ball hits,
// sways as the bat moves, while the body and screws lean; bubbles blow from
// both ends. The bat rises into place when made, rides on the barrier while
// there is one and bursts into fragments when a life is lost. Eight quick
// runs from edge to edge turn it into a rainbow.
//
// The level owns one bat for the whole level and updates it once a frame
// before the balls move. Constructed on the level-loading thread; everything
// else on the main thread.
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class Config;
class Controls;
class Engine;
class Model;
class ModelManager;
class ParticleSystem;
class ParticleSystemManager;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
} // namespace GameTools

namespace Corvalid {

class Barrier;
class Effects;
class Explosion;
class Shadow;

class Bat {
public:
    // Head width by size step.
    static constexpr float WidthScales[4] = {0.8f, 1.0f, 1.2f, 1.4f};
    static constexpr uint32_t LargestSize = 3;
    // Where the bat starts: the middle of the 160 units of the field.
    static constexpr float CentreX = 80.0f;
    static constexpr float FirstAppearanceDelay = 1.8f;

    Bat(VantorEngine::Engine* engine, Effects* effects, Barrier* barrier, GameTools::GameSounds* sounds);
    virtual ~Bat();
    Bat(const Bat&) = delete;
    Bat& operator=(const Bat&) = delete;

    // A new bat at the centre, rising into place.
    void Reset();
    void Update();
    void UpdateTransform();
    // The bat bursts; alive stays set until its fragments have finished.
    void Destroy();
    // The direction a ball leaves the head with from where it hit: straight
    // up at the centre, up to 38.25 degrees aside at the edges.
    VantorEngine::Vector2 GetBounceDirection(const VantorEngine::Vector3& hitPosition) const;
    void Grow();
    void Shrink();
    // "bat\fragments\<part>_fragment_<k>.mlf" for k below count.
    Explosion* LoadFragments(const std::string& partName, int32_t count);

    VantorEngine::Config* config;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::ModelManager* modelManager;
    VantorEngine::ParticleSystemManager* particleSystemManager;
    VantorEngine::Controls* controls;
    VantorEngine::Engine* engine;
    Effects* effects;
    Barrier* barrier;
    GameTools::GameSounds* sounds;

    VantorEngine::Model* headModel = nullptr;
    VantorEngine::Model* bodyModel = nullptr;
    VantorEngine::Model* screwsModel = nullptr;
    VantorEngine::Vector3 headOffset;
    VantorEngine::Vector3 bodyOffset;
    VantorEngine::Vector3 screwsOffset;
    VantorEngine::Vector3 jetAnchors[2];
    // Null while particles are off.
    VantorEngine::ParticleSystem* jets[2] = {};
    VantorEngine::ParticleSystem* destructionEffect = nullptr;
    VantorEngine::ParticleSystem* easterEffect = nullptr;
    // Null while shadows are off.
    Shadow* headShadow = nullptr;
    Shadow* bodyShadow = nullptr;
    Explosion* headExplosion = nullptr;
    Explosion* bodyExplosion = nullptr;
    Explosion* screwsExplosion = nullptr;

    // 80 at the centre; world x = positionX - 80.
    float positionX = CentreX;
    float sway = 0.0f;
    float dipOffset = 0.0f;
    // Set to -9 by a ball's hit.
    float dipSpeed = 0.0f;
    float tiltAngle = 0.0f;
    float tiltSpeed = 0.0f;
    float screwAngle = 0.0f;
    float screwSpeed = 0.0f;
    // The head's and the body's world boxes together, refreshed every frame.
    VantorEngine::BoundingBox batBox;
    uint32_t sizeStep = 1;
    uint32_t shownStep = 1;
    float sizeBlendTime = 0.0f;
    float widthScale = 1.0f;
    VantorEngine::BoundingBox bodyBox;
    // For the guns: the body's world matrix, and where they are mounted.
    VantorEngine::Matrix4 bodyWorld;
    VantorEngine::Matrix4 gunMount;
    bool firstAppearance = true;
    float appearanceDelay = FirstAppearanceDelay;
    float riseSpeed = 0.0f;
    float riseOffset = 0.0f;
    float barrierLift = 0.0f;
    bool alive = false;
    bool risen = false;
    // Written by the level's pause.
    bool paused = false;
    bool rainbow = false;
    // The rainbow easter egg: edges hit alternately, left first.
    uint32_t edgeCounter = 0;
    float edgeTimer = 0.0f;

private:
    void SetJetColours(bool rainbowColours);
    void StartRainbow();
};

} // namespace Corvalid
