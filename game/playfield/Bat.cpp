/*
 * Turns mouse movement and a few timers into the position of a three-part bat. Update works out
 * offsets, angles and speeds from the frame time and then calls UpdateTransform, which alone turns
 * them into world matrices, jet positions and batBox. Destroy hides the parts but leaves alive
 * set, and Update reads that pair as a burst in progress and clears alive when it has played out.
 * Reset then makes the same object ready to rise again. Particle systems and shadows are optional,
 * so their pointers are tested before use.
 */
#include "game/playfield/Bat.h"

#include "game/playfield/Barrier.h"
#include "game/playfield/DeleteModels.h"
#include "game/playfield/Explosion.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Shadow.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/SpriteBatch.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvalid {

using namespace VantorEngine;

namespace {

// The field is 160 units wide; the bat keeps three body half widths from
// either wall.
constexpr float FieldWidth = 160.0f;
// The same height as the barrier's own base line, which lets barrierLift be simply the barrier's
// height.
constexpr float BaseLine = -80.0f;
constexpr float MaxSway = 2.5f;
constexpr float MaxDip = -0.9f;
constexpr float DipReturnSpeed = 6.0f;
constexpr float MaxTilt = 0.349066f; // 20 degrees
constexpr float MaxTiltSpeed = 5.0f;
constexpr float MinScrewSpeed = 1.0f;
constexpr float MaxScrewSpeed = 12.0f;
// These four belong together. Braking at 92 takes the speed from 75 to 6 in 0.75 seconds, and
// about 30.4 units are covered in that time, just over the 30 needed. The slowest speed keeps a
// bat that falls a little short from stopping or sinking again.
constexpr float RiseStart = -30.0f;
constexpr float RiseStartSpeed = 75.0f;
constexpr float RiseBraking = 92.0f;
constexpr float RiseSlowest = 6.0f;
constexpr float BarrierLiftSpeed = 20.0f;
// Edge hits, left and right in turn, each within a second, for the rainbow.
constexpr uint32_t RainbowEdgeHits = 8;
constexpr float EdgeHitWindow = 1.0f;
// 76.5 degrees across the head's full width.
constexpr float BounceSpread = 1.3351769523810475f;
constexpr uint32_t JetParticles = 110;
constexpr float JetCameraDistance = -0.5f;
constexpr float JetRestingRate = 12.0f;
constexpr int32_t FragmentBubbles = 7;
constexpr float FragmentTimeScale = 1.0f;
constexpr float FragmentSpread = 1.5f;
constexpr float FragmentShrinkRate = 0.5f;

void Show(Model* model, bool shown)
{
    if (shown)
        model->flags |= ModelFlags::Visible;
    else
        model->flags &= ~ModelFlags::Visible;
}

bool Shown(const Model* model)
{
    return (model->flags & ModelFlags::Visible) != 0;
}

// The octree has to follow the matrix because BoxOf reads its box: bounces, batBox and the barrier
// lift all work from it.
void SetWorld(Model* model, const Matrix4& world)
{
    model->world = world;
    model->octree->SetTransform(world);
}

const BoundingBox& BoxOf(const Model* model)
{
    return model->octree->nodes[0].box;
}

// Moves the model so that the offset sits at its origin.
void MoveBy(Model* model, const Vector3& offset)
{
    model->Transform(Matrix4::Translation(-offset));
}

// Decays towards 0 by value x rate x dt, stopping at 0 rather than passing it.
float Decay(float value, float rate, float dt)
{
    // A long frame can make the step larger than the value: 2 at rate 5 and dt 0.3 gives 2 - 3 =
    // -1. The sign has changed, so the result is 0.
    const float next = value - value * rate * dt;
    return (next > 0.0f) != (value > 0.0f) ? 0.0f : next;
}

} // namespace

