/*
 * Takes one reusable shot round its cycle of idle, flying, exploding and idle again. Launch fixes
 * the frame, direction and starting speed; Update then moves an offset within that frame and tests
 * the path against blocks, mines, walls and the bat, in that order. The first thing that stops the
 * shot leads to StartExploding, and the shot is idle again once trail and burst have died out.
 * UpdateTransform derives the places of model, shadow and trail from the offset, so it must follow
 * every change to it.
 */
#include "game/playfield/Bullet.h"

#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/GameField.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GameLogic.h"
#include "game/playfield/Mine.h"
#include "game/playfield/MineManager.h"
#include "game/playfield/ParticleControl.h"
#include "game/scenery/Shadow.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/TimeManager.h"
#include "engine/render/AnimationController.h"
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

// The sinking speed is in world units per second; the slow-down rate is the share of the current
// speed lost per second.
constexpr float SinkSpeed = 10.0f;
constexpr float SlowDownRate = 1.5f;

// The box is as fresh as the last UpdateTransform, so inside Update it still shows where the
// previous frame left the bullet.
const BoundingBox& WorldBoxOf(const Model* model)
{
    return model->octree->nodes[0].box;
}

} // namespace

Bullet::Bullet(Engine* engine, GameLogic* gameLogic, Effects* effects, GameField* field, GameGeometry* geometry,
               GameTools::GameSounds* sounds, MineManager* mineManager, Bat* bat, const Model* templateModel,
               const std::string& shadowTexture, const std::string& shadowOpacity, const BulletKind& bulletKind)
    : kind(bulletKind.kind), baseSpeed(bulletKind.baseSpeed), startFactor(bulletKind.startFactor),
      hitsBat(bulletKind.hitsBat), blast(bulletKind.blast), piercing(bulletKind.piercing),
      hitSound(bulletKind.hitSound), engine(engine), gameLogic(gameLogic), effects(effects), field(field),
      geometry(geometry), sounds(sounds), mineManager(mineManager), bat(bat)
{
    launchMatrix.SetIdentity();
    shadowMatrix.SetIdentity();
    // The clone belongs to this bullet and is deleted with it, so the caller may drop the template
    // once its bullets are built.
    model = engine->modelManager->CloneModel(templateModel, 0);
    if (model->animation)
        model->animation->loop = 1;
    model->flags &= ~ModelFlags::Visible;
    if (effects && effects->Shadows()) {
        shadow = effects->CreateShadow(shadowTexture, shadowOpacity, WorldBoxOf(model), 2);
        if (shadow)
            shadow->GetModel()->flags &= ~ModelFlags::Visible;
    }
    if (effects && effects->Particles()) {
        // Trail and burst may each stay null, when particles are off or there is no template.
        if (const ParticleSystem* source = effects->GetTemplate(bulletKind.trail)) {
            trail = engine->particleSystemManager->CloneParticleSystem(source);
            ParticleControl::Prepare(trail, true);
        }
        if (const ParticleSystem* source = effects->GetTemplate(bulletKind.burst)) {
            burst = engine->particleSystemManager->CloneParticleSystem(source);
            ParticleControl::Prepare(burst, false);
        }
    }
}

Bullet::~Bullet()
{
    engine->modelManager->DeleteModel(model);
    if (effects)
        effects->DestroyShadow(shadow);
    if (trail)
        engine->particleSystemManager->DeleteParticleSystem(trail);
    if (burst)
        engine->particleSystemManager->DeleteParticleSystem(burst);
}

void Bullet::SetModelShown(bool shown)
{
    if (shown)
        model->flags |= ModelFlags::Visible;
    else
        model->flags &= ~ModelFlags::Visible;
    if (shadow) {
        if (shown)
            shadow->GetModel()->flags |= ModelFlags::Visible;
        else
            shadow->GetModel()->flags &= ~ModelFlags::Visible;
    }
}

