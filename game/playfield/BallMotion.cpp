/*
 * Loads a frame's obstacles into the physics world, then sweeps one ball at a time and turns the
 * first thing it meets into a new position, a new direction and game effects. BuildCollisionWorld
 * has to run before MoveBall, and an identifier is a list index plus an offset, so the block and
 * mine lists must keep their order between the two. MoveBall returns true after a contact, with
 * the ball already updated, and false when the path is free, leaving the ball for the caller to
 * move. The exclusion list carries what may be passed through from one sweep to the next. Sparks
 * come from systems cloned at construction and reused once they stop emitting.
 */
#include "game/playfield/BallMotion.h"

#include "game/playfield/Ball.h"
#include "game/playfield/BallKeeper.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/Mine.h"
#include "game/playfield/MineManager.h"
#include "game/playfield/Physics.h"
#include "game/playfield/Teleport.h"
#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/Octree.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteBatch.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"

#include <algorithm>
#include <cmath>

namespace Corvalid {

using namespace VantorEngine;

// Shared by every BallMotion, so the cycle of wall sounds carries on from one instance to the
// next.
int32_t BallMotion::wallSoundCounter = 0;

namespace {

constexpr float Pi = 3.14159265358979f;

// Rotates counter-clockwise for a positive angle, with x to the right and y up: (1, 0) turned by a
// quarter circle becomes (0, 1).
Vector2 Turn(const Vector2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

float Dot3(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Drops p perpendicularly onto the plane. This needs a unit normal, since the signed distance is
// used directly as the length to step back.
Vector3 Project(const Plane& plane, const Vector3& p)
{
    return p - plane.normal * (Dot3(plane.normal, p) + plane.d);
}

bool Shown(const Model* model)
{
    return model && (model->flags & ModelFlags::Visible) != 0;
}

void SetShown(Model* model, bool shown)
{
    if (!model)
        return;
    if (shown)
        model->flags |= ModelFlags::Visible;
    else
        model->flags &= ~ModelFlags::Visible;
}

// Erases only the first match. MoveBall relies on this: if the barrier's identifier is already
// listed because the barrier is gone, a rising ball adds a second copy and takes one away, and the
// barrier stays excluded.
void Remove(std::vector<int32_t>& list, int32_t id)
{
    auto at = std::find(list.begin(), list.end(), id);
    if (at != list.end())
        list.erase(at);
}

} // namespace

BallMotion::BallMotion(GameGeometry* geometry, Engine* engine, Effects* effects, MineManager* mineManager, Bat* bat,
                       Barrier* barrier, GameTools::GameSounds* sounds, const float& left, const float& right,
                       const float& top)
    : geometry(geometry), engine(engine), mineManager(mineManager), bat(bat), barrier(barrier), sounds(sounds),
      left(left), right(right), top(top)
{
    if (effects && effects->Particles()) {
        // The order matters: index 0 serves ball kind 0 and index 1 serves kind 1, as
        // SpawnHitParticles picks its pool. A missing template leaves that pool empty, and such
        // hits then show no sparks.
        const Effects::Template kinds[2] = {Effects::SimpleBallHit, Effects::SuperBallHit};
        for (int k = 0; k < 2; ++k) {
            const ParticleSystem* source = effects->GetTemplate(kinds[k]);
            if (!source)
                continue;
            for (int32_t i = 0; i < HitSystemCount; ++i) {
                ParticleSystem* system = engine->particleSystemManager->CloneParticleSystem(source);
                // Each clone starts idle and hidden; SpawnHitParticles places it, shows it and
                // starts it.
                system->looping = 0;
                system->emitting = 0;
                if (system->batch && system->batch->model) {
                    system->batch->model->flags |= ModelFlags::KeepSortKey;
                    SetShown(system->batch->model, false);
                }
                hitSystems[k].push_back(system);
            }
        }
    }

    physics = new Physics(engine);
}

BallMotion::~BallMotion()
{
    // The clones were made through the engine's particle system manager and go back through it, so
    // the engine must still exist here.
    for (auto& systems : hitSystems) {
        for (ParticleSystem* system : systems)
            engine->particleSystemManager->DeleteParticleSystem(system);
        systems.clear();
    }
    delete physics;
}

void BallMotion::PlaySound(int32_t id)
{
    if (sounds)
        sounds->PlaySound(id);
}

// A system that is no longer emitting already counts as free for SpawnHitParticles; this only
// switches off its model, and the next hit that takes the system shows it again.
void BallMotion::HideSpentHitParticles()
{
    for (auto& systems : hitSystems)
        for (ParticleSystem* system : systems)
            if (system->batch && Shown(system->batch->model) && !system->emitting)
                SetShown(system->batch->model, false);
}

void BallMotion::BuildCollisionWorld()
{
    const float far = 1000.0f;
    if (bat && bat->headModel) {
        // A copy, because Set below changes the box and the model's own octree node must keep its
        // bounds. Stretching z from -1000 to 1000 makes contact with the bat depend on x and y
        // alone.
        BoundingBox head = bat->headModel->octree->nodes[0].box;
        head.Set(Vector3(head.worldMin.x, head.worldMin.y, -far), Vector3(head.worldMax.x, head.worldMax.y, far));
        physics->AddBox(head, BallManager::BatHeadId);
    }
    if (bat && bat->bodyModel) {
        BoundingBox body = bat->bodyModel->octree->nodes[0].box;
        body.Set(Vector3(body.worldMin.x, body.worldMin.y, -far), Vector3(body.worldMax.x, body.worldMax.y, far));
        physics->AddBox(body, BallManager::BatBodyId);
    }
    if (barrier && barrier->stageCount > 0 && barrier->stageModels[0]) {
        const BoundingBox& stage = barrier->stageModels[0]->octree->nodes[0].box;
        BoundingBox box;
        // The barrier spans x from -1000 to 1000 as well, so only its y range comes from the model
        // of the first stage.
        box.Set(Vector3(-far, stage.worldMin.y, -far), Vector3(far, stage.worldMax.y, far));
        physics->AddBox(box, BallManager::BarrierId);
    }
    if (geometry) {
        const int32_t count = static_cast<int32_t>(geometry->blocks.size());
        // Block identifiers run from 3 to 491, so at most 489 blocks take part; a further one
        // would collide with the mine identifiers.
        for (int32_t i = 0; i < count && BallManager::FirstBlockId + i < BallManager::FirstMineId; ++i) {
            const Block* block = geometry->blocks[i];
            // Dead blocks and blocks with entries in their below list are left out. The identifier
            // still uses the block's list index, so these gaps do not disturb the lookup in
            // MoveBall.
            if (!block->alive || !block->below.empty())
                continue;
            if (block->innerModel)
                physics->AddMesh(block->innerModel, block->worldMatrix, BallManager::FirstBlockId + i);
            else
                physics->AddOrientedBox(block->box, block->worldMatrix, BallManager::FirstBlockId + i);
        }
    }
    if (mineManager) {
        const int32_t count = static_cast<int32_t>(mineManager->activeMines.size());
        for (int32_t j = 0; j < count; ++j) {
            Mine* mine = mineManager->activeMines[j];
            if (Shown(mine->model))
                physics->AddBox(mine->GetBoundingBox(), BallManager::FirstMineId + j);
        }
    }
}

bool BallMotion::MoveBall(Ball* ball, std::vector<int32_t>& excludedIds, float timeFactor)
{
    if (!ball->active || ball->heldBat)
        return false;
    const float r = ball->Radius();
    // The sweep covers the move the ball makes this frame, so a long frame
    // cannot carry it through what lies ahead.
    const Vector2 move = ball->direction * (ball->speed * engine->timeManager->frameTime * timeFactor);

    // A ball moving exactly level does not count as rising and can still meet the bat and the
    // barrier.
    const bool rising = ball->direction.y > 0.0f;
    if (rising) {
        excludedIds.push_back(BallManager::BatHeadId);
        excludedIds.push_back(BallManager::BatBodyId);
        excludedIds.push_back(BallManager::BarrierId);
    }
    // The field walls end the sweep where the ball would touch them: a move
    // never carries a ball into a wall, nor a ball pinched between a wall
    // and a block into that block when the wall pushes it back.
    float reach = 1.0f;
    bool wallAhead = false;
    Plane wallPlane;
    // Finds which fraction of the move brings the ball's edge to a wall and keeps the smallest.
    // With right at 20, x at 10, radius 3 and move.x at 14, the room is 7 and the reach becomes
    // 0.5. A ball already past the wall gets 0, and one moving away or parallel is ignored, which
    // also avoids dividing by zero. On a tie the wall tested first wins.
    const auto wallLimit = [&](float room, float approach, const Vector3& normal, float d) {
        if (approach <= 0.0f)
            return;
        const float t = std::max(room, 0.0f) / approach;
        if (t < reach) {
            reach = t;
            wallAhead = true;
            wallPlane.normal = normal;
            wallPlane.d = d;
        }
    };
    // Each wall's normal points into the field, so normal times point plus d is the distance
    // inside it: with right at 50, a point at x 40 gives -40 + 50 = 10.
    wallLimit(ball->position.x - r - left, -move.x, Vector3(1, 0, 0), -left);
    wallLimit(right - r - ball->position.x, move.x, Vector3(-1, 0, 0), right);
    wallLimit(top - r - ball->position.y, move.y, Vector3(0, -1, 0), top);

    Vector2 p;
    Plane plane;
    int32_t id = -1;
    const bool hit =
        physics->MoveSphere(move * reach, Vector3(ball->position.x, ball->position.y, r), r, excludedIds, p, plane, id);
    if (rising) {
        Remove(excludedIds, BallManager::BatHeadId);
        Remove(excludedIds, BallManager::BatBodyId);
        Remove(excludedIds, BallManager::BarrierId);
    }

    Vector2 direction;
    bool correct = true;
    bool teleportTurn = false;
    if (hit) {
        const Vector3 contact = Project(plane, Vector3(p.x, p.y, 0.0f));
        // The default answer, which the branches below may replace. A hit on the bat's body
        // matches none of them, so it keeps this reflection and the later angle correction,
        // without sound or sparks.
        direction = Reflect(ball->direction, plane, ball->position).Normalized();
        if (id == BallManager::BatHeadId) {
            if (ball->kind == 0)
                SpawnHitParticles(ball, contact, false);
            direction = bat->GetBounceDirection(Vector3(p.x, p.y, 0.0f));
            // The bat's own angle is final; CorrectBounce would shift it by several degrees.
            correct = false;
            bat->dipSpeed = -9.0f;
            PlaySound(GameTools::SoundBallHitBat);
        } else if (id == BallManager::BarrierId) {
            if (ball->kind == 0)
                SpawnHitParticles(ball, contact, false);
            PlaySound(GameTools::SoundBallHitBarrier);
            barrier->Hit();
            // The barrier's box remains in this frame's world after the last stage is lost, so its
            // identifier has to be excluded for later sweeps to pass.
            if (barrier->stageCount == 0)
                excludedIds.push_back(BallManager::BarrierId);
            correct = false;
        } else if (id >= BallManager::FirstBlockId && id < BallManager::FirstMineId) {
            Block* block = geometry->blocks[id - BallManager::FirstBlockId];
            block->Hit(ball->kind, true);
            const int32_t kind = geometry->GetBlockKind(block);
            // A destroyed block still deflects the ball that broke it; only later sweeps pass
            // through its shape.
            if (!block->alive)
                excludedIds.push_back(id);
            if (kind != KindTeleport) {
                const Vector3 centre = block->WorldBox().centre;
                SpawnHitParticles(ball, Vector3(contact.x, contact.y, centre.z), true);
            }
            if (kind == KindBallKeeper) {
                BallKeeper* keeper = static_cast<BallKeeper*>(block);
                // ball->direction is still the incoming direction here, as the bounce is stored
                // only at the end, so the released ball leaves along the path on which the keeper
                // was struck.
                if (keeper->releasedBall)
                    keeper->releasedBall->direction = ball->direction;
            } else if (kind == KindTeleport) {
                const Teleport* teleport = static_cast<const Teleport*>(block);
                if (teleport->properties & Teleport::Inlet) {
                    PlaySound(GameTools::SoundBallHitTeleport);
                    bool outletFound = false;
                    // The loop does not stop at the first match: every outlet on the channel
                    // starts its emitter, and the last one in the list sets the ball's position.
                    for (Block* other : geometry->kindLists[KindTeleport]) {
                        Teleport* outlet = static_cast<Teleport*>(other);
                        if (!(outlet->properties & Teleport::Outlet) || outlet->channel != teleport->channel)
                            continue;
                        outlet->StartEmitter();
                        const Vector3 centre = outlet->WorldBox().centre;
                        p = Vector2(centre.x, centre.y);
                        outletFound = true;
                    }
                    if (!outletFound)
                        engine->log->Fatal("Ball Manager: Faild to find outlet teleport");
                    direction = ball->direction;
                    correct = false;
                    teleportTurn = true;
                } else {
                    // An outlet does not stop a ball: it sweeps on through it.
                    excludedIds.push_back(id);
                    p = ball->position;
                    direction = ball->direction;
                    correct = false;
                }
            }
        } else if (id >= BallManager::FirstMineId) {
            if (ball->kind == 0)
                SpawnHitParticles(ball, contact, false);
            mineManager->activeMines[id - BallManager::FirstMineId]->Explode();
            excludedIds.push_back(id);
            // A mine does not deflect the ball. Position and direction stay as they were, and with
            // the mine excluded the next sweep covers the same move again.
            p = ball->position;
            direction = ball->direction;
            correct = false;
        }
    } else {
        bool wall = false;
        if (wallAhead) {
            plane = wallPlane;
            wall = true;
            if (plane.normal.x > 0.5f)
                p.x = left + r;
            else if (plane.normal.x < -0.5f)
                p.x = right - r;
            else
                p.y = top - r;
        }
        // These checks also catch a ball whose end position overlaps a wall it was not heading
        // for. In a corner both coordinates may be clamped, but the direction is reflected only by
        // the last plane set; a later sweep that still heads into the other wall finds a reach of
        // 0 and reflects there.
        if (p.x - r < left) {
            plane.normal = Vector3(1, 0, 0);
            plane.d = -left;
            p.x = left + r;
            wall = true;
        }
        if (r + p.x > right) {
            plane.normal = Vector3(-1, 0, 0);
            plane.d = right;
            p.x = right - r;
            wall = true;
        }
        if (r + p.y > top) {
            plane.normal = Vector3(0, -1, 0);
            plane.d = top;
            p.y = top - r;
            wall = true;
        }
        // Nothing was met, so p is dropped and the ball keeps its position.
        if (!wall)
            return false;
        direction = Reflect(ball->direction, plane, ball->position).Normalized();
        const Vector3 contact = Project(plane, Vector3(p.x, p.y, 0.0f));
        if (ball->kind == 0) {
            SpawnHitParticles(ball, contact, false);
            // The counter steps through three consecutive sound identifiers, and both kinds of
            // ball advance it.
            PlaySound(GameTools::SoundBallHitFieldSimple0 + wallSoundCounter % 3);
        } else {
            PlaySound(GameTools::SoundBallHitFieldSuper0 + wallSoundCounter % 3);
        }
        ++wallSoundCounter;
        correct = true;
    }

    ball->position = p;
    direction = direction.Normalized();
    // An inlet passes the incoming direction on, turned counter-clockwise by 4.5 degrees.
    if (teleportTurn)
        direction = Turn(direction, 0.07853981852531433f);
    else if (correct)
        direction = CorrectBounce(ball->direction, direction);
    // Stored last, because CorrectBounce above needs the old direction.
    ball->direction = direction;
    return true;
}

// Mirrors the direction by following it to the plane and reflecting the starting point. From (40,
// 0) along (0.6, 0.8) to a wall at x 50, the distance s is 10 and t is 16.67, which gives (-10,
// 13.33) and, normalized, (-0.6, 0.8). A direction almost parallel to the plane or leading away
// from it comes back unchanged.
Vector2 BallMotion::Reflect(const Vector2& direction, const Plane& plane, const Vector2& position)
{
    const Vector3 p3(position.x, position.y, 0.0f);
    const Vector3 d3(direction.x, direction.y, 0.0f);
    const float denominator = Dot3(plane.normal, d3);
    if (std::fabs(denominator) < 0.0001f)
        return direction;
    const float t = -(Dot3(plane.normal, p3) + plane.d) / denominator;
    if (t <= 0.0f)
        return direction;
    const Vector3 x = p3 + d3 * t;
    const float s = Dot3(plane.normal, p3) + plane.d;
    const Vector3 mirrored = (p3 + d3 * (2.0f * t) + plane.normal * (2.0f * s)) - x;
    return Vector2(mirrored.x, mirrored.y).Normalized();
}

// Bends a bounce slightly according to theta, the angle between the way back and the new
// direction. The shift is 3 degrees at the extremes and 9 at a right angle, added up to 90 degrees
// and subtracted beyond: 60 becomes 67, 120 becomes 113. A ball striking squarely therefore does
// not return along its own line.
Vector2 BallMotion::CorrectBounce(const Vector2& o, const Vector2& w)
{
    const Vector2 back = -o;
    // The clamp keeps rounding from pushing the cosine outside the range of acos, which would give
    // NaN. It also means theta is never below about 0.8 degrees.
    const float theta = std::acos(std::clamp(back.x * w.x + back.y * w.y, -0.9999f, 0.9999f));
    const float halfPi = Pi / 2.0f;
    const float m = Pi / 60.0f + (Pi / 30.0f) * (1.0f - std::fabs(theta - halfPi) / halfPi);
    const float mm = theta <= halfPi ? m : -m;
    // theta has no sign, so both rotations of the way back are tried; the one that matches w tells
    // to which side the shift must go. If neither is within 0.01, the nearer one decides.
    const Vector2 r1 = Turn(back, theta);
    const Vector2 r2 = Turn(back, -theta);
    float phi;
    if (std::fabs(w.x - r1.x) < 0.01f && std::fabs(w.y - r1.y) < 0.01f)
        phi = theta + mm;
    else if (std::fabs(w.x - r2.x) < 0.01f && std::fabs(w.y - r2.y) < 0.01f)
        phi = -theta - mm;
    else if (std::fabs(w.x - r1.x) + std::fabs(w.y - r1.y) < std::fabs(w.x - r2.x) + std::fabs(w.y - r2.y))
        phi = theta + mm;
    else
        phi = -theta - mm;
    return Turn(back, phi);
}

void BallMotion::SpawnHitParticles(Ball* ball, const Vector3& point, bool alsoForSuper)
{
    // Kind 1 throws sparks only where the caller allows it, which MoveBall does for blocks alone.
    if (ball->kind == 1 && !alsoForSuper)
        return;
    std::vector<ParticleSystem*>& systems = hitSystems[ball->kind == 1 ? 1 : 0];
    if (systems.empty())
        return;
    ParticleSystem* chosen = nullptr;
    for (ParticleSystem* system : systems) {
        if (!system->emitting) {
            chosen = system;
            break;
        }
    }
    if (!chosen) {
        // All busy: the one that has emitted longest is taken over.
        chosen = systems[static_cast<size_t>(RandomNext()) % systems.size()];
        // The comparison is strict, so the random first pick survives only when no other system
        // has a higher clock.
        for (ParticleSystem* system : systems)
            if (system->emissionClock > chosen->emissionClock)
                chosen = system;
    }
    chosen->emitterPosition = point;
    if (Model* model = chosen->batch ? chosen->batch->model : nullptr) {
        float distance = 0.0f;
        if (model->camera) {
            const Vector3 d = model->camera->position - point;
            distance = std::sqrt(Dot3(d, d));
        }
        // The key falls with distance from the camera: -0.3 at the camera, -0.5 at 400 units.
        model->sortKey = -0.3f - 0.0005f * distance;
        SetShown(model, true);
    }
    // The system may have been taken over in mid-burst, so its old particles are removed before it
    // emits at the new point.
    chosen->KillAll();
    chosen->emitting = 1;
}

} // namespace Corvalid