Bat::Bat(Engine* engine, Effects* effects, Barrier* barrier, GameTools::GameSounds* sounds)
    : config(engine->config), timeManager(engine->timeManager), modelManager(engine->modelManager),
      particleSystemManager(engine->particleSystemManager), controls(engine->controls), engine(engine),
      effects(effects), barrier(barrier), sounds(sounds)
{
    headModel = modelManager->LoadModel("bat\\head.mlf", nullptr, 0);
    bodyModel = modelManager->LoadModel("bat\\body.mlf", nullptr, 0);
    screwsModel = modelManager->LoadModel("bat\\screws.mlf", nullptr, 0);
    const Vector3 screwsCentre = BoxOf(screwsModel).centre;
    // Taken before MoveBy, in the coordinates the screws were loaded with. UpdateTransform carries
    // them through the screws' world matrix, which contains the move by way of base.
    jetAnchors[0] = screwsCentre - Vector3(5.0f, 0.0f, 0.0f);
    jetAnchors[1] = screwsCentre + Vector3(5.0f, 0.0f, 0.0f);

    // Every part about the origin, its offset saying where it sits in the
    // bat; then the head's centre goes onto the bat's reference point.
    const Vector3 bodyCentre = BoxOf(bodyModel).centre;
    const Vector3 bodyHalf = BoxOf(bodyModel).halfSize;
    // The body and the screws are centred on the origin, so that later rotations turn them about
    // their own centres. The head is moved only sideways, by the body's centre.
    bodyOffset = bodyCentre;
    headOffset = Vector3(bodyCentre.x, 0.0f, 0.0f);
    screwsOffset = screwsCentre;
    MoveBy(bodyModel, bodyOffset);
    MoveBy(headModel, headOffset);
    MoveBy(screwsModel, screwsOffset);
    // Offsets are now measured from the body's lower corner, so the body's bottom lands on the
    // height UpdateTransform gives the bat. This needs the old centres and must come before
    // bodyOffset is overwritten.
    headOffset = headOffset - bodyCentre + bodyHalf;
    screwsOffset = screwsOffset - bodyCentre + bodyHalf;
    bodyOffset = bodyHalf;
    // Brings the head's centre to x = 0: with the centre at 0.5 and a head offset of 10 the shift
    // is -10.5, the offset becomes -0.5, and 0.5 - 0.5 is 0. All three parts shift alike, so they
    // stay aligned.
    const float shift = -BoxOf(headModel).centre.x - headOffset.x;
    for (Vector3* offset : {&headOffset, &bodyOffset, &screwsOffset})
        offset->x += shift;
    for (Model* model : {headModel, bodyModel, screwsModel}) {
        // Saved after the moves, because UpdateTransform builds each world matrix afresh on top of
        // base.
        model->base = model->world;
        if (effects)
            effects->ApplyCaustic(model, 1.0f);
    }

    // Without all three, the jets, the burst and the rainbow effect stay null, and the rest of the
    // class runs without them.
    const bool particles = effects && effects->Particles() && effects->GetBubbleDescriptor();
    if (particles) {
        for (int i = 0; i < 2; ++i) {
            ParticleSystem* jet =
                particleSystemManager->CreateParticleSystem(JetParticles, *effects->GetBubbleDescriptor());
            jet->parameters.duration = 1.0f;
            jet->looping = 1;
            jet->emitting = 1;
            jet->emitterShape = 1;
            jet->spawnBox.Set(Vector3(-0.01f, -2.0f, -2.0f), Vector3(0.01f, 2.0f, 2.0f));
            // Nearly every key gets the same value, so a jet blows steadily. Only the emission
            // keys change afterwards in Update, and the colour keys in SetJetColours.
            for (int k = 0; k < ParticleParameters::KeyCount; ++k) {
                jet->parameters.directionKeys[k] = Vector3(i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
                jet->parameters.emissionKeys[k] = JetRestingRate;
                jet->parameters.lifetimeKeys[k] = 1.0f;
                jet->parameters.lifetimeSpreadKeys[k] = 0.2f;
                jet->parameters.jitterKeys[k] = Vector3(0.3f, 0.3f, 0.6f);
                jet->parameters.sizeKeys[k] = 0.5f;
                jet->parameters.speedKeys[k] = 6.0f;
            }
            jet->batch->model->flags |= ModelFlags::KeepSortKey;
            jet->batch->model->sortKey = JetCameraDistance;
            jets[i] = jet;
        }
        // Reset whitens the jets only when a rainbow was on, so the first colours have to be set
        // here.
        SetJetColours(false);
        destructionEffect = particleSystemManager->LoadParticleSystem("bat_destruction.psf");
        destructionEffect->looping = 0;
        Show(destructionEffect->batch->model, false);
    }
    if (effects && effects->Shadows()) {
        headShadow = effects->CreateShadow("bat\\head_shadow.jpg", "bat\\head_shadow_alpha.jpg", BoxOf(headModel), 1);
        bodyShadow = effects->CreateShadow("bat\\body_shadow.jpg", "bat\\body_shadow_alpha.jpg", BoxOf(bodyModel), 1);
    }
    headExplosion = LoadFragments("head", 3);
    bodyExplosion = LoadFragments("body", 14);
    screwsExplosion = LoadFragments("screws", 2);
    // A copy made before the body ever leans. The box of the leaning body changes its width, and
    // the limits taken from it in Update would move with it.
    bodyBox = BoxOf(bodyModel);
    // Reset leaves these three alone: only the first bat waits, and a reset does not lift a pause.
    appearanceDelay = FirstAppearanceDelay;
    firstAppearance = true;
    paused = false;
    if (particles) {
        easterEffect = particleSystemManager->LoadParticleSystem("bat_easter.psf");
        Show(easterEffect->batch->model, false);
    }
    // Comes last because it shows the parts and shadows, starts the jets and places everything
    // created above.
    Reset();
}

// Everything but the explosions goes back to the manager or effects it came from, so those must
// still exist.
Bat::~Bat()
{
    for (Model* model : {headModel, bodyModel, screwsModel})
        modelManager->DeleteModel(model);
    for (ParticleSystem* system : {jets[0], jets[1], destructionEffect, easterEffect})
        if (system)
            particleSystemManager->DeleteParticleSystem(system);
    if (effects) {
        effects->DestroyShadow(headShadow);
        effects->DestroyShadow(bodyShadow);
    }
    delete headExplosion;
    delete bodyExplosion;
    delete screwsExplosion;
}

// The caller owns the returned explosion; the destructor deletes all three.
Explosion* Bat::LoadFragments(const std::string& partName, int32_t count)
{
    std::vector<Model*> models;
    for (int32_t k = 0; k < count; ++k)
        models.push_back(modelManager->LoadModel(
            "bat\\fragments\\" + partName + "_fragment_" + std::to_string(k) + ".mlf", nullptr, 0));
    // The fragments hold clones; the loaded models are only their pattern.
    for (Model* model : models)
        Show(model, false);
    Explosion* explosion =
        new Explosion(engine, effects, models, FragmentBubbles, FragmentTimeScale, FragmentSpread, FragmentShrinkRate);
    DeleteModels(modelManager, models);
    return explosion;
}

// Returns every moving value to its start without loading anything again. alive stays false until
// Update sets it: for the first bat when its wait ends, for later ones when they have fully risen.
void Bat::Reset()
{
    positionX = CentreX;
    sway = 0.0f;
    dipOffset = 0.0f;
    dipSpeed = 0.0f;
    sizeStep = 1;
    shownStep = 1;
    sizeBlendTime = 0.0f;
    widthScale = 1.0f;
    tiltAngle = 0.0f;
    tiltSpeed = 0.0f;
    screwAngle = 0.0f;
    screwSpeed = 0.0f;
    alive = false;
    risen = false;
    edgeCounter = 0;
    edgeTimer = 0.0f;
    riseSpeed = RiseStartSpeed;
    riseOffset = RiseStart;
    barrierLift = 0.0f;
    if (rainbow) {
        // Must happen while rainbow is still set, since that flag says the saved shaders are to be
        // put back.
        for (Model* model : {headModel, bodyModel, screwsModel})
            model->RestoreShaders();
        SetJetColours(false);
        rainbow = false;
    }
    for (Model* model : {headModel, bodyModel, screwsModel})
        Show(model, true);
    for (Shadow* shadow : {headShadow, bodyShadow})
        if (shadow)
            Show(shadow->GetModel(), true);
    for (ParticleSystem* jet : jets)
        if (jet)
            jet->emitting = 1;
    // Boxes and matrices are read by others, so they have to be right before the next Update.
    UpdateTransform();
}

// Only the target step changes. shownStep keeps the last size fully reached, and the blend in
// Update starts again from it.
void Bat::Grow()
{
    if (sizeStep < LargestSize)
        ++sizeStep;
    sizeBlendTime = 0.0f;
}

// The step is unsigned, so the test against 0 keeps it from wrapping round to a huge index into
// WidthScales.
void Bat::Shrink()
{
    if (sizeStep > 0)
        --sizeStep;
    sizeBlendTime = 0.0f;
}

// Later steps use results of earlier ones: the distance moved feeds the sway, the lean and the
// screws, the screws feed the jets, and the matrices come last.
void Bat::Update()
{
    const float dt = timeManager->frameTime;

    if (rainbow && effects)
        for (Model* model : {headModel, bodyModel, screwsModel})
            effects->AnimateRainbow(model);
    if (easterEffect && Shown(easterEffect->batch->model) && easterEffect->liveCount == 0 && !easterEffect->emitting)
        Show(easterEffect->batch->model, false);

    // Bursting: alive until the fragments and the burst have played out.
    if (!Shown(headModel) && alive) {
        bool running = false;
        for (Explosion* explosion : {headExplosion, bodyExplosion, screwsExplosion}) {
            // Every explosion is stepped before its state is read, so one that is still running
            // does not hold up the others.
            explosion->Update();
            running = running || explosion->running;
        }
        // With particles off there is no burst to wait for, and the fragments alone decide.
        const bool effectDone =
            !destructionEffect || (!destructionEffect->emitting && destructionEffect->liveCount == 0);
        if (!running && effectDone) {
            if (destructionEffect)
                Show(destructionEffect->batch->model, false);
            alive = false;
        }
    }

    // A quarter-second blend between sizes.
    if (sizeStep != shownStep) {
        // Four a second fills the blend in 0.25 seconds. Halfway from step 1 to step 2 the width
        // is 1.0 + 0.2 x 0.5 = 1.1. Once past 1 the shown step catches up and the width is exactly
        // that of the new step.
        sizeBlendTime += 4.0f * dt;
        if (sizeBlendTime > 1.0f) {
            shownStep = sizeStep;
            sizeBlendTime = 0.0f;
        }
    }
    widthScale = WidthScales[shownStep] + (WidthScales[sizeStep] - WidthScales[shownStep]) * sizeBlendTime;

    // The mouse moves the bat, between three body half widths from either wall.
    const float speedFactor = 0.8f * config->GetFloat("c_bat_speed") + 0.2f;
    // With the setting at 0.5 the factor is 0.6, and a mouse delta of 10 moves the bat 10 x 0.5 x
    // 0.6 = 3 units. A setting of 0 still leaves a fifth of the speed.
    float move = controls ? controls->mouseDelta.x * 0.5f * speedFactor : 0.0f;
    if (paused || !Shown(headModel))
        move = 0.0f;
    const float h = bodyBox.halfSize.x;
    // positionX runs from 0 to 160, not in world units: a body half width of 8 would allow 24 to
    // 136.
    const float low = 3.0f * h;
    const float high = FieldWidth - 3.0f * h;
    // The move itself is cut to end on the limit, so that the sway, lean and screws below see only
    // the distance really travelled.
    if (positionX + move < low) {
        move = low - positionX;
        // An even count waits for the left edge and an odd one for the right, so pushing on
        // against the same edge counts once.
        if (edgeCounter % 2 == 0) {
            ++edgeCounter;
            edgeTimer = 0.0f;
        }
    } else if (positionX + move > high) {
        move = high - positionX;
        if (edgeCounter % 2 == 1) {
            ++edgeCounter;
            edgeTimer = 0.0f;
        }
    }
    positionX += move;
    // The time since the last counted hit. Each new one sets it back to 0, so every run across has
    // its own second.
    if (edgeCounter > 0) {
        edgeTimer += dt;
        if (edgeTimer > EdgeHitWindow) {
            edgeCounter = 0;
            edgeTimer = 0.0f;
        }
    }
    if (edgeCounter >= RainbowEdgeHits) {
        edgeCounter = 0;
        edgeTimer = 0.0f;
        StartRainbow();
    }

    // The head lags behind the bat. A move of 3 with dt 0.02 pushes it to -0.6, and the pull back
    // to the middle leaves -0.6 x 0.88 = -0.528.
    sway -= move * 10.0f * dt;
    sway = std::clamp(sway, -MaxSway, MaxSway);
    sway -= sway * 6.0f * dt;

    // After a ball's hit the head sinks at 9 units a second, then comes back at 6.
    if (std::fabs(dipSpeed) > 0.0001f) {
        // dipSpeed doubles as the state: negative while sinking, positive while coming back, 0 at
        // rest. From -9 the head reaches the depth of 0.9 in 0.1 seconds and is back 0.15 seconds
        // later.
        dipOffset += dipSpeed * dt;
        if (dipOffset > 0.0f) {
            dipOffset = 0.0f;
            dipSpeed = 0.0f;
        } else if (dipOffset < MaxDip) {
            dipOffset = MaxDip;
            dipSpeed = DipReturnSpeed;
        }
    }

    tiltSpeed = Decay(tiltSpeed, 5.0f, dt);
    tiltAngle = Decay(tiltAngle, 5.0f, dt);
    // The move pushes the lean's speed rather than its angle, so the body eases into the lean and
    // back out as both decay.
    tiltSpeed = std::clamp(tiltSpeed + move * 0.12f, -MaxTiltSpeed, MaxTiltSpeed);
    tiltAngle = std::clamp(tiltAngle + tiltSpeed * dt, -MaxTilt, MaxTilt);

    // Either direction speeds the screws up. The lower limit keeps them turning slowly while the
    // bat stands still.
    screwSpeed = std::clamp(screwSpeed - screwSpeed * dt + std::fabs(move) * 0.4f, MinScrewSpeed, MaxScrewSpeed);
    screwAngle += screwSpeed * dt;

    // Rising into place; the first bat of a level waits a moment first.
    if (riseOffset < -0.0001f && !paused) {
        // The wait counts down with the bat still at RiseStart; the rise begins in the next frame.
        // A pause holds up both.
        if (firstAppearance) {
            appearanceDelay -= dt;
            if (appearanceDelay <= 0.0f) {
                firstAppearance = false;
                alive = true;
            }
        } else {
            // The offset equals RiseStart only before the first step of the rise, so the sound
            // plays once for each bat.
            if (std::fabs(riseOffset - RiseStart) < 0.0001f && sounds)
                sounds->PlaySound(GameTools::SoundBatCreation);
            riseSpeed = std::max(riseSpeed - RiseBraking * dt, RiseSlowest);
            riseOffset += riseSpeed * dt;
            // Set to exactly 0, which ends the rise: this block is not entered again until Reset
            // lowers the bat.
            if (riseOffset > -0.0001f) {
                riseOffset = 0.0f;
                risen = true;
                alive = true;
            }
        }
    }

    // The bat stands on the barrier while there is one.
    if (barrier) {
        barrierLift += (barrier->stageCount > 0 ? BarrierLiftSpeed : -BarrierLiftSpeed) * dt;
        // The first stage gives the height whichever stage is shown. At 20 units a second a
        // barrier 10 high lifts the bat in half a second. A broken barrier has count 0 at once, so
        // the bat sinks while the break still plays.
        const float top = 2.0f * BoxOf(barrier->stageModels[0]).halfSize.y;
        barrierLift = std::clamp(barrierLift, 0.0f, top);
    }

    // The jet blowing away from the way the bat goes works hardest.
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* jet = jets[i];
        if (!jet)
            continue;
        // Jet 0 blows to the left and so answers a move to the right; jet 1 is its mirror image.
        const bool boosted = i == 0 ? move > 0.0001f : move < -0.0001f;
        // At the top screw speed of 12 the rate is 11.5 x 21 = 241.5. Without a push it falls back
        // by eight times its value a second, but not below the resting rate of 12.
        for (float& rate : jet->parameters.emissionKeys) {
            if (boosted)
                rate = (screwSpeed - 0.5f) * 21.0f;
            else
                rate = std::max(rate - rate * 8.0f * dt, JetRestingRate);
        }
    }

    UpdateTransform();
}

