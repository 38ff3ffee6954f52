/*
 * Flies one piece of a burst object from launch until it and its bubbles are gone. The constructor
 * clones the model and prepares hidden bubbles, Start resets the motion and picks a velocity, and
 * Update advances the matrices and hands them to UpdateTransform. The model's Visible flag doubles
 * as state: while it is set the piece flies, and once it is cleared Update only waits for the last
 * bubbles before dropping alive. World positions are read back from the first octree node's box,
 * so model and octree must move together.
 */
#include "game/playfield/Fragment.h"

#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace Corvalid {

using namespace VantorEngine;

namespace {

// Pieces fly at 25 units a second per unit of velocity.
constexpr float TravelScale = 25.0f;
constexpr float Gravity = 7.0f;
constexpr float TumbleSpeed = -8.0f;
constexpr float SmallestScale = 0.1f;
// Below this height the piece has sunk through the field.
constexpr float SunkHeight = -1.0f;

void SetVisible(Model* model, bool visible)
{
    if (visible)
        model->flags |= ModelFlags::Visible;
    else
        model->flags &= ~ModelFlags::Visible;
}

// Both copies of the matrix are set together because Start, Update and UpdateTransform read the
// piece's world box from the octree, not from the model.
void SetWorld(Model* model, const Matrix4& world)
{
    model->world = world;
    model->octree->SetTransform(world);
}

} // namespace

Fragment::Fragment(Engine* engine, int32_t bubbleCount, Effects* effects, const Model* fragmentModel, float timeScale,
                   float spread, float shrinkRate)
    : engine(engine), timeManager(engine->timeManager), modelManager(engine->modelManager),
      particleSystemManager(engine->particleSystemManager), effects(effects), timeScale(timeScale), spread(spread),
      shrinkRate(shrinkRate)
{
    model = modelManager->CloneModel(fragmentModel, 0);
    SetVisible(model, false);
    // This must be read before Start moves the octree, since afterwards the same box gives the
    // centre in world space.
    centre = model->octree->nodes[0].box.centre;
    centreMatrix = Matrix4::Translation(centre);
    launchMatrix.SetIdentity();
    rotation.SetIdentity();
    translation.SetIdentity();
    composite.SetIdentity();
    scale.SetIdentity();

    if (effects && effects->Particles() && effects->GetBubbleDescriptor()) {
        bubbles = particleSystemManager->CreateParticleSystem(static_cast<uint32_t>(3 * bubbleCount),
                                                              *effects->GetBubbleDescriptor());
        ParticleParameters& p = bubbles->parameters;
        p.duration = 1.0f;
        for (int k = 0; k < ParticleParameters::KeyCount; ++k) {
            p.emissionKeys[k] = static_cast<float>(bubbleCount);
            p.lifetimeKeys[k] = 1.5f;
            p.lifetimeSpreadKeys[k] = 0.1f;
            p.directionKeys[k] = Vector3(0.0f, 0.0f, 1.0f);
            // The sideways jitter shrinks along the keys, from 0.75 at key 0 through 0.15 at key 4
            // to zero at key 5, where the size also drops from 1 to 0.
            const float jitter = 0.15f * static_cast<float>(5 - k);
            p.jitterKeys[k] = Vector3(jitter, jitter, 0.0f);
            p.colourKeys[k] = Color(1.0f, 1.0f, 1.0f, 1.0f);
            p.sizeKeys[k] = k < 5 ? 1.0f : 0.0f;
            p.speedKeys[k] = 0.3f;
        }
        bubbles->batch->model->flags |= ModelFlags::KeepSortKey;
        SetVisible(bubbles->batch->model, false);
    }
}

// The cloned model and the bubble system belong to the fragment; the managers and effects are only
// borrowed.
Fragment::~Fragment()
{
    modelManager->DeleteModel(model);
    if (bubbles)
        particleSystemManager->DeleteParticleSystem(bubbles);
}

