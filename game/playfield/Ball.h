#pragma once
// One ball of the ball manager's pool. In play it either rests on the bat,
// following it, or moves freely along its direction at the speed the
// manager hands it every frame. It carries a simple and a super model (one
// shown at a time) that roll as it moves, a flare sprite, a blob shadow and
// a trail for each kind.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/playfield/BallKind.h"

#include <cstdint>

namespace VantorEngine {
class Engine;
class Model;
class ParticleSystem;
class SpriteBatch;
} // namespace VantorEngine

namespace Corvalid {

class Bat;
class Effects;
class Shadow;

class Ball {
public:
    Ball(VantorEngine::SpriteBatch* flareBatch, VantorEngine::Engine* engine, Effects* effects,
         const VantorEngine::Model* simpleTemplate, const VantorEngine::Model* superTemplate);
    virtual ~Ball();
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    // Into play, resting on the bat when one is given.
    void Activate(Bat* bat, int32_t kind);
    void Deactivate();
    // One frame of motion scaled by the time factor.
    void Move(float timeFactor);
    void UpdateTransform(float rolledDistance);
    void SetKind(int32_t kind);
    VantorEngine::Vector2 GetPositionOnBat() const;

    // The radius of the current kind.
    float Radius() const { return radius[kind]; }
    VantorEngine::Model* CurrentModel() const { return models[kind]; }
    VantorEngine::ParticleSystem* CurrentTrail() const { return trails[kind]; }
    // The trail of the current kind starts or stops emitting.
    void SetTrailEmitting(bool on);

    int32_t kind = BallSimple;
    Bat* heldBat = nullptr;
    VantorEngine::Vector2 position{0.0f, 0.0f};
    VantorEngine::Vector2 direction{1.0f, 0.0f};
    VantorEngine::Vector2 displacement{0.0f, 0.0f};
    float speed = 0.0f;
    bool active = false;
    // Simple, super.
    VantorEngine::Model* models[2] = {};
    VantorEngine::Matrix4 restMatrices[2];
    float radius[2] = {1.0f, 1.0f};
    uint32_t flare;
    Shadow* shadow = nullptr;
    VantorEngine::ParticleSystem* trails[2] = {};

private:
    void StopTrail(VantorEngine::ParticleSystem* trail);

    VantorEngine::SpriteBatch* flareBatch;
    VantorEngine::Engine* engine;
    Effects* effects;
};

} // namespace Corvalid