// Builds all placement from the current values and changes none of them, so it can be called again
// at will. Matrix products read from right to left: base first, the place in the world last.
void Bat::UpdateTransform()
{
    const Vector3 s(positionX - CentreX, barrierLift + riseOffset + BaseLine, 0.0f);
    for (Model* model : {headModel, bodyModel, screwsModel})
        model->ResetTransform();

    // Sway, dip and width belong to the head alone. The scaling comes before the translation, so a
    // wider head grows about its own origin and not away from the middle of the field.
    const Matrix4 headPlace = Matrix4::Translation(s + Vector3(sway, dipOffset, 0.0f) + headOffset) *
                              Matrix4::Scaling(Vector3(widthScale, 1.0f, 1.0f));
    SetWorld(headModel, headPlace * headModel->base);
    if (headShadow)
        headShadow->transform = headPlace;
    const Matrix4 bodyPlace = Matrix4::Translation(s + bodyOffset);
    if (bodyShadow)
        bodyShadow->transform = bodyPlace;

    SetWorld(bodyModel, bodyPlace * MakeRotationY(tiltAngle) * bodyModel->base);
    // The guns' mount leaves out the lean, as does the body's shadow, while bodyWorld includes it.
    gunMount = bodyPlace * bodyModel->base;
    bodyWorld = bodyModel->world;

    // The screws spin about their own long axis first and then lean with the body.
    SetWorld(screwsModel, Matrix4::Translation(s + screwsOffset) * MakeRotationY(tiltAngle) *
                              Matrix4::RotationX(screwAngle) * screwsModel->base);
    // Needs this frame's screws matrix. The anchors lie on the spin axis, 5 units to each side of
    // the centre, so the jets lean with the screws but do not circle.
    for (int i = 0; i < 2; ++i)
        if (jets[i])
            jets[i]->emitterPosition = screwsModel->world.TransformPoint(jetAnchors[i]);

    // Taken after both matrices are set; the screws are not part of the bat's box.
    const BoundingBox parts[2] = {BoxOf(headModel), BoxOf(bodyModel)};
    batBox.FitBoxes(2, parts);
    if (easterEffect && Shown(easterEffect->batch->model))
        easterEffect->emitterPosition = batBox.centre;
}

