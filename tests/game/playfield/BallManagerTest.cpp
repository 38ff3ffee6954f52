// The balls through the ball manager's frame: the speed rule, the pool,
// launching and splitting, and a ball bouncing off each kind of surface at
// the designed angles: walls, bat, barrier, blocks, keepers and teleports.
#include "engine/render/ModelFlags.h"
#include "game/playfield/BallKeeper.h"
#include "game/playfield/Brick.h"
#include "game/playfield/LevelMap.h"
#include "game/playfield/Mine.h"
#include "game/playfield/Physics.h"
#include "game/playfield/Teleport.h"
#include "tests/game/playfield/BallFixture.h"

#include <cmath>

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::BallFixture;

namespace {

constexpr float Degree = 3.14159265f / 180.0f;

float AngleOf(const Vector2& v)
{
    return std::atan2(v.y, v.x);
}

class BallManagerTest : public BallFixture {
protected:
    Block* Place(BlockKind kind, Vector3 at, int32_t value = 0, int32_t mapFlags = 0, int32_t hitPoints = 1)
    {
        BlockDescription description = Type(kind, hitPoints);
        description.value = value;
        Block* block = Make(description, at, true, mapFlags);
        block->Appear();
        return block;
    }
};

TEST_F(BallManagerTest, SpeedBandFollowsDifficultyAndLives)
{
    struct Case {
        int32_t difficulty, lives;
        float base, low, high;
    };
    const Case cases[] = {
        {2, 3, 80, 80, 150},           {1, 0, 41.6f, 41.6f, 101.6f}, {0, 5, 45, 40, 90},
        {0, 40, 70.2f, 65.2f, 115.2f}, {2, 99, 129, 129, 199},       {7, 3, 80, 80, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", lives " << c.lives);
        Start(c.difficulty, c.lives);
        EXPECT_NEAR(c.base, balls->GetBaseSpeed(), 1e-3f);
        EXPECT_NEAR(c.low, balls->GetLowSpeed(), 1e-3f);
        EXPECT_NEAR(c.high, balls->GetHighSpeed(), 1e-3f);
        EXPECT_NEAR(c.base, balls->speed, 1e-3f) << "a level starts at the base speed";
        EXPECT_LE(c.high, BallManager::MaxSpeed(c.difficulty) + 1e-3f);
    }
}

TEST_F(BallManagerTest, SpeedRampsAndTheTimeInPlay)
{
    Start(2, 3);
    balls->speed = 100.0f;
    balls->StartSpeedUp();
    // 60 units a second: half a second, then the speed drifts to its target
    // at 2 units a second.
    for (int i = 0; i < 52; ++i)
        balls->UpdateSpeed(0.01f);
    EXPECT_NEAR(130.0f, balls->speed, 0.05f) << "a speed-up adds 30";
    balls->speed = 140.0f;
    balls->StartSpeedUp();
    for (int i = 0; i < 18; ++i)
        balls->UpdateSpeed(0.01f);
    EXPECT_NEAR(150.0f, balls->speed, 0.05f) << "but not past the band";
    balls->speed = 100.0f;
    balls->StartSpeedUp();
    balls->UpdateSpeed(0.1f);
    balls->StartSlowDown();
    balls->UpdateSpeed(0.1f);
    EXPECT_NEAR(100.0f, balls->speed, 1e-3f) << "a slow-down stops a speed-up at once";

    // Only a moving ball makes the time in play run.
    Start(1, 3);
    balls->AddBall(0);
    Frames(50);
    EXPECT_EQ(0.0f, balls->elapsed);
    const float resting = balls->speed;
    balls->RequestLaunch();
    Frames(50);
    // The launch frame itself still had every ball on the bat.
    EXPECT_NEAR(0.98f, balls->elapsed, 1e-3f);
    EXPECT_GT(balls->speed, resting);
    balls->ResetSpeed(true);
    EXPECT_NEAR(0.49f, balls->elapsed, 1e-4f) << "a lost life halves the time in play";
}

TEST_F(BallManagerTest, PoolOfEighteenAndSplits)
{
    Ball* first = balls->AddBall(1);
    for (int i = 1; i < BallManager::PoolSize; ++i)
        balls->AddBall(i == 5 ? 0 : 1);
    EXPECT_EQ(18, balls->GetBallCount());
    const Ball* simple = balls->GetActiveBalls()[5];
    EXPECT_EQ(simple, balls->AddBall(0)) << "the first simple ball of the pool jumps back onto the bat";
    EXPECT_EQ(18, balls->GetBallCount());
    balls->GetActiveBalls()[5]->SetKind(1);
    EXPECT_EQ(first, balls->AddBall(0)) << "no simple ball: the first of the pool, made simple";
    EXPECT_EQ(0, first->kind);

    balls->RemoveAllBalls();
    Ball* source = Throw({0, 0}, {0, 1});
    engine->timeManager->frameTime = 0.02f;
    balls->SplitBalls();
    ASSERT_EQ(3, balls->GetBallCount());
    for (int j = 1; j <= 2; ++j) {
        const Ball* ball = balls->GetActiveBalls()[j];
        EXPECT_EQ(nullptr, ball->heldBat);
        EXPECT_NEAR(
            std::remainder(AngleOf(source->direction) + j * 120 * Degree - AngleOf(ball->direction), 2 * 3.14159265f),
            0.0f, 1e-4f);
        EXPECT_GT((ball->position - source->position).Length(), 0.0f) << "one frame's move away";
    }
    // With 12 or more in play only the first ball splits.
    for (int i = 0; i < 9; ++i)
        Throw({float(i * 5 - 40), 0}, {0, 1});
    balls->SplitBalls();
    EXPECT_EQ(14, balls->GetBallCount());
}

TEST_F(BallManagerTest, LaunchedBallLeavesTheBatRightOfTheVertical)
{
    Ball* ball = balls->AddBall(0);
    Frames(3);
    EXPECT_EQ(bat.get(), ball->heldBat);
    EXPECT_NEAR(2.4f, ball->position.x, 1e-4f) << "0.3 half widths right of the head's centre";
    EXPECT_NEAR(-75.5f, ball->position.y, 1e-4f);
    balls->RequestLaunch();
    Frames(1);
    EXPECT_EQ(nullptr, ball->heldBat);
    EXPECT_NEAR(0.2003f, std::atan2(ball->direction.x, ball->direction.y), 1e-3f);
    Frames(1);
    EXPECT_FALSE(balls->HasBallOnBat());
}

TEST_F(BallManagerTest, WallsReflectWithATurnThatKeepsBouncesFromRepeating)
{
    struct Case {
        Vector2 from, direction;
        float leaves; // degrees from +x after the bounce
        float tolerance;
    };
    const Case cases[] = {
        // At right angles to the wall: mirrored, then 9 degrees further out.
        {{-60, 0}, {-1, 1}, 54, 0.1f},
        {{60, 0}, {1, 1}, 126, 0.1f},
        {{0, 80}, {1, 1}, -36, 0.1f},
        // Straight at the far wall: back down, a few degrees off the vertical.
        {{0, 80}, {0, 1}, -90 - 3.8f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y);
        balls->RemoveAllBalls();
        Ball* ball = Throw(c.from, c.direction);
        const Vector2 before = ball->direction;
        for (int i = 0; i < 100 && !(ball->direction != before) == true; ++i)
            Frames(1);
        EXPECT_NEAR(c.leaves, AngleOf(ball->direction) / Degree, c.tolerance);
        EXPECT_GE(ball->position.x - ball->Radius(), balls->left - 1e-3f);
        EXPECT_LE(ball->position.x + ball->Radius(), balls->right + 1e-3f);
        EXPECT_LE(ball->position.y + ball->Radius(), balls->top + 1e-3f);
    }
}

TEST_F(BallManagerTest, BatSendsBallsUpByWhereTheyLandAndLetsRisingOnesThrough)
{
    struct Case {
        float x;
        float leaves; // radians right of the vertical
    };
    const Case cases[] = {{0, 0}, {7.9f, 1.3351769f * 7.9f / 16}, {-4, -1.3351769f * 4 / 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "landing at " << c.x);
        balls->RemoveAllBalls();
        bat->dipSpeed = 0;
        Ball* ball = Throw({c.x, -60}, {0, -1});
        for (int i = 0; i < 200 && ball->direction.y < 0; ++i)
            Frames(1);
        EXPECT_NEAR(c.leaves, std::atan2(ball->direction.x, ball->direction.y), 1e-3f);
        EXPECT_EQ(-9.0f, bat->dipSpeed);
        EXPECT_GE(ball->position.y, -76.0f);
    }
    // Rising from under the bat and the barrier, a ball passes both.
    balls->RemoveAllBalls();
    barrier->stageCount = 2;
    Ball* ball = Throw({0, -84}, {0, 1});
    Frames(30);
    EXPECT_GT(ball->position.y, -60.0f);
    EXPECT_NEAR(1.0f, ball->direction.y, 1e-5f);
    EXPECT_EQ(2u, barrier->stageCount);
}

TEST_F(BallManagerTest, BarrierSendsBackWhatTheBatMissedAndLosesAStage)
{
    barrier->stageCount = 1;
    Ball* ball = Throw({40, -60}, {0, -1});
    Frames(100);
    EXPECT_EQ(0u, barrier->stageCount);
    EXPECT_GT(ball->direction.y, 0.999f) << "reflected, not turned";
    EXPECT_EQ(1, balls->GetBallCount());
    // Without a barrier the next ball falls past the bat's line and is lost.
    Throw({40, -60}, {0, -1});
    Frames(100);
    EXPECT_EQ(1, balls->GetBallCount());
}

TEST_F(BallManagerTest, BlocksAreHitAndReflectBalls)
{
    Brick* brick = static_cast<Brick*>(Place(KindBrick, {0, 40, 0}, 0, 0, 3));
    Ball* ball = Throw({1, 20}, {0, 1});
    for (int i = 0; i < 100 && ball->direction.y > 0; ++i)
        Frames(1);
    EXPECT_EQ(2, brick->hitPoints);
    EXPECT_TRUE(Alive(brick));
    EXPECT_LT(ball->direction.y, -0.99f);
    EXPECT_LE(ball->position.y + ball->Radius(), 37.5f + 1e-3f);

    // Two balls on one simple brick in one frame: the first breaks it, the
    // second flies on through where it was.
    balls->RemoveAllBalls();
    Block* simple = Place(KindBrick, {40, 40, 0});
    Ball* a = Throw({38, 34}, {0, 1});
    Ball* b = Throw({42, 34}, {0, 1});
    Frames(1, 0.1f);
    EXPECT_FALSE(Alive(simple));
    EXPECT_LT(a->direction.y, 0.0f);
    EXPECT_NEAR(1.0f, b->direction.y, 1e-5f);
    EXPECT_GT(b->position.y, 37.5f);
}

TEST_F(BallManagerTest, KeeperReleasesABallThatCarriesOnTheHittersWay)
{
    Block* keeper = Place(KindBallKeeper, {0, 40, 0}, 1);
    Ball* ball = Throw({1, 20}, {0.2f, 1});
    const Vector2 way = ball->direction;
    for (int i = 0; i < 100 && ball->direction.y > 0; ++i)
        Frames(1);
    EXPECT_FALSE(Alive(keeper));
    ASSERT_EQ(2, balls->GetBallCount());
    Ball* released = balls->GetActiveBalls()[1];
    EXPECT_EQ(1, released->kind) << "the keeper's own kind";
    EXPECT_EQ(nullptr, released->heldBat);
    EXPECT_NEAR(way.x, released->direction.x, 1e-4f);
    EXPECT_NEAR(way.y, released->direction.y, 1e-4f);
    EXPECT_LT(ball->direction.y, 0.0f) << "the hitter bounces";

    // Set off by an explosion, a keeper's ball flies away from it.
    BallKeeper* blasted = static_cast<BallKeeper*>(Place(KindBallKeeper, {-40, 40, 0}));
    blasted->selfDestructArmed = true;
    blasted->blastOrigin = blasted->Centre() - Vector3(0, 3, 0);
    blasted->Hit(1, false);
    ASSERT_NE(nullptr, blasted->releasedBall);
    EXPECT_NEAR(1.0f, blasted->releasedBall->direction.y, 1e-4f);
    EXPECT_NEAR(blasted->Centre().x, blasted->releasedBall->position.x, 1e-4f);
    EXPECT_EQ(0, blasted->releasedBall->kind);
}

TEST_F(BallManagerTest, TeleportSendsTheBallToTheLastOutletOfItsChannel)
{
    Place(KindTeleport, {0, 40, 0}, 0, MapChannelFirst << 1);
    Teleport* otherChannel = static_cast<Teleport*>(Place(KindTeleport, {-50, 70, 0}, 1, MapChannelFirst));
    Teleport* early = static_cast<Teleport*>(Place(KindTeleport, {-40, 60, 0}, 1, MapChannelFirst << 1));
    Teleport* late = static_cast<Teleport*>(Place(KindTeleport, {40, 60, 0}, 1, MapChannelFirst << 1));
    ASSERT_EQ(1, early->channel);
    Ball* ball = Throw({0, 20}, {0, 1});
    for (int i = 0; i < 100 && ball->position.x < 10; ++i)
        Frames(1);
    const Vector3 outlet = late->Centre();
    EXPECT_LT((ball->position - Vector2(outlet.x, outlet.y)).Length(), 3.0f);
    EXPECT_NEAR(90 + 4.5f, AngleOf(ball->direction) / Degree, 1e-3f) << "turned 4.5 degrees on its way";
    // The outlet lets it through; teleports are never hit.
    const Vector2 way = ball->direction;
    Frames(20);
    EXPECT_NEAR(way.x, ball->direction.x, 1e-5f);
    EXPECT_GT(ball->position.y, 70.0f);
    EXPECT_TRUE(Alive(late));
    EXPECT_TRUE(Alive(otherChannel));
}

TEST_F(BallManagerTest, MinesExplodeAndLostAndEscapedBallsLeavePlay)
{
    ShaderDescriptor descriptor;
    Model* shape = engine->modelManager->CreateBox(descriptor, Vector3(-2, 38, 0), Vector3(2, 42, 4));
    Mine mine(engine.get(), nullptr, nullptr, nullptr, shape, {});
    engine->modelManager->DeleteModel(shape);
    mine.model->flags |= ModelFlags::Visible;
    mines->activeMines.push_back(&mine);
    Ball* ball = Throw({0, 20}, {0, 1});
    Frames(50);
    EXPECT_EQ(0u, mine.model->flags & ModelFlags::Visible) << "exploded";
    EXPECT_NEAR(1.0f, ball->direction.y, 1e-5f) << "the ball flies on";
    mines->activeMines.clear();

    balls->RemoveAllBalls();
    Throw({50, -84}, {0, -1});
    Throw({-50, 0}, {0, 1});
    Frames(3);
    EXPECT_EQ(1, balls->GetBallCount()) << "the ball past the bat's line is lost";

    // A ball wholly outside the field comes back as a ball on the bat.
    balls->RemoveAllBalls();
    Throw({0, 300}, {0, 1}, 1);
    Frames(1);
    ASSERT_EQ(1, balls->GetBallCount());
    EXPECT_EQ(bat.get(), balls->GetActiveBalls()[0]->heldBat);
    EXPECT_EQ(1, balls->GetActiveBalls()[0]->kind);
}

TEST_F(BallManagerTest, CollisionLoadCountsWhatOneSweepCanReach)
{
    ShaderDescriptor descriptor;
    // Eleven blocks whose collision meshes have 12 triangles each, in a row
    // close enough for one sweep to reach them all, and one far away.
    for (int i = 0; i < 11; ++i)
        Place(KindBrick, {float(i * 2), 0, 0});
    Place(KindBrick, {0, 400, 0});
    for (Block* block : geometry->blocks) {
        block->innerModel = new Model();
        block->innerModel->Copy(*boxModel, 0);
    }
    EXPECT_EQ(11 * 12 + 16, BallManager::WorstCollisionLoad(*geometry));
    // A block swinging about the origin reaches the far one.
    geometry->blocks.back()->keyframes[1].rotation = Quaternion(0, 0, 0.7071068f, 0.7071068f);
    EXPECT_EQ(12 * 12 + 16, BallManager::WorstCollisionLoad(*geometry));
}

} // namespace