void Fragment::Start(const Matrix4& world, const ShaderDescriptor& descriptor, const Vector3& point)
{
    launchMatrix = world;
    rotation.SetIdentity();
    translation.SetIdentity();
    composite.SetIdentity();

    // The pieces wear the burst object's own texture.
    for (uint32_t i = 0; i < model->surfaceCount; ++i)
        if (model->surfaces[i])
            model->surfaces[i]->SetShader(descriptor);
    SetVisible(model, true);
    // The opposite draw class is cleared as well, because the model may still carry it from its
    // template or from an earlier start with another descriptor.
    if (descriptor.flags & ShaderDescriptor::AlphaBlending) {
        model->flags &= ~ModelFlags::DrawClassA;
        model->flags |= ModelFlags::DrawClassB;
    } else {
        model->flags &= ~ModelFlags::DrawClassB;
        model->flags |= ModelFlags::DrawClassA;
    }
    if (effects)
        effects->ApplyCaustic(model, 1.0f);

    // Where the piece sits in the object sets its way out: away from the
    // point and upwards.
    SetWorld(model, world);
    velocity = model->octree->nodes[0].box.centre - point;
    // The first SetLength makes the lift of 1.5 independent of the object's size, and the second
    // evens out the result before spread widens it sideways. A direction of (1, 0, 0) becomes (1,
    // 0, 1.5), then about (0.55, 0, 0.83), and with a spread of 2 it ends near (1.11, 0, 2.33).
    velocity.SetLength(1.0f);
    velocity.z += 1.5f;
    velocity.SetLength(1.0f);
    velocity.x *= spread;
    velocity.y *= spread;
    velocity.z += 1.5f;

    // The base moves the model's centre to the origin so that rotation and scale act about it;
    // centreMatrix in the composite moves it back. With no travel, no turn and full size the two
    // cancel out and leave the launch matrix.
    model->base = Matrix4::Translation(-centre);
    SetWorld(model, model->base);

    if (bubbles) {
        SetVisible(bubbles->batch->model, true);
        // Bubbles left from an earlier flight are killed and the emission state is reset, so a
        // restarted piece does not begin with an old trail.
        bubbles->KillAll();
        bubbles->emissionClock = 0.0f;
        bubbles->emitting = 1;
        bubbles->emissionRemainder = 1.0f;
    }
    age = 0.0f;
    alive = true;
}

void Fragment::Update()
{
    if (!alive)
        return;
    // The unscaled frame time: pieces keep flying while the level slows down.
    const float dt = timeManager->frameTime;
    age += dt;
    // Only the motion runs on the scaled step. Age grows with the plain frame time, so timeScale
    // does not change how fast the piece shrinks.
    const float d = dt * timeScale;

    if (model->flags & ModelFlags::Visible) {
        velocity.z -= Gravity * d;
        // The axis has a horizontal part at right angles to the flight direction, so the piece
        // tumbles along its way, and a share of the vertical speed adds some spin.
        rotation = rotation * Matrix4::RotationAxis(Vector3(velocity.y, -velocity.x, 0.3f * velocity.z).Normalized(),
                                                    TumbleSpeed * d);
        translation = translation * Matrix4::Translation(velocity * (d * TravelScale));
        // With a shrinkRate of 0.5 the scale is 0.5 after one second and stays at 0.1 from 1.8
        // seconds on. Without the floor it would pass zero and turn the piece inside out.
        const float s = std::max(1.0f - shrinkRate * age, SmallestScale);
        scale = Matrix4::Scaling(Vector3(s, s, s));
        // The rightmost factor acts first: scale and turn about the origin, return to the model's
        // centre, place by the launch matrix, then travel in world space. Another order would make
        // the piece orbit or bend its path.
        composite = translation * launchMatrix * centreMatrix * rotation * scale;
        UpdateTransform();
        // The top of the box is tested, so the piece is hidden only when all of it is below the
        // limit. Emission stops here while bubbles already out live on.
        if (model->octree->nodes[0].box.worldMax.z < SunkHeight) {
            SetVisible(model, false);
            if (bubbles) {
                bubbles->emitting = 0;
                bubbles->emissionClock = 0.0f;
                bubbles->emissionRemainder = 0.0f;
                bubbles->lastKey = -1;
            }
        }
    }
    // This is a separate test rather than an else, so a piece without bubbles ends in the same
    // frame in which it sinks.
    if (!(model->flags & ModelFlags::Visible)) {
        if (!bubbles) {
            alive = false;
        } else if (bubbles->liveCount == 0) {
            alive = false;
            SetVisible(bubbles->batch->model, false);
        }
    }
}

void Fragment::UpdateTransform()
{
    // The piece turns and shrinks about its own centre.
    SetWorld(model, composite * model->base);
    if (bubbles) {
        const Vector3 at = model->octree->nodes[0].box.centre;
        bubbles->emitterPosition = at;
        Model* bubbleModel = bubbles->batch->model;
        if (bubbleModel->camera) {
            const Vector3 d = bubbleModel->camera->position - at;
            // The key falls with the distance to the camera: 100 units away gives -0.35, 200 units
            // gives -0.4.
            bubbleModel->sortKey = -0.3f - 0.0005f * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
    }
}

} // namespace Corvalid