// Turns the distance from the head's centre into an angle from straight up. At the right edge it
// is 1.3352 x 0.5 = 0.6676 radians, giving about (0.62, 0.79). The box is the head's current one,
// so a grown head spreads the same angles over more width.
Vector2 Bat::GetBounceDirection(const Vector3& hitPosition) const
{
    const BoundingBox& head = BoxOf(headModel);
    // A head box without width would otherwise mean a division by zero.
    const float halfWidth = head.halfSize.x > 0.0f ? head.halfSize.x : 1.0f;
    const float a = BounceSpread * (hitPosition.x - head.centre.x) / (2.0f * halfWidth);
    Vector2 direction(std::sin(a), std::cos(a));
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    return Vector2(direction.x / length, direction.y / length);
}

// Starts the fragments and the burst where the parts are now, then hides the parts. Keeping alive
// set is what makes Update carry on with the burst.
void Bat::Destroy()
{
    const std::pair<Model*, Explosion*> parts[] = {
        {headModel, headExplosion}, {bodyModel, bodyExplosion}, {screwsModel, screwsExplosion}};
    for (const auto& [model, explosion] : parts) {
        // The middle of the part's own box, taken through its world matrix.
        const Vector3 centre = model->world.TransformPoint(model->octree->nodes[0].box.localMin * 0.5f +
                                                           model->octree->nodes[0].box.localMax * 0.5f);
        // The fragments are started with the part's first surface descriptor; a part without that
        // surface starts none.
        if (model->surfaceCount > 0 && model->surfaces[0])
            explosion->Start(centre, *model->surfaces[0]->descriptor, model->world);
    }
    if (destructionEffect) {
        destructionEffect->emitterPosition = BoxOf(bodyModel).centre;
        destructionEffect->emissionClock = 0.0f;
        destructionEffect->emitting = 1;
        Show(destructionEffect->batch->model, true);
        destructionEffect->batch->model->flags |= ModelFlags::KeepSortKey;
        destructionEffect->batch->model->sortKey = -0.299f;
    }
    for (Explosion* explosion : {headExplosion, bodyExplosion, screwsExplosion})
        explosion->Update();
    // A hidden head also stops the mouse in Update, so the place of the burst stays put.
    for (Model* model : {headModel, bodyModel, screwsModel})
        Show(model, false);
    if (headShadow && bodyShadow) {
        Show(headShadow->GetModel(), false);
        Show(bodyShadow->GetModel(), false);
    }
    for (ParticleSystem* jet : jets) {
        if (!jet)
            continue;
        // Clears the emission state along with stopping the jet, so that Reset only has to switch
        // it on again.
        jet->emissionClock = 0.0f;
        jet->emitting = 0;
        jet->emissionRemainder = 0.0f;
        jet->lastKey = -1;
    }
    if (sounds)
        sounds->PlaySound(GameTools::SoundBatDestruction);
}