namespace {

// How far a point lies outside a still, unturned 10 x 5 block (negative
// inside).
float Clearance(const Block* block, const Vector2& p)
{
    const float dx = std::fabs(p.x - block->mapPosition.x) - 5.0f;
    const float dy = std::fabs(p.y - block->mapPosition.y) - 2.5f;
    if (dx <= 0.0f && dy <= 0.0f)
        return std::max(dx, dy);
    const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    return std::sqrt(ox * ox + oy * oy);
}

} // namespace

// The two balls of a split make their first move through the collision
// world: at 10 frames a second a new ball whose move would end inside a
// brick beside the source stops at it and bounces, and the brick is hit.
TEST_F(BallManagerTest, SplitBallsMakeTheirFirstMoveThroughTheCollisionWorld)
{
    Brick* brick = static_cast<Brick*>(Place(KindBrick, {-6.5f, 26.0f, 0.0f}, 0, 0, 0));
    const int32_t hitPoints = brick->hitPoints;
    Ball* source = Throw({0.0f, 30.0f}, {0.0f, 1.0f});
    ASSERT_GT(Clearance(brick, source->position), source->Radius());
    engine->timeManager->frameTime = 0.1f;
    balls->SplitBalls();
    ASSERT_EQ(3, balls->GetBallCount());
    for (const Ball* ball : balls->GetActiveBalls())
        EXPECT_GE(Clearance(brick, ball->position), ball->Radius() - 0.02f)
            << "ball at " << ball->position.x << ", " << ball->position.y;
    EXPECT_EQ(hitPoints - 1, brick->hitPoints) << "the ball turned 120 degrees met the brick";
}

