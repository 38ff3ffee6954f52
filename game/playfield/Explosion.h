#pragma once
// Fragments thrown from a point. Least version, completed with the
// explosions work.
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
class ShaderDescriptor;
} // namespace VantorEngine

namespace Corvalid {

class Effects;

class Explosion {
public:
    Explosion(VantorEngine::Engine* engine, Effects* effects, const std::vector<VantorEngine::Model*>& models,
              int32_t bubbleCount, float timeScale, float spread, float shrinkRate);
    virtual ~Explosion();
    Explosion(const Explosion&) = delete;
    Explosion& operator=(const Explosion&) = delete;

    void Start(const VantorEngine::Vector3& point, const VantorEngine::ShaderDescriptor* descriptor,
               const VantorEngine::Matrix4& worldMatrix);
    void Update();

    bool running = false;
};

} // namespace Corvalid