// Starts a flight from any earlier state, so every field that a previous flight changed is set
// again here.
void Bullet::Launch(bool rainbowFlag, const Matrix4& launch, const Matrix4& shadowLaunch)
{
    launchMatrix = launch;
    shadowMatrix = shadowLaunch;
    rainbow = rainbowFlag;
    // Subtracting the moved origin cancels the launch position and leaves only the turned +y axis,
    // whose length normalising brings to 1.
    direction = (launch.TransformPoint(Vector3(0, 1, 0)) - launch.TransformPoint(Vector3(0, 0, 0))).Normalized();

    model->world.SetIdentity();
    model->base.SetIdentity();
    if (model->animation) {
        model->animation->time = 0.0f;
        model->animation->playing = 1;
    }
    SetModelShown(true);
    if (trail) {
        ParticleControl::Start(trail);
        BoundingBox box;
        model->ComputeBoundingBox(box, false);
        // Sets the trail back from the centre by 85% of the half length: a half size of 2 puts it
        // 1.7 behind.
        trailOffset = -direction * (0.85f * box.halfSize.y);
    }

    // A bullet fired by a rainbow bat keeps the rainbow, trail and burst
    // included, until it is fired again.
    model->RestoreShaders();
    if (rainbow && effects && effects->GetRainbowDescriptor()) {
        // Saved first, so that the RestoreShaders of the next launch can bring the bullet's own
        // look back.
        model->SaveShaders();
        model->SetShader(*effects->GetRainbowDescriptor());
        ParticleControl::SetRainbowKeys(trail);
        ParticleControl::SetRainbowKeys(burst);
    } else {
        ParticleControl::SetColourKeys(trail, Color(1, 1, 1, 1));
        ParticleControl::SetColourKeys(burst, Color(1, 1, 1, 1));
    }

    offset = Vector3(0, 0, 0);
    active = true;
    exploding = false;
    paused = false;
    // A torpedo starts at 1.6 * 55 = 88. With a factor of 1 the shot starts at its base speed and
    // keeps it.
    speed = startFactor * baseSpeed;
    // Places the model at the launch point now, since the first Update reads its world box before
    // moving it.
    UpdateTransform();
}

void Bullet::SetPaused(bool on)
{
    paused = on;
    // An exploding bullet's trail has been stopped for good, and ending a pause must not start it
    // again.
    if (active && !exploding)
        ParticleControl::SetEmitting(trail, !on);
}