// A row of stones under the far wall with a gap narrower than a ball: balls
// thrown up into the corners beside it at every frame length never end a
// frame inside the wall or a stone.
TEST_F(BallManagerTest, APinchedBallNeverEndsAFrameInsideTheWallOrTheTopRow)
{
    RandomSeed = 99;
    std::vector<Block*> row;
    float radius = 0.0f;
    {
        Ball* probe = Throw({0, 0}, {0, 1});
        radius = probe->Radius();
        balls->RemoveAllBalls();
    }
    const float gap = 1.2f * radius;
    for (int column = 0; column < 15; ++column)
        row.push_back(Place(KindBrick, {-70.0f + 10.0f * column, balls->top - gap - 2.5f, 0.0f}, 0, 0, 0));
    // Stones that never give way, however often they are hit.
    for (Block* stone : row)
        static_cast<Brick*>(stone)->hitPoints = 1000000;
    int failures = 0;
    int thrown = 0;
    for (int round = 0; round < 60; ++round) {
        balls->RemoveAllBalls();
        for (int i = 0; i < 8; ++i, ++thrown) {
            // Beside the row's ends, below its line, going up and inwards.
            const bool right = i % 2 == 0;
            const float x = right ? RandomRange(75.0f + radius, 80.0f - radius) : RandomRange(-80.0f + radius, -75.0f - radius);
            const Vector2 at(x, RandomRange(balls->top - 12.0f, balls->top - gap - radius));
            const float heading = RandomRange(0.15f, 1.3f);
            Throw(at, {right ? -std::cos(heading) : std::cos(heading), std::sin(heading)}, 0);
        }
        for (int frame = 0; frame < 30; ++frame) {
            balls->speed = RandomRange(40.0f, 150.0f);
            Frames(1, frame % 3 == 0 ? 0.1f : RandomRange(0.001f, 0.1f));
            for (const Ball* ball : balls->GetActiveBalls()) {
                const Vector2 p = ball->position;
                bool fine = p.x - radius >= balls->left - 1e-3f && p.x + radius <= balls->right + 1e-3f &&
                            p.y + radius <= balls->top + 1e-3f;
                for (const Block* block : row)
                    fine = fine && Clearance(block, p) >= radius - 0.02f;
                if (!fine && ++failures <= 5)
                    ADD_FAILURE() << "round " << round << ", frame " << frame << ": ball at " << p.x << ", " << p.y
                                  << " going " << ball->direction.x << ", " << ball->direction.y;
            }
        }
    }
    EXPECT_EQ(480, thrown);
    EXPECT_EQ(0, failures);
}
