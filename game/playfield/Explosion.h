#pragma once
// One burst: a set of fragments prepared in advance, one per fragment model,
// started together from a point and running until every piece has sunk and
// its bubbles have gone. Blocks, mines and the bat burst through it.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VantorEngine {
class Engine;
class Log;
class Model;
class ShaderDescriptor;
class TimeManager;
} // namespace VantorEngine

namespace Corvalid {

class Effects;
class Fragment;

class Explosion {
public:
    Explosion(VantorEngine::Engine* engine, Effects* effects, const std::vector<VantorEngine::Model*>& fragmentModels,
              int32_t bubbleCount, float timeScale, float spread, float shrinkRate);
    virtual ~Explosion();
    Explosion(const Explosion&) = delete;
    Explosion& operator=(const Explosion&) = delete;

    // Starts (or restarts) every fragment from the object's world matrix,
    // in its look, away from the point.
    void Start(const VantorEngine::Vector3& point, const VantorEngine::ShaderDescriptor& descriptor,
               const VantorEngine::Matrix4& world);
    void Update();

    VantorEngine::Engine* engine;
    VantorEngine::Log* log;
    VantorEngine::TimeManager* timeManager;
    Effects* effects;
    std::vector<std::unique_ptr<Fragment>> fragments;
    bool running = false;
    // Seconds since the start, unscaled.
    float elapsed = 0.0f;
};

} // namespace Corvalid
