#pragma once
// One piece of a burst object: a clone of a fragment model that flies out
// from the explosion point and upwards, tumbles, shrinks, sinks through the
// field and trails bubbles. Prepared while the level loads, hidden until
// started; starting it allocates nothing.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace VantorEngine {
class Engine;
class Model;
class ModelManager;
class ParticleSystem;
class ParticleSystemManager;
class ShaderDescriptor;
class TimeManager;
} // namespace VantorEngine

namespace Corvalid {

class Effects;

class Fragment {
public:
    Fragment(VantorEngine::Engine* engine, int32_t bubbleCount, Effects* effects,
             const VantorEngine::Model* fragmentModel, float timeScale, float spread, float shrinkRate);
    virtual ~Fragment();
    Fragment(const Fragment&) = delete;
    Fragment& operator=(const Fragment&) = delete;

    // The piece leaves its place in the object (world matrix) away from the
    // point, wearing the object's own look.
    void Start(const VantorEngine::Matrix4& world, const VantorEngine::ShaderDescriptor& descriptor,
               const VantorEngine::Vector3& point);
    void Update();
    void UpdateTransform();

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::ModelManager* modelManager;
    VantorEngine::ParticleSystemManager* particleSystemManager;
    Effects* effects;
    VantorEngine::Model* model = nullptr;
    VantorEngine::Vector3 centre;
    VantorEngine::Matrix4 centreMatrix;
    // Null while particles are off.
    VantorEngine::ParticleSystem* bubbles = nullptr;
    VantorEngine::Matrix4 launchMatrix;
    VantorEngine::Matrix4 rotation;
    VantorEngine::Matrix4 translation;
    VantorEngine::Matrix4 composite;
    VantorEngine::Matrix4 scale;
    // In units of 25 per second.
    VantorEngine::Vector3 velocity;
    float age = 0.0f;
    float timeScale;
    float spread;
    float shrinkRate;
    // Flying, or its bubbles not yet finished.
    bool alive = false;
};

} // namespace Corvalid
