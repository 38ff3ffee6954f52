/*
 * Runs the balls in play: it hands them out from a fixed pool, sets their common speed and moves
 * them through a collision world built anew for every unpaused frame. Update drops lost balls
 * first, then adjusts the speed, launches a waiting ball, builds the world, sweeps the balls
 * through it and clears it again. The sweeps and bounces themselves are left to BallMotion.
 * activeBalls lists the pool's balls that are in play, and AddBall and RemoveBall keep that list
 * and the balls' active flags in agreement.
 */
#include "game/playfield/BallManager.h"

#include "game/playfield/Ball.h"
#include "game/playfield/BallMotion.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/CollisionLoad.h"
#include "game/playfield/GameField.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/Physics.h"
#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Octree.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteManager.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvalid {

using namespace VantorEngine;

namespace {

// Speeds in units per second and the gain per second, before the offsets for lives are added; one
// row for each difficulty index.
struct SpeedSettings {
    float minimum, maximum, start, accelerationBase;
};
constexpr SpeedSettings Settings[3] = {{40, 90, 45, 0.62f}, {60, 120, 60, 0.79f}, {80, 150, 80, 0.95f}};

// Offsets by lives; the last entry serves every larger number of lives.
const std::vector<float> BaseOffsets[3] = {
    {-9, -7.2f, -5.4f, -3.6f, -1.8f, 0, 3.6f, 7.2f, 10.8f, 14.4f, 18, 21.6f, 25.2f},
    {-18.4f, -9.2f, -4.6f, -2.3f, 0, 4.6f, 9.2f, 13.8f, 18.4f, 23, 27.6f, 32.2f},
    {-5.25f, -3.5f, -1.75f, 0, 7, 14, 21, 28, 35, 42, 49},
};
// The rows have different lengths, so Offset limits the index by the row it is given. The zero
// entry stands at 5, 4 and 3 lives, as in BaseOffsets; fewer lives slow the gain and more lives
// raise it.
const std::vector<float> AccelerationOffsets[3] = {
    {-0.078f, -0.0624f, -0.0468f, -0.0312f, -0.0156f, 0, 0.078f, 0.156f, 0.234f, 0.312f, 0.39f, 0.468f},
    {-0.0672f, -0.0504f, -0.0336f, -0.0168f, 0, 0.098f, 0.196f, 0.294f, 0.392f, 0.49f, 0.588f},
    {-0.0255f, -0.017f, -0.0085f, 0, 0.136f, 0.272f, 0.408f, 0.544f, 0.68f, 0.816f},
};

// Anything but 0 and 1, negative values included, counts as the third difficulty, so the result is
// safe as an index of the three-row tables.
int32_t DifficultyIndex(int32_t difficulty)
{
    return difficulty == 0 || difficulty == 1 ? difficulty : 2;
}

// Negative lives take the first entry, and 20 lives in a row of 13 take entry 12.
float Offset(const std::vector<float>& table, int32_t lives)
{
    const size_t i = lives < 0 ? 0 : std::min(static_cast<size_t>(lives), table.size() - 1);
    return table[i];
}

// Turns counterclockwise by radians and keeps the length: (1, 0) turned by 2.094 becomes about
// (-0.5, 0.866).
Vector2 Turn(const Vector2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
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

} // namespace

BallManager::BallManager(GameGeometry* geometry, Engine* engine, Effects* effects, GameField* field,
                         MineManager* mineManager, Bat* bat, Barrier* barrier, GameTools::GameSounds* sounds,
                         Timer* levelTimer, int32_t difficulty, int32_t lives)
    : engine(engine), field(field), bat(bat), sounds(sounds), difficulty(difficulty), lives(lives)
{
    const char* names[2] = {"balls\\simple.mlf", "balls\\super.mlf"};
    for (int i = 0; i < 2; ++i) {
        templates[i] = engine->modelManager->LoadModel(names[i], nullptr, 0);
        // The templates are only there to be cloned and are never drawn themselves; a clone is
        // made visible by its owner.
        SetShown(templates[i], false);
        if (effects)
            effects->ApplyCaustic(templates[i], 1.0f);
    }

    // The flares glow over everything, so they are drawn without the Z test
    // at a fixed place in the draw order.
    ShaderDescriptor descriptor;
    engine->shaderManager->MakeStaticDescriptor("balls\\flare.jpg", "balls\\flare_alpha.jpg", descriptor, true);
    flareBatch = engine->spriteManager->CreateBatch(PoolSize, descriptor, nullptr);
    flareBatch->depthSort = 0;
    flareBatch->model->flags &= ~ModelFlags::ZTest;
    flareBatch->model->flags |= ModelFlags::KeepSortKey;
    flareBatch->model->sortKey = -0.6f;

    // The balls keep a pointer to the flare batch, so the batch has to exist before the pool is
    // filled.
    pool.reserve(PoolSize);
    for (int32_t i = 0; i < PoolSize; ++i)
        pool.push_back(new Ball(flareBatch, engine, effects, templates[0], templates[1]));
    activeBalls.reserve(PoolSize);
    // Room for two ids per sweep of every pool ball and eight more, so that the list seldom or
    // never has to grow during a frame.
    excluded.reserve(8 + 2 * static_cast<size_t>(PoolSize) * MaxSweepsPerFrame);

    // The walls that keep the balls in: the far one is wider than deep, the
    // others stand left and right of the field's centre line.
    if (field) {
        bool hasTop = false, hasRight = false, hasLeft = false;
        for (const FieldWall& wall : field->walls) {
            const BoundingBox& box = wall.world;
            // The stored limits are the faces turned towards the field: the lower edge of the far
            // wall, the left edge of the right wall and the right edge of the left wall. A side
            // wall centred exactly on x = 0 counts as left.
            if (box.halfSize.y < box.halfSize.x) {
                top = box.worldMin.y;
                hasTop = true;
            } else if (box.centre.x > 0.0f) {
                right = box.worldMin.x;
                hasRight = true;
            } else {
                left = box.worldMax.x;
                hasLeft = true;
            }
        }
        walled = hasTop && hasRight && hasLeft;
    }
    motion = new BallMotion(geometry, engine, effects, mineManager, bat, barrier, sounds, left, right, top);

    const SpeedSettings& settings = Settings[DifficultyIndex(difficulty)];
    minimumSpeed = settings.minimum;
    maximumSpeed = settings.maximum;
    startSpeed = settings.start;
    accelerationBase = settings.accelerationBase;
    // The total change of speed that one speed-up or slow-down brings.
    bonusStep = 30.0f;
    elapsed = 0.0f;
    launchRequest = false;
    paused = false;
    // Comes last, as it works from the settings stored above and from lives.
    ResetSpeed(false);
}

BallManager::~BallManager()
{
    // The balls go before the batch, because their destructors still look at it and may return a
    // flare to it.
    for (Ball* ball : pool)
        delete ball;
    pool.clear();
    activeBalls.clear();
    engine->spriteManager->DeleteBatch(flareBatch);
    delete motion;
    for (Model*& model : templates) {
        engine->modelManager->DeleteModel(model);
        model = nullptr;
    }
}

void BallManager::PlaySound(int32_t id)
{
    if (sounds)
        sounds->PlaySound(id);
}

// The ball returned rests on the bat; a caller that wants it elsewhere clears heldBat and sets
// position and direction. With the pool used up, the first ball of the wanted kind is taken, or
// the first of the pool if there is none. That ball is already in activeBalls and so is not added
// again.
Ball* BallManager::AddBall(int32_t kind)
{
    for (Ball* ball : pool) {
        if (!ball->active) {
            activeBalls.push_back(ball);
            ball->Activate(bat, kind);
            return ball;
        }
    }
    // Every ball is in play: one of them jumps back onto the bat.
    Ball* taken = pool.front();
    for (Ball* ball : pool) {
        if (ball->kind == kind) {
            taken = ball;
            break;
        }
    }
    taken->Activate(bat, kind);
    return taken;
}

// An index out of range is ignored. Later balls move down one place, so a loop that removes must
// not advance its index.
void BallManager::RemoveBall(int32_t index)
{
    if (index < 0 || index >= GetBallCount())
        return;
    activeBalls[index]->Deactivate();
    activeBalls.erase(activeBalls.begin() + index);
}

void BallManager::RemoveAllBalls()
{
    while (!activeBalls.empty())
        RemoveBall(0);
}

bool BallManager::HasBallOnBat() const
{
    for (const Ball* ball : activeBalls)
        if (ball->heldBat)
            return true;
    return false;
}

// Balls on the bat are passed over, since their trails start only at launch.
void BallManager::SetPaused(bool on)
{
    paused = on;
    for (Ball* ball : activeBalls)
        if (!ball->heldBat)
            ball->SetTrailEmitting(!on);
}

void BallManager::MakeSuperBalls()
{
    for (Ball* ball : activeBalls)
        ball->SetKind(1);
}

void BallManager::SplitBalls()
{
    // The new balls make their first move through the collision world like
    // every other move, so they never start inside what lies around the
    // source. A block they touch is hit.
    const float savedFactor = timeFactor;
    // MoveBall reads this member and not a parameter, so it is set to a full step for the sweeps
    // below and put back at the end.
    timeFactor = 1.0f;
    BuildCollisionWorld();
    excluded.clear();
    excluded.push_back(BatBodyId);
    // Taken before the loop, so the balls added by it are not split in turn.
    const size_t count = activeBalls.size();
    for (size_t i = 0; i < count && i < activeBalls.size(); ++i) {
        Ball* source = activeBalls[i];
        if (source->heldBat) {
            // A resting source takes two values of the shared generator for
            // an upward way; the new balls still turn from its stored
            // direction.
            (void)RandomNext();
            (void)RandomNext();
        }
        Ball* first = AddBall(source->kind);
        Ball* second = AddBall(source->kind);
        // With the pool used up, both calls can return the same ball, which must then be set up
        // only once.
        Ball* made[2] = {first, second == first ? nullptr : second};
        for (int j = 0; j < 2; ++j) {
            Ball* ball = made[j];
            if (!ball)
                continue;
            ball->heldBat = nullptr;
            ball->SetTrailEmitting(true);
            ball->position = source->position;
            // Thirds of a circle: a source going (1, 0) gives balls going about (-0.5, 0.866) and
            // (-0.5, -0.866), so the three spread evenly.
            ball->direction = Turn(source->direction, static_cast<float>(j + 1) * 2.094395160675049f);
            ball->speed = speed;
            ball->displacement = Vector2(0.0f, 0.0f);
            SweepAndMove(ball, 1.0f);
        }
        // Checked after a source is done: six balls with enough free ones in the pool become 8, 10
        // and 12, and the other three are not split.
        if (activeBalls.size() >= 12)
            break;
    }
    motion->physics->ClearObjects();
    timeFactor = savedFactor;
}

// The ramp is measured from the speed at this moment, so a second call during a ramp starts a full
// step anew. It also ends a slow-down under way.
void BallManager::StartSpeedUp()
{
    rampStart = speed;
    speedUp = true;
    slowDown = false;
}

void BallManager::StartSlowDown()
{
    rampStart = speed;
    slowDown = true;
    speedUp = false;
}

// At difficulty 0, 5 lives give 45 and 7 lives give 45 + 7.2 = 52.2.
float BallManager::GetBaseSpeed() const
{
    return startSpeed + Offset(BaseOffsets[DifficultyIndex(difficulty)], lives);
}

float BallManager::GetAcceleration() const
{
    return accelerationBase + Offset(AccelerationOffsets[DifficultyIndex(difficulty)], lives);
}

// The range moves with the base speed and keeps its width: at difficulty 0 with 7 lives it runs
// from 47.2 to 97.2.
float BallManager::GetLowSpeed() const
{
    return GetBaseSpeed() + minimumSpeed - startSpeed;
}

float BallManager::GetHighSpeed() const
{
    return GetBaseSpeed() + maximumSpeed - startSpeed;
}

// GetHighSpeed comes down to maximum plus offset, and the offsets rise along a row, so the last
// one gives the upper bound: 90 + 25.2 = 115.2 at difficulty 0.
float BallManager::MaxSpeed(int32_t difficulty)
{
    const int32_t d = DifficultyIndex(difficulty);
    return Settings[d].maximum + BaseOffsets[d].back();
}

// Describes the blocks by local box, map position, keyframes, triangle count and whether they are
// mines, and leaves the estimate to CollisionLoad. It needs no manager, only the geometry.
int32_t BallManager::WorstCollisionLoad(const GameGeometry& geometry)
{
    std::vector<CollisionLoad::Shape> shapes;
    shapes.reserve(geometry.blocks.size());
    for (const Block* block : geometry.blocks) {
        CollisionLoad::Shape shape;
        shape.localMin = block->box.localMin;
        shape.localMax = block->box.localMax;
        shape.mapPosition = block->mapPosition;
        shape.keyframes = block->keyframes;
        shape.triangles = Physics::CountTriangles(block->innerModel);
        shape.mine = geometry.GetBlockKind(block) == KindMineBlock;
        shapes.push_back(std::move(shape));
    }
    return CollisionLoad::Worst(shapes);
}

// At difficulty 0 with 5 lives, 10 seconds of play give 45 + 0.62 * 10 = 51.2.
float BallManager::GetTargetSpeed() const
{
    return std::clamp(GetBaseSpeed() + GetAcceleration() * elapsed, GetLowSpeed(), GetHighSpeed());
}

// Halving takes back part of the gain: at difficulty 0 with 5 lives, 60 seconds become 30 and the
// speed 63.6. Without it the speed returns to the base and elapsed is left alone. Either way a
// ramp under way ends.
void BallManager::ResetSpeed(bool halveElapsed)
{
    float s;
    if (halveElapsed) {
        elapsed *= 0.5f;
        s = GetTargetSpeed();
    } else {
        s = GetBaseSpeed();
    }
    speed = std::clamp(s, GetLowSpeed(), GetHighSpeed());
    speedUp = false;
    slowDown = false;
    rampStart = speed;
}

void BallManager::UpdateSpeed(float dt)
{
    const float low = GetLowSpeed();
    const float high = GetHighSpeed();
    elapsed += dt;
    if (speedUp) {
        // A ramp runs at 60 units per second and so takes half a second for its 30 units, or less
        // when it meets the limit first.
        speed += dt * 2.0f * bonusStep;
        if (high < speed) {
            speedUp = false;
            speed = high;
        } else if (speed - rampStart >= bonusStep) {
            speedUp = false;
            speed = rampStart + bonusStep;
        }
    } else if (slowDown) {
        speed -= dt * 2.0f * bonusStep;
        if (low > speed) {
            slowDown = false;
            speed = low;
        } else if (rampStart - speed >= bonusStep) {
            slowDown = false;
            speed = rampStart - bonusStep;
        }
    } else {
        const float target = GetTargetSpeed();
        // Away from the target the speed drifts back by 2 per second. After a full speed-up at
        // difficulty 0 with 5 lives, the target itself rises by 0.62, so a gap of 30 closes in
        // about 22 seconds.
        if (std::fabs(speed - target) > 0.1f)
            speed += (target - speed >= 0.0f ? 2.0f : -2.0f) * dt;
        else
            speed += GetAcceleration() * dt;
        speed = std::clamp(speed, low, high);
    }
}

void BallManager::Update(int32_t currentLives, float factor)
{
    // Stored first, because the speed limits used below depend on the lives.
    lives = currentLives;
    timeFactor = factor;
    if (paused) {
        // The bat may still move during a pause, and a ball resting on it has to follow.
        for (Ball* ball : activeBalls)
            if (ball->heldBat)
                ball->Move(factor);
        return;
    }
    const float dt = engine->timeManager->frameTime;

    // A ball resting on the bat goes where the bat goes: a bat rising into
    // place from below the line carries it and never loses it.
    for (size_t i = 0; i < activeBalls.size();) {
        Ball* ball = activeBalls[i];
        // Lost only when its upper edge is below the line, so a ball still partly above it stays
        // in play.
        if (!ball->heldBat && ball->position.y + ball->Radius() < LossLine) {
            RemoveBall(static_cast<int32_t>(i));
            PlaySound(GameTools::SoundBallLost);
        } else {
            ++i;
        }
    }

    // Balls that left the field through a gap come back as one ball on the bat.
    if (!activeBalls.empty() && field) {
        bool inside = false;
        // One ball on the bat or touching the field's bounds is enough to leave them all as they
        // are.
        for (const Ball* ball : activeBalls)
            if (ball->heldBat || BoundingBox::Intersects(ball->CurrentModel()->octree->nodes[0].box, field->bounds))
                inside = true;
        if (!inside) {
            const int32_t kind = activeBalls.front()->kind;
            RemoveAllBalls();
            AddBall(kind);
        }
    }

    bool moving = false;
    for (const Ball* ball : activeBalls)
        if (!ball->heldBat)
            moving = true;
    // The clock behind the target speed stands still while no ball is in free motion, so waiting
    // to launch does not make the game faster.
    if (moving)
        UpdateSpeed(dt);
    for (Ball* ball : activeBalls)
        ball->speed = speed;

    // Launching before the sweeps lets the ball set off in this same frame.
    LaunchBall();
    BuildCollisionWorld();
    excluded.clear();
    excluded.push_back(BatBodyId);
    // By index: a keeper hit in this loop adds a ball to the list.
    for (size_t i = 0; i < activeBalls.size(); ++i)
        SweepAndMove(activeBalls[i], factor);
    motion->physics->ClearObjects();
    motion->HideSpentHitParticles();
}

void BallManager::SweepAndMove(Ball* ball, float factor)
{
    // A ball that touched something sweeps on along its new direction; it
    // then moves only over a stretch a sweep has found free. When it still
    // touches something after the last sweep it stays where that contact
    // put it for this frame.
    bool touching = false;
    for (int32_t pass = 0; pass < MaxSweepsPerFrame; ++pass) {
        touching = MoveBall(ball, excluded);
        if (!touching)
            break;
    }
    // Move is called even with factor 0, because it also brings the models, flare, shadow and
    // trail to the place the sweeps left the ball.
    ball->Move(touching ? 0.0f : factor);
}

// One request frees one ball, the first in the list that rests on the bat. The request is dropped
// even when there is none, so it cannot launch a ball that arrives later.
void BallManager::LaunchBall()
{
    if (launchRequest) {
        for (Ball* ball : activeBalls) {
            if (ball->heldBat) {
                ball->direction = bat->GetBounceDirection(Vector3(ball->position.x, ball->position.y, 0.0f));
                ball->heldBat = nullptr;
                ball->SetTrailEmitting(true);
                break;
            }
        }
    }
    launchRequest = false;
}

void BallManager::BuildCollisionWorld()
{
    motion->BuildCollisionWorld();
}

bool BallManager::MoveBall(Ball* ball, std::vector<int32_t>& excludedIds)
{
    return motion->MoveBall(ball, excludedIds, timeFactor);
}

Vector2 BallManager::Reflect(const Vector2& direction, const Plane& plane, const Vector2& position)
{
    return BallMotion::Reflect(direction, plane, position);
}

Vector2 BallManager::CorrectBounce(const Vector2& oldDirection, const Vector2& newDirection)
{
    return BallMotion::CorrectBounce(oldDirection, newDirection);
}

void BallManager::SpawnHitParticles(Ball* ball, const Vector3& point, bool alsoForSuper)
{
    motion->SpawnHitParticles(ball, point, alsoForSuper);
}

Physics* BallManager::GetPhysics() const
{
    return motion->physics;
}

} // namespace Corvalid
