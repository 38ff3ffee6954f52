// The bat through the input seam: the mouse moves it, also past the screen's
// edge while the relative mouse is on; it stays inside the field, changes
// size in quarter-second blends, rises when made, bursts and comes back, and
// sends balls off at the designed angles.
#include "tests/game/playfield/BatFixture.h"

#include "game/playfield/Explosion.h"
#include "game/playfield/Fragment.h"

#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"

#include <cmath>

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::BatFixture;

namespace {

class BatTest : public BatFixture {};

TEST_F(BatTest, TheMouseMovesTheBatPastTheScreenEdgeOnlyInRelativeMode)
{
    Rise();
    PointerToRightEdge();
    // Taking the pointer to the edge moved the bat there too: back to the middle.
    bat->positionX = Bat::CentreX;
    const float start = bat->positionX;
    for (int i = 0; i < 5; ++i)
        Play(0.02f, 10);
    EXPECT_EQ(bat->positionX, start) << "the system's pointer stands at the edge, and the bat with it";

    engine->controls->SetRelativeMouse(true);
    Play(0.0f);
    for (int i = 0; i < 5; ++i)
        Play(0.02f, 10);
    // "c_bat_speed" 0.4: 0.5 x (0.8 x 0.4 + 0.2) = 0.26 units a pixel.
    EXPECT_NEAR(bat->positionX - start, 50 * 0.26f, 1e-3f);
    for (int i = 0; i < 5; ++i)
        Play(0.02f, -10);
    EXPECT_NEAR(bat->positionX, start, 1e-3f);
}

TEST_F(BatTest, TheBatStaysThreeBodyHalfWidthsFromEitherWallWhateverItsWidth)
{
    Rise();
    engine->controls->SetRelativeMouse(true);
    const float h = bat->bodyBox.halfSize.x;
    ASSERT_GT(h, 1.0f);
    for (const bool grow : {false, true}) {
        SCOPED_TRACE(grow ? "widest" : "normal");
        if (grow)
            for (int i = 0; i < 3; ++i)
                bat->Grow();
        for (int i = 0; i < 20; ++i)
            Play(0.02f, 200);
        EXPECT_FLOAT_EQ(WorldX(), 80.0f - 3.0f * h);
        EXPECT_LE(bat->headModel->octree->nodes[0].box.centre.x, 80.0f - 3.0f * h + 0.01f);
        for (int i = 0; i < 20; ++i)
            Play(0.02f, -200);
        EXPECT_FLOAT_EQ(WorldX(), 3.0f * h - 80.0f);
    }
}

TEST_F(BatTest, SizesBlendInQuarterSecondsBetweenEightTenthsAndOneAndFourTenths)
{
    Rise();
    const float normal = HeadWidth();
    struct Step {
        const char* what;
        bool grow;
        float scale;
    };
    const Step steps[] = {{"grow", true, 1.2f},         {"grow", true, 1.4f},    {"grow again", true, 1.4f},
                          {"shrink", false, 1.2f},      {"shrink", false, 1.0f}, {"shrink", false, 0.8f},
                          {"shrink again", false, 0.8f}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const float before = bat->widthScale;
        step.grow ? bat->Grow() : bat->Shrink();
        Play(0.125f);
        if (step.scale != before) {
            EXPECT_NEAR(bat->widthScale, (before + step.scale) / 2.0f, 1e-4f) << "half way after an eighth";
        }
        Play(0.125f);
        Play(0.02f);
        EXPECT_FLOAT_EQ(bat->widthScale, step.scale);
        EXPECT_NEAR(HeadWidth(), normal * step.scale, 0.01f);
    }
}

TEST_F(BatTest, TheFirstBatWaitsThenRisesAndLaterBatsRiseAtOnce)
{
    EXPECT_FALSE(bat->alive);
    EXPECT_TRUE(bat->headModel->flags & ModelFlags::Visible) << "shown while it waits";
    float time = 0.0f;
    while (!bat->alive && time < 3.0f) {
        Play(0.02f);
        time += 0.02f;
    }
    EXPECT_NEAR(time, Bat::FirstAppearanceDelay, 0.03f);
    EXPECT_FALSE(bat->risen);
    EXPECT_FLOAT_EQ(bat->riseOffset, -30.0f);
    Rise();
    EXPECT_FLOAT_EQ(bat->riseOffset, 0.0f);
    EXPECT_NEAR(bat->bodyModel->octree->nodes[0].box.worldMin.y, -80.0f, 0.01f) << "on the base line";

    bat->Destroy();
    Play(0.02f);
    bat->Reset();
    EXPECT_FALSE(bat->alive);
    time = 0.0f;
    while (!bat->risen && time < 3.0f) {
        Play(0.02f);
        time += 0.02f;
    }
    EXPECT_LT(time, 1.0f) << "no second wait in a level";
    EXPECT_TRUE(bat->alive);
}

TEST_F(BatTest, ADestroyedBatBurstsIntoFragmentsThatRunOutBeforeItIsGone)
{
    Rise();
    bat->Destroy();
    EXPECT_TRUE(bat->alive) << "alive until the pieces have run out";
    EXPECT_FALSE(bat->headModel->flags & ModelFlags::Visible);
    EXPECT_FALSE(bat->bodyModel->flags & ModelFlags::Visible);
    ASSERT_EQ(bat->bodyExplosion->fragments.size(), 14u);
    ASSERT_EQ(bat->headExplosion->fragments.size(), 3u);
    ASSERT_EQ(bat->screwsExplosion->fragments.size(), 2u);
    for (Explosion* explosion : {bat->headExplosion, bat->bodyExplosion, bat->screwsExplosion}) {
        EXPECT_TRUE(explosion->running);
        for (const auto& fragment : explosion->fragments)
            EXPECT_NEAR(fragment->model->octree->nodes[0].box.centre.y, -77.0f, 6.0f) << "where the bat stood";
    }
    float time = 0.0f;
    while (bat->alive && time < 10.0f) {
        Play(0.02f);
        time += 0.02f;
    }
    EXPECT_FALSE(bat->alive);
    EXPECT_GT(time, 0.3f);
    for (Explosion* explosion : {bat->headExplosion, bat->bodyExplosion, bat->screwsExplosion})
        EXPECT_FALSE(explosion->running);

    bat->Reset();
    EXPECT_TRUE(bat->headModel->flags & ModelFlags::Visible);
    EXPECT_FLOAT_EQ(bat->positionX, Bat::CentreX);
    EXPECT_EQ(bat->sizeStep, 1u);
}

TEST_F(BatTest, BallsLeaveTheHeadUpToThirtyEightDegreesAsideAtItsEdges)
{
    Rise();
    const BoundingBox& head = bat->headModel->octree->nodes[0].box;
    const float edge = 38.25f * 3.14159265f / 180.0f;
    const struct {
        float across; // -1 left edge .. 1 right edge
        float angle;
    } cases[] = {{0.0f, 0.0f}, {1.0f, edge}, {-1.0f, -edge}, {0.5f, edge / 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.across);
        const Vector2 d = bat->GetBounceDirection(head.centre + Vector3(c.across * head.halfSize.x, 0, 0));
        EXPECT_NEAR(d.x, std::sin(c.angle), 1e-4f);
        EXPECT_NEAR(d.y, std::cos(c.angle), 1e-4f);
        EXPECT_NEAR(d.x * d.x + d.y * d.y, 1.0f, 1e-5f);
    }
}

// A ball's hit sets the dip speed to -9: the head sinks 0.9 in a tenth of a
// second and comes back at 6 a second; a hit while it is down sinks it again
// from where it is.
TEST_F(BatTest, TheHeadDipsAtABallsHitAndComesBack)
{
    Rise();
    const float rest = bat->headModel->octree->nodes[0].box.centre.y;
    bat->dipSpeed = -9.0f;
    Play(0.05f);
    EXPECT_NEAR(bat->dipOffset, -0.45f, 1e-5f);
    Play(0.1f);
    EXPECT_FLOAT_EQ(bat->dipOffset, -0.9f);
    EXPECT_FLOAT_EQ(bat->dipSpeed, 6.0f);
    EXPECT_NEAR(bat->headModel->octree->nodes[0].box.centre.y, rest - 0.9f, 1e-3f);
    Play(0.05f);
    EXPECT_NEAR(bat->dipOffset, -0.6f, 1e-5f);
    bat->dipSpeed = -9.0f;
    Play(0.02f);
    EXPECT_NEAR(bat->dipOffset, -0.78f, 1e-5f);
    for (int i = 0; i < 20; ++i)
        Play(0.02f);
    EXPECT_FLOAT_EQ(bat->dipOffset, 0.0f);
    EXPECT_FLOAT_EQ(bat->dipSpeed, 0.0f);
    EXPECT_NEAR(bat->headModel->octree->nodes[0].box.centre.y, rest, 1e-3f);
}

TEST_F(BatTest, EightQuickEdgeHitsFromTheLeftMakeARainbow)
{
    Rise();
    engine->controls->SetRelativeMouse(true);
    struct Case {
        const char* what;
        bool startRight;
        float pause;
        int runs;
        bool rainbow;
    };
    for (const Case& c :
         {Case{"from the left", false, 0.0f, 8, true}, Case{"from the right", true, 0.0f, 8, false},
          Case{"from the right, one more", true, 0.0f, 9, true}, Case{"too slow", false, 1.1f, 8, false}}) {
        SCOPED_TRACE(c.what);
        bat->Reset();
        Rise();
        bool right = c.startRight;
        for (int run = 0; run < c.runs; ++run) {
            for (int i = 0; i < 10; ++i) {
                Play(0.02f, right ? 100 : -100);
                Play(0.0f, right ? 100 : -100) /* pushing again adds nothing */;
            }
            if (c.pause > 0.0f)
                Play(c.pause);
            right = !right;
        }
        EXPECT_EQ(bat->rainbow, c.rainbow);
    }
}

TEST_F(BatTest, TheBatRidesOnTheBarrierWhileThereIsOne)
{
    Rise();
    const float base = bat->bodyModel->octree->nodes[0].box.worldMin.y;
    barrier->Raise();
    for (int i = 0; i < 50; ++i)
        Play(0.02f);
    const BoundingBox& wall = barrier->stageModels[0]->octree->nodes[0].box;
    EXPECT_NEAR(bat->barrierLift, 2.0f * wall.halfSize.y, 1e-4f);
    EXPECT_NEAR(bat->bodyModel->octree->nodes[0].box.worldMin.y, base + 2.0f * wall.halfSize.y, 0.01f);
    barrier->Hit();
    for (int i = 0; i < 50; ++i)
        Play(0.02f);
    EXPECT_FLOAT_EQ(bat->barrierLift, 0.0f);
}

} // namespace