// Spreads red to magenta over the jets' colour keys, or sets every key to white.
void Bat::SetJetColours(bool rainbowColours)
{
    static const Color RainbowColours[ParticleParameters::KeyCount] = {Color(1, 0, 0, 1), Color(1, 1, 0, 1),
                                                                       Color(0, 1, 0, 1), Color(0, 1, 1, 1),
                                                                       Color(0, 0, 1, 1), Color(1, 0, 1, 1)};
    for (ParticleSystem* jet : jets) {
        if (!jet)
            continue;
        for (int k = 0; k < ParticleParameters::KeyCount; ++k)
            jet->parameters.colourKeys[k] = rainbowColours ? RainbowColours[k] : Color(1, 1, 1, 1);
    }
}

// Runs after eight alternating edge hits and may run again while the rainbow is on; then only the
// effect and the sound start anew. The look lasts until Reset.
void Bat::StartRainbow()
{
    if (!rainbow && effects && effects->GetRainbowDescriptor()) {
        for (Model* model : {headModel, bodyModel, screwsModel}) {
            // Skipped when the rainbow is already on, as the surfaces then carry the rainbow
            // shader and the saved ones must stay those Reset puts back.
            model->SaveShaders();
            for (uint32_t i = 0; i < model->surfaceCount; ++i)
                if (model->surfaces[i])
                    model->surfaces[i]->SetShader(*effects->GetRainbowDescriptor());
        }
    }
    if (easterEffect) {
        SetJetColours(true);
        easterEffect->emissionClock = 0.0f;
        easterEffect->emitting = 1;
        Show(easterEffect->batch->model, true);
    }
    rainbow = true;
    if (sounds)
        sounds->PlaySound(GameTools::SoundBonusCreation);
}

} // namespace Corvalid
