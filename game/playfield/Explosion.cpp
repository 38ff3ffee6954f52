/*
 * Drives a fixed set of fragments as one burst: Start launches them all and sets running, and
 * Update advances them until none is alive, then clears running so that the burst counts as idle
 * again.
 */
#include "game/playfield/Explosion.h"

#include "game/playfield/Fragment.h"

#include "engine/Engine.h"
#include "engine/core/TimeManager.h"

namespace Corvalid {

using namespace VantorEngine;

Explosion::Explosion(Engine* engine, Effects* effects, const std::vector<Model*>& fragmentModels, int32_t bubbleCount,
                     float timeScale, float spread, float shrinkRate)
    : engine(engine), log(engine->log), timeManager(engine->timeManager), effects(effects)
{
    fragments.reserve(fragmentModels.size());
    for (const Model* model : fragmentModels)
        fragments.push_back(
            std::make_unique<Fragment>(engine, bubbleCount, effects, model, timeScale, spread, shrinkRate));
}

Explosion::~Explosion() = default;

void Explosion::Start(const Vector3& point, const ShaderDescriptor& descriptor, const Matrix4& world)
{
    for (auto& fragment : fragments)
        fragment->Start(world, descriptor, point);
    // Back to zero on a restart too, since ExplosionManager compares elapsed to find the
    // longest-running burst.
    elapsed = 0.0f;
    running = true;
}

void Explosion::Update()
{
    if (!running)
        return;
    elapsed += timeManager->frameTime;
    bool anyAlive = false;
    for (auto& fragment : fragments) {
        fragment->Update();
        // Read after the fragment's own update, so the burst ends in the same frame as its last
        // piece.
        anyAlive = anyAlive || fragment->alive;
    }
    if (!anyAlive)
        running = false;
}

} // namespace Corvalid