namespace {

// The bat on a raised barrier, from the game camera: brass over sea glass at
// the near end of the field.
TEST_F(BatTest, TheBatOnItsBarrierSeenFromTheGameCamera)
{
    Rise();
    barrier->Raise();
    for (int i = 0; i < 60; ++i)
        Play(0.02f);
    // Shown only for the picture: a shown window under the shared display's
    // pointer hears the pointer that tests beside this one move, which would
    // move the bat while it plays.
    Handle().Show();
    Frame(0.02f);
    SavePicture("bat_on_barrier");
    // The head, brass: red above blue, and brighter than the water, 30 pixels
    // wide just above the barrier. It is looked for along the barrier: the bat
    // stands in the middle unless a stray motion of the shared display's
    // pointer came in before the window was hidden.
    SceneryTest::Rgb head{};
    for (uint32_t x = 60; x + 30 <= 740 && !(head.r > head.b + 20 && head.r + head.g > 150); x += 5)
        head = Mean(x, 508, x + 30, 520);
    SCOPED_TRACE(std::to_string(head.r) + " " + std::to_string(head.g) + " " + std::to_string(head.b));
    EXPECT_GT(head.r, head.b + 20);
    EXPECT_GT(head.r + head.g, 150);
    // The barrier below it, across the field: glass, blue-green.
    const SceneryTest::Rgb glass = Mean(100, 532, 300, 540);
    EXPECT_GT(glass.g + glass.b, 2 * glass.r + 40);
}

} // namespace
