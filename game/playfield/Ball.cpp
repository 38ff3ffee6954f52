/*
 * Keeps one ball's models, flare, shadow and trail in step with its position and kind. Activate
 * ends the previous use, sets the kind and puts the ball on the bat if one is given. Move then
 * advances the position, or takes it from the bat, and UpdateTransform carries it over to what is
 * drawn. SetKind swaps model and trail, also in mid-flight. The paired arrays are indexed by kind,
 * so Radius, CurrentModel and CurrentTrail answer for the new kind only once it is set.
 */
#include "game/playfield/Ball.h"

#include "game/playfield/Bat.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Shadow.h"

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Octree.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteBatch.h"

#include <cmath>

namespace Corvalid {

using namespace VantorEngine;

namespace {

constexpr float Pi = 3.14159265358979f;

void SetShown(Model* model, bool shown)
{
    if (!model)
        return;
    if (shown)
        model->flags |= ModelFlags::Visible;
    else
        model->flags &= ~ModelFlags::Visible;
}

Model* TrailModel(ParticleSystem* trail)
{
    return trail && trail->batch ? trail->batch->model : nullptr;
}

} // namespace

Ball::Ball(SpriteBatch* flareBatch, Engine* engine, Effects* effects, const Model* simpleTemplate,
           const Model* superTemplate)
    : flare(SpriteBatch::NoSprite), flareBatch(flareBatch), engine(engine), effects(effects)
{
    const Model* templates[2] = {simpleTemplate, superTemplate};
    for (int i = 0; i < 2; ++i) {
        // Both models are cloned up front and stay hidden, so a change of kind only switches
        // visibility.
        models[i] = engine->modelManager->CloneModel(templates[i], 0);
        SetShown(models[i], false);
        restMatrices[i] = models[i]->world;
        radius[i] = models[i]->octree->nodes[0].box.halfSize.x;
        // UpdateTransform divides by the radius, so an empty box must not leave it at zero.
        if (radius[i] <= 0.0f)
            radius[i] = 1.0f;
    }
    if (effects && effects->Shadows()) {
        shadow =
            effects->CreateShadow("balls\\shadow.jpg", "balls\\shadow_alpha.jpg", models[0]->octree->nodes[0].box, 5);
        if (shadow)
            SetShown(shadow->GetModel(), false);
    }
    if (effects && effects->Particles()) {
        const Effects::Template names[2] = {Effects::SimpleBallTrain, Effects::SuperBallTrain};
        for (int i = 0; i < 2; ++i) {
            const ParticleSystem* source = effects->GetTemplate(names[i]);
            if (!source)
                continue;
            trails[i] = engine->particleSystemManager->CloneParticleSystem(source);
            trails[i]->looping = 1;
            trails[i]->emitting = 0;
            if (Model* model = TrailModel(trails[i])) {
                // UpdateTransform works out the trail's sort key itself, and this flag keeps that
                // value in place.
                model->flags |= ModelFlags::KeepSortKey;
                SetShown(model, false);
            }
        }
    }
}

Ball::~Ball()
{
    for (Model*& model : models) {
        engine->modelManager->DeleteModel(model);
        model = nullptr;
    }
    // Deactivate sets flare back to NoSprite, so only a ball destroyed in play still has a slot to
    // return, and a batch already released is left alone.
    if (flare != SpriteBatch::NoSprite && flareBatch && !flareBatch->released) {
        flareBatch->sprites[flare].free = 1;
        flareBatch->freeSprites.push_back(flare);
    }
    if (effects)
        effects->DestroyShadow(shadow);
    for (ParticleSystem*& trail : trails) {
        if (trail)
            engine->particleSystemManager->DeleteParticleSystem(trail);
        trail = nullptr;
    }
}

void Ball::StopTrail(ParticleSystem* trail)
{
    if (!trail)
        return;
    trail->emissionClock = 0.0f;
    trail->emissionRemainder = 0.0f;
    trail->emitting = 0;
    trail->lastKey = -1;
    SetShown(TrailModel(trail), false);
}

void Ball::SetTrailEmitting(bool on)
{
    if (ParticleSystem* trail = CurrentTrail())
        trail->emitting = on ? 1 : 0;
}

// Also restarts a ball that is still in play, as BallManager::AddBall does when the pool is used
// up; the Deactivate call first gives back its flare, which would otherwise stay taken.
void Ball::Activate(Bat* bat, int32_t newKind)
{
    Deactivate();
    heldBat = bat;
    for (int i = 0; i < 2; ++i) {
        models[i]->world.SetIdentity();
        restMatrices[i].SetIdentity();
    }
    if (flareBatch)
        flare = flareBatch->AddSprite(Vector3(0, 0, 0), 2.0f, Color{1.0f, 1.0f, 1.0f, 1.0f});
    // The kind comes before the position, because GetPositionOnBat adds the radius of the current
    // kind.
    SetKind(newKind);
    if (shadow)
        SetShown(shadow->GetModel(), true);
    if (ParticleSystem* trail = CurrentTrail()) {
        trail->emissionClock = 0.0f;
        trail->emissionRemainder = 0.0f;
        // The trail is shown but emits nothing until SetTrailEmitting is called, which happens
        // when the ball leaves the bat.
        SetShown(TrailModel(trail), true);
    }
    position = Vector2(0.0f, 0.0f);
    direction = Vector2(1.0f, 0.0f);
    displacement = Vector2(0.0f, 0.0f);
    if (heldBat)
        position = GetPositionOnBat();
    active = true;
    // A random initial spin.
    UpdateTransform(10.0f * RandomFloat());
}

void Ball::Deactivate()
{
    SetShown(models[0], false);
    SetShown(models[1], false);
    if (flare != SpriteBatch::NoSprite && flareBatch) {
        flareBatch->sprites[flare].free = 1;
        flareBatch->freeSprites.push_back(flare);
        // Forgetting the slot keeps a second call from putting it on the free list twice.
        flare = SpriteBatch::NoSprite;
    }
    if (shadow)
        SetShown(shadow->GetModel(), false);
    StopTrail(CurrentTrail());
    active = false;
}

// A held ball ignores its speed and does not roll. A free one at speed 45 with a frame of 0.02 s
// and factor 1 goes 0.9 units. Factor 0 leaves it in place but still refreshes what is drawn.
void Ball::Move(float timeFactor)
{
    if (!active)
        return;
    float rolled = 0.0f;
    if (heldBat) {
        position = GetPositionOnBat();
    } else {
        const float dt = engine->timeManager->frameTime;
        displacement = direction * (speed * dt * timeFactor);
        position += displacement;
        rolled = dt * timeFactor * speed;
    }
    UpdateTransform(rolled);
}

void Ball::UpdateTransform(float rolledDistance)
{
    const float r = Radius();
    const Vector3 axis(direction.y, -direction.x, 0.0f);
    // The angle comes down to distance / (2 * r): 10 units at radius 5 turn the ball by 1 radian.
    // The axis lies in the plane of the field, at right angles to the direction.
    const float angle = -rolledDistance * 2.0f * Pi / (4.0f * Pi * r);
    const Matrix4 roll = Matrix4::RotationAxis(axis, angle);
    for (int i = 0; i < 2; ++i) {
        // Both models roll, including the hidden one, so the ball keeps its orientation when the
        // kind changes. The roll is multiplied on the left and so adds to the turns made before.
        restMatrices[i] = roll * restMatrices[i];
        models[i]->world = Matrix4::Translation(Vector3(position.x, position.y, radius[i])) * restMatrices[i];
        models[i]->octree->SetTransform(models[i]->world);
    }
    if (flare != SpriteBatch::NoSprite && flareBatch)
        flareBatch->sprites[flare].position =
            Vector3(position.x - 0.15f * r, position.y + 0.15f * r, radius[BallSuper] + 0.15f * r);
    if (shadow)
        shadow->transform = Matrix4::Translation(Vector3(position.x, position.y, radius[kind]));
    if (ParticleSystem* trail = CurrentTrail()) {
        // Read after SetTransform above, so the emitter follows this frame's position and not the
        // last one's.
        trail->emitterPosition = CurrentModel()->octree->nodes[0].box.centre;
        if (Model* model = TrailModel(trail)) {
            float distance = 0.0f;
            if (model->camera) {
                const Vector3 d = model->camera->position - trail->emitterPosition;
                distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            }
            // The key falls with the distance to the camera: 200 units away gives -0.3 - 0.1 =
            // -0.4.
            model->sortKey = -0.3f - 0.0005f * distance;
        }
    }
}

// Any value other than BallSuper gives a simple ball, which keeps kind a valid index.
void Ball::SetKind(int32_t newKind)
{
    const int32_t previous = kind;
    kind = newKind == BallSuper ? BallSuper : BallSimple;
    SetShown(models[BallSimple], kind == BallSimple);
    SetShown(models[BallSuper], kind == BallSuper);
    if (shadow)
        shadow->Place(models[kind]->octree->nodes[0].box);
    if (!effects || !effects->Particles())
        return;
    ParticleSystem* old = trails[previous];
    // A trail already emitting for this kind goes on undisturbed instead of being cut and started
    // again.
    if (old && old->emitting && previous == kind)
        return;
    // Has to be read before StopTrail, which clears the emitting flag.
    const bool wasEmitting = old && old->emitting;
    StopTrail(old);
    ParticleSystem* trail = trails[kind];
    if (!trail)
        return;
    SetShown(TrailModel(trail), true);
    if (wasEmitting) {
        // Particles left from an earlier use of this trail would otherwise show up at their old
        // places.
        trail->KillAll();
        trail->emissionClock = 0.0f;
        trail->emitting = 1;
    }
}

// Needs heldBat and its head model. The ball sits a little right of the middle: a head centred on
// (0, 0) with half sizes 5 and 1 puts a ball of radius 1 at (1.5, 2).
Vector2 Ball::GetPositionOnBat() const
{
    const BoundingBox& head = heldBat->headModel->octree->nodes[0].box;
    return Vector2(head.centre.x + 0.3f * head.halfSize.x, head.centre.y + head.halfSize.y + Radius());
}

} // namespace Corvalid
