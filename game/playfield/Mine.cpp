/*
 * Carries a mine from its launch out of a block to the end of its explosion. The constructor
 * prepares a hidden model, shadow, explosion and particle systems, Launch shows the mine and
 * starts its trail, and Update moves it. Explode hides the model and hands over to the explosion
 * and the burst. The model's Visible flag separates the two phases: while it is set the mine
 * falls, and once it is cleared Update only advances the explosion and IsFinished waits for the
 * effects to run out.
 */
#include "game/playfield/Mine.h"

#include "engine/render/ShaderDescriptor.h"

#include "game/playfield/Explosion.h"
#include "game/playfield/ParticleControl.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Shadow.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"

#include "engine/Engine.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"

#include <algorithm>

namespace Corvalid {

using namespace VantorEngine;

namespace {

constexpr float Gravity = 100.0f;

} // namespace

Mine::Mine(Engine* engine, Effects* effects, GameTools::GameSounds* sounds, GameTools::ScoreKeeper* scoreKeeper,
           const Model* templateModel, const std::vector<Model*>& fragmentModels)
    : engine(engine), effects(effects), sounds(sounds), scoreKeeper(scoreKeeper)
{
    blockMatrix.SetIdentity();
    orientation.SetIdentity();
    model = engine->modelManager->CloneModel(templateModel, 0);
    model->flags &= ~ModelFlags::Visible;
    box.localMin = model->octree->nodes[0].box.localMin;
    box.localMax = model->octree->nodes[0].box.localMax;
    box.Update(false);
    if (effects && effects->Shadows()) {
        shadow = effects->CreateShadow("blocks\\advanced\\mine_shadow.jpg", "blocks\\advanced\\mine_shadow_alpha.jpg",
                                       model->octree->nodes[0].box, 2);
        if (shadow)
            shadow->GetModel()->flags &= ~ModelFlags::Visible;
    }
    explosion = new Explosion(engine, effects, fragmentModels, 2, 1.0f, 1.0f, 1.5f);
    if (effects && effects->Particles()) {
        if (const ParticleSystem* source = effects->GetTemplate(Effects::MineTrain)) {
            trail = engine->particleSystemManager->CloneParticleSystem(source);
            ParticleControl::Prepare(trail, true);
        }
        if (const ParticleSystem* source = effects->GetTemplate(Effects::MineDestruction)) {
            burst = engine->particleSystemManager->CloneParticleSystem(source);
            ParticleControl::Prepare(burst, false);
        }
    }
}

Mine::~Mine()
{
    engine->modelManager->DeleteModel(model);
    if (effects)
        effects->DestroyShadow(shadow);
    if (trail)
        engine->particleSystemManager->DeleteParticleSystem(trail);
    if (burst)
        engine->particleSystemManager->DeleteParticleSystem(burst);
    delete explosion;
}

// Takes over the pose the block showed. The fall offset, speed and clock are not reset here, so a
// mine serves for one launch.
void Mine::Launch(const Matrix4& block, const Vector3& mineCentre, const Matrix4& mineOrientation)
{
    blockMatrix = block;
    centre = mineCentre;
    orientation = mineOrientation;
    active = true;
    model->flags |= ModelFlags::Visible;
    if (shadow)
        shadow->GetModel()->flags |= ModelFlags::Visible;
    ParticleControl::Start(trail);
    // Places the box at once, since the floor test of the first Update reads its world bounds.
    UpdateTransform();
}

void Mine::Update(float timeFactor)
{
    if (!active)
        return;
    const float dt = engine->timeManager->frameTime * timeFactor;
    if (!(model->flags & ModelFlags::Visible)) {
        explosion->Update();
        return;
    }
    timeSinceLaunch += dt;
    // Down the field at 12 units a second, 24 from one second on.
    fallOffset.y -= dt * std::min(12.0f + 12.0f * timeSinceLaunch, 24.0f);
    // Same order and rates as in MineBlock::Update, so at a time factor of 1 the spin carries on
    // unchanged when the mine leaves its block.
    orientation = orientation * Matrix4::RotationX(dt) * MakeRotationY(2.0f * dt) * Matrix4::RotationZ(3.0f * dt);
    verticalSpeed -= Gravity * dt;
    float dz = verticalSpeed * dt;
    // The floor lies at z = 0. A step that would pass it is cut to the height left: with the
    // bottom at 0.4 and a step of -1, the mine sinks by 0.4 and its speed starts again from 0.
    if (box.worldMin.z + dz < 0.0f) {
        verticalSpeed = 0.0f;
        dz = -box.worldMin.z;
    }
    fallOffset.z += dz;
    UpdateTransform();
}

void Mine::UpdateTransform()
{
    // The fall offset stands on the left, so it moves the mine along the world axes however the
    // block is turned.
    const Matrix4 frame = Matrix4::Translation(fallOffset) * blockMatrix;
    // Read from right to left: the model's base, the spin, the shift to the mine's place in the
    // block, then the block's frame with the fall.
    model->world = frame * Matrix4::Translation(centre) * orientation * model->base;
    model->octree->SetTransform(model->world);
    // The box follows the frame without the spin, so its size does not change as the mine turns.
    // GetBoundingBox gives the bounds of the turned model instead.
    box.transform = frame;
    box.Update(true);
    if (shadow)
        shadow->transform = frame;
    if (trail)
        ParticleControl::PlaceAt(trail, model->octree->nodes[0].box.centre, -0.3f, 0.0005f);
}

BoundingBox Mine::GetBoundingBox()
{
    BoundingBox exact;
    model->ComputeBoundingBox(exact, true);
    return exact;
}

// Call it only while the model is visible, as MineManager::Update does: a second call would start
// the explosion and add the points again.
void Mine::Explode()
{
    const BoundingBox& worldBox = model->octree->nodes[0].box;
    const Vector3 localCentre = (worldBox.localMin + worldBox.localMax) * 0.5f;
    const Vector3 point = model->world.TransformPoint(localCentre);
    // Stands in when the model has no surface or its first surface has no descriptor.
    static const ShaderDescriptor plain;
    const ShaderDescriptor* descriptor =
        !model->surfaces.empty() && model->surfaces[0] ? model->surfaces[0]->descriptor : nullptr;
    explosion->Start(point, descriptor ? *descriptor : plain, model->world);
    // When the barrier sets the mine off, this frame's Mine::Update has already run, so without
    // this call the explosion would wait a frame for its first step.
    explosion->Update();

    model->flags &= ~ModelFlags::Visible;
    if (shadow)
        shadow->GetModel()->flags &= ~ModelFlags::Visible;
    // The trail stops emitting but stays shown, so its last particles can live out; IsFinished
    // hides it afterwards.
    ParticleControl::SetEmitting(trail, false);
    if (burst) {
        ParticleControl::PlaceAt(burst, worldBox.centre, -0.3f, 0.0005f);
        ParticleControl::Start(burst);
    }
    if (sounds)
        sounds->PlaySound(GameTools::SoundMineDestruction);
    if (scoreKeeper)
        scoreKeeper->Add(scoreKeeper->GetPoints(GameTools::ScoreEvent::MineExploded));
}

// Also tidies up, so it has to be called repeatedly. The trail and then the burst are hidden once
// they run out, and a call that hides one still returns false: with both shown and run out, the
// third call is the first to return true.
bool Mine::IsFinished()
{
    if ((model->flags & ModelFlags::Visible) || explosion->running)
        return false;
    if (ParticleControl::IsShown(trail)) {
        if (!ParticleControl::HasLiveParticles(trail))
            ParticleControl::SetShown(trail, false);
        return false;
    }
    if (ParticleControl::IsShown(burst)) {
        // A burst that has just started may have no live particles yet; the emitting test keeps it
        // from being hidden before they appear.
        if (!ParticleControl::HasLiveParticles(burst) && !burst->emitting)
            ParticleControl::SetShown(burst, false);
        return false;
    }
    return true;
}

void Mine::SetPaused(bool paused)
{
    // An exploded mine is left out, or the end of a pause would switch its trail on again.
    if (active && (model->flags & ModelFlags::Visible))
        ParticleControl::SetEmitting(trail, !paused);
}

} // namespace Corvalid
