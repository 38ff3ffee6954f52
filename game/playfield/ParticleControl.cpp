/*
 * Sets the emission, visibility, draw order and colours of particle systems by writing straight to
 * their fields and to the model of their sprite batch. Emitting and being shown are separate
 * states, so an owner can stop the emission, let the live particles run out and then hide the
 * model. Each helper accepts a null system, which lets owners call them for effects they never
 * created.
 */
#include "game/playfield/ParticleControl.h"

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteBatch.h"

#include <cmath>

namespace Corvalid {

using namespace VantorEngine;

namespace {

Model* ModelOf(const ParticleSystem* system)
{
    // Null when the system, its batch or the batch's model is missing; such a system counts as not
    // shown.
    return system && system->batch ? system->batch->model : nullptr;
}

} // namespace

void ParticleControl::Start(ParticleSystem* system)
{
    if (!system)
        return;
    // Set back so that a system that has played before starts its emission from the beginning.
    system->emissionClock = 0.0f;
    system->emitting = 1;
    SetShown(system, true);
}

void ParticleControl::SetEmitting(ParticleSystem* system, bool emitting)
{
    if (system)
        system->emitting = emitting ? 1 : 0;
}

void ParticleControl::SetShown(ParticleSystem* system, bool shown)
{
    if (Model* model = ModelOf(system)) {
        if (shown)
            model->flags |= ModelFlags::Visible;
        else
            model->flags &= ~ModelFlags::Visible;
    }
}

bool ParticleControl::IsShown(const ParticleSystem* system)
{
    const Model* model = ModelOf(system);
    return model && (model->flags & ModelFlags::Visible) != 0;
}

bool ParticleControl::HasLiveParticles(const ParticleSystem* system)
{
    return system && system->liveCount > 0;
}

void ParticleControl::PlaceAt(ParticleSystem* system, const Vector3& point, float base, float factor)
{
    if (!system)
        return;
    // Set before the model is looked up, so the emitter moves even when there is no model to sort.
    system->emitterPosition = point;
    Model* model = ModelOf(system);
    if (!model)
        return;
    float distance = 0.0f;
    // The batch needs no test, since ModelOf found the model through it. Without a camera the
    // distance stays 0 and the key equals the base.
    if (system->batch->camera) {
        const Vector3 d = point - system->batch->camera->position;
        distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // With a base of -0.3 and a factor of 0.0005, a point 100 units away gets -0.35; with a
    // positive factor, farther points get lower keys.
    model->sortKey = base - factor * distance;
}

void ParticleControl::SetSortKey(ParticleSystem* system, float key)
{
    if (Model* model = ModelOf(system))
        model->sortKey = key;
}

void ParticleControl::SetColourKeys(ParticleSystem* system, const Color& colour)
{
    if (!system)
        return;
    for (Color& key : system->parameters.colourKeys)
        key = colour;
}

void ParticleControl::SetRainbowKeys(ParticleSystem* system)
{
    if (!system)
        return;
    static const Color rainbow[] = {Color(1, 0, 0, 1), Color(1, 1, 0, 1), Color(0, 1, 0, 1),
                                    Color(0, 1, 1, 1), Color(0, 0, 1, 1), Color(1, 0, 1, 1)};
    // Counts on colourKeys having at least six entries, one for each colour of the table.
    for (int i = 0; i < 6; ++i)
        system->parameters.colourKeys[i] = rainbow[i];
}

void ParticleControl::Prepare(ParticleSystem* system, bool looping)
{
    if (!system)
        return;
    system->looping = looping ? 1 : 0;
    // Prepare ends any emission, so it belongs before Start and not after it.
    system->emitting = 0;
    // The flag makes the model keep the key that PlaceAt or SetSortKey writes.
    if (Model* model = ModelOf(system))
        model->flags |= ModelFlags::KeepSortKey;
    SetShown(system, false);
}

} // namespace Corvalid
