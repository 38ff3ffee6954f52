/*
 * Gives an indestructible block its particle effect. The constructor clones an emitter for an
 * inlet or outlet, UpdateTransform keeps it at the block's centre, and Update or StartEmitter
 * turns it on. The emitter can be null, so each method that uses it checks first.
 */
#include "game/playfield/Teleport.h"

#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteBatch.h"

#include <cmath>

namespace Corvalid {

using namespace VantorEngine;

Teleport::Teleport(const BlockSetup& setup, GameTools::GameSounds* sounds, int32_t value, int32_t channel)
    : Block(setup), sounds(sounds), channel(channel)
{
    properties |= value == 0 ? Inlet : Outlet;
    if (effects && effects->Particles()) {
        const ParticleSystem* source =
            effects->GetTemplate((properties & Inlet) ? Effects::TeleportIn : Effects::TeleportOut);
        if (source) {
            emitter = engine->particleSystemManager->CloneParticleSystem(source);
            // An inlet loops and an outlet does not. Both start switched off: Update starts an
            // inlet once it is visible, while an outlet waits for StartEmitter.
            emitter->looping = (properties & Inlet) ? 1 : 0;
            emitter->emitting = 0;
            if (emitter->batch && emitter->batch->model)
                emitter->batch->model->flags |= ModelFlags::KeepSortKey;
        }
    }
    // Runs after the cloning so that the new emitter gets its place and shape at once.
    UpdateTransform();
}

Teleport::~Teleport()
{
    // The clone belongs to this block and goes back to the manager that made it.
    if (emitter)
        engine->particleSystemManager->DeleteParticleSystem(emitter);
}

void Teleport::Update(uint32_t a, uint32_t b, float t)
{
    Block::Update(a, b, t);
    if ((properties & Inlet) && emitter && IsVisible() && !emitter->emitting)
        emitter->emitting = 1;
}

void Teleport::Hit(int32_t force, bool blast)
{
    // Nothing breaks a teleport.
    (void)force;
    (void)blast;
}

void Teleport::UpdateTransform()
{
    Block::UpdateTransform();
    if (!emitter)
        return;
    const Vector3 centre = Centre();
    emitter->emitterShape = 1;
    emitter->spawnBox.Set(Vector3(-2, -2, 0), Vector3(2, 2, 4));
    emitter->emitterPosition = centre;
    if (emitter->batch && emitter->batch->model) {
        Model* model = emitter->batch->model;
        float distance = 0.0f;
        if (model->camera) {
            const Vector3 d = model->camera->position - centre;
            distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        // The key falls as the camera moves away: -0.3 at distance 0 or without a camera, -0.35 at
        // distance 100.
        model->sortKey = -0.3f - 0.0005f * distance;
    }
}

void Teleport::StartEmitter()
{
    if (!emitter)
        return;
    // Clearing the clock makes each start begin from the same point in the emission cycle.
    emitter->emissionClock = 0.0f;
    emitter->emitting = 1;
}

} // namespace Corvalid