void Bullet::Update(float timeFactor)
{
    if (!active)
        return;
    if ((model->flags & ModelFlags::Visible) && rainbow && effects)
        effects->AnimateRainbow(model);

    // The trail is waited for first, then the burst, which must also have stopped emitting. Only a
    // later frame that finds both hidden makes the bullet idle and free for its pool.
    if (exploding) {
        if (trail && ParticleControl::IsShown(trail)) {
            if (!ParticleControl::HasLiveParticles(trail))
                ParticleControl::SetShown(trail, false);
        } else if (burst && ParticleControl::IsShown(burst)) {
            if (!ParticleControl::HasLiveParticles(burst) && !burst->emitting)
                ParticleControl::SetShown(burst, false);
        } else {
            active = false;
            exploding = false;
            model->flags &= ~ModelFlags::Visible;
        }
        return;
    }

    const float dt = engine->timeManager->frameTime * timeFactor;
    const float step = dt * speed;
    // The frame's step uses the speed from before the slow-down: at 88 and a frame of 0.02 it is
    // 1.76, and the speed then drops to 85.36, never below baseSpeed.
    offset.y += step;
    // Gun bullets leave faster than they fly and slow down to their speed.
    speed = std::max(baseSpeed, speed - SlowDownRate * speed * dt);

    const BoundingBox& last = WorldBoxOf(model);
    float dz = -SinkSpeed * dt;
    // Stops the sinking exactly on the field: with the underside at 0.1 and a fall of 0.2, only
    // 0.1 is taken. An underside already below 0 gives 0, so the bullet is never lifted.
    if (last.worldMin.z + dz < 0.0f)
        dz = std::min(0.0f, -last.worldMin.z);
    offset.z += dz;

    BoundingBox test;
    // The box reaches down to the field and is stretched by this frame's step towards +y, so a
    // fast shot flying that way can't jump over a thin block between two frames.
    test.Set(Vector3(last.worldMin.x, last.worldMin.y, 0.0f),
             Vector3(last.worldMax.x, last.worldMax.y + step, last.worldMax.z));

    bool stopped = false;
    if (geometry) {
        for (size_t i = 0; i < geometry->blocks.size(); ++i) {
            Block* block = geometry->blocks[i];
            // Dead blocks, blocks with others below them and teleports let the shot pass.
            if (!block->alive || !block->below.empty() || geometry->GetBlockKind(block) == KindTeleport)
                continue;
            if (!BoundingBox::Intersects(block->WorldBox(), test))
                continue;
            // Force 1 breaks a brick whatever its hit points. A shot that doesn't pierce ends at
            // the first match in the list; a piercing one goes on to hit the rest.
            block->Hit(1, blast);
            if (!piercing) {
                stopped = true;
                break;
            }
        }
    }
    if (!stopped && mineManager) {
        for (Mine* mine : mineManager->activeMines) {
            // The stored box sorts out the distant mines, so GetBoundingBox is asked only for
            // those that pass.
            if (!(mine->model->flags & ModelFlags::Visible) || !BoundingBox::Intersects(mine->box, test))
                continue;
            if (!BoundingBox::Intersects(mine->GetBoundingBox(), test))
                continue;
            mine->Explode();
            if (!piercing) {
                stopped = true;
                break;
            }
        }
    }
    if (!stopped && field) {
        BoundingBox tall;
        // Walls count at any height, so the box is made 2000 tall. They stop piercing shots too.
        tall.Set(Vector3(test.worldMin.x, test.worldMin.y, -1000.0f),
                 Vector3(test.worldMax.x, test.worldMax.y, 1000.0f));
        for (const FieldWall& wall : field->walls) {
            if (BoundingBox::Intersects(wall.world, tall)) {
                stopped = true;
                if (sounds)
                    sounds->PlaySound(hitSound);
                break;
            }
        }
    }
    // Only a shot moving towards -y can be caught. The kind decides the gain, rockets for 1 and
    // rails for 2, and the catch ends even a piercing shot.
    if (!stopped && hitsBat && bat && direction.y < 0.0f && BoundingBox::Intersects(test, bat->batBox)) {
        if (gameLogic) {
            if (kind == 1)
                gameLogic->AddRockets(test.centre);
            else if (kind == 2)
                gameLogic->AddRails(test.centre);
        }
        stopped = true;
        if (sounds)
            sounds->PlaySound(GameTools::SoundRocketHitBat);
    }
    if (stopped)
        StartExploding();
    UpdateTransform();
}

void Bullet::StartExploding()
{
    exploding = true;
    SetModelShown(false);
    // Only new particles stop; those already out fade by themselves, and Update waits for them.
    ParticleControl::SetEmitting(trail, false);
    if (burst) {
        // UpdateTransform hasn't run yet in this frame, so the burst appears where the shot was
        // last drawn, just short of what it hit.
        ParticleControl::PlaceAt(burst, WorldBoxOf(model).centre, -0.3f, 0.0005f);
        ParticleControl::Start(burst);
    }
}

void Bullet::UpdateTransform()
{
    // Read from the right: the model's base, then the flight offset, then the launch frame. This
    // order makes the offset run along the launch axes and not the world's.
    model->world = launchMatrix * Matrix4::Translation(offset) * model->base;
    // Must come before the trail is placed, as WorldBoxOf reads the box renewed here.
    model->octree->SetTransform(model->world);
    if (shadow)
        shadow->transform = shadowMatrix * Matrix4::Translation(offset);
    if (trail)
        ParticleControl::PlaceAt(trail, WorldBoxOf(model).centre + trailOffset, -0.3f, 0.0005f);
}

} // namespace Corvalid
