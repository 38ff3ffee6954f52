// Rocket, rail and mine blocks broken on the field: the rockets and the rail
// shot they fire, the ammunition their shots bring to the bat, and the mine
// a mine block lets go, down to its explosion on the barrier.
#include "game/playfield/GunBullet.h"
#include "game/playfield/Mine.h"
#include "game/playfield/MineBlock.h"
#include "game/playfield/RailBlock.h"
#include "game/playfield/RocketBlock.h"
#include "tests/game/playfield/PickupsFixture.h"

#include "engine/core/FatalError.h"

#include <cmath>

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::PickupsFixture;

namespace {

// Drives blocks through their whole life on a small walled field and checks what their breaking
// sets in motion. A test makes its blocks first, then has the bullet or mine manager build its
// pool from that geometry, and lets the blocks appear before hitting them. That order matters: a
// hit takes its shots or mine from a pool sized by the blocks present when it was built, and a dry
// bullet pool throws. Play then steps geometry, bullets and mines together at 0.02 s a frame, so
// 50 frames are one second, and the tests read positions, flags and score straight from the shared
// managers.
class PickupBlocksTest : public PickupsFixture {
protected:
    // A mine block whose mine is a box of the given half size.
    MineBlock* MakeMineBlock(Vector3 at, float half)
    {
        // The box stands on z = 0 and is 2 * half wide on each axis, so half = 2.5 gives a width
        // of 5, which tells one block's mine from another's.
        ShaderDescriptor descriptor;
        Model* mine =
            engine->modelManager->CreateBox(descriptor, Vector3(-half, -half, 0), Vector3(half, half, 2 * half));
        BlockSetup setup;
        setup.engine = engine.get();
        setup.geometry = geometry.get();
        setup.model = boxModel;
        setup.extraModel = mine;
        setup.mapPosition = at;
        // Three equal keyframes with no offset and no rotation keep the path from adding any
        // motion to the map position.
        setup.keyframes.assign(3, PathKeyframe{Vector3(), Quaternion(0, 0, 0, 1)});
        Block* block = geometry->CreateBlock(0, Type(KindMineBlock), setup);
        // The template goes only after CreateBlock has run, because the setup points at it until
        // then.
        engine->modelManager->DeleteModel(mine);
        return static_cast<MineBlock*>(block);
    }

    // Reads the root node's local box, so neither the place nor the attitude of the model changes
    // the result.
    static float Width(const Model* model)
    {
        const BoundingBox& box = model->octree->nodes[0].box;
        return box.localMax.x - box.localMin.x;
    }
};

TEST_F(PickupBlocksTest, ARocketBlockFiresEightRocketsRoundItsPlaneAndTheOneTowardsTheBatGivesAmmunition)
{
    Block* block = Make(Type(KindRocketBlock), Vector3(0, 20, 0));
    // Must follow Make: the one rocket block in the geometry is what gives the pool its eight
    // rockets.
    bullets->LoadRocketBlockBullets(geometry.get());
    ASSERT_EQ(8u, bullets->rocketBlockPool.size());
    block->Appear();
    const int32_t before = scoreKeeper.runningScore;
    block->Hit(1, true);
    EXPECT_EQ(before + GameTools::ScoreEventPoints[18], scoreKeeper.runningScore);
    for (int i = 0; i < 8; ++i) {
        const Bullet* rocket = bullets->rocketBlockPool[i];
        ASSERT_TRUE(rocket->active);
        // The step is an eighth of a turn, 45 degrees in radians. Rocket 0 flies along +y and
        // rocket 2 along -x.
        const float angle = static_cast<float>(i) * 0.785398f;
        // RotationZ turns +y towards -x.
        EXPECT_NEAR(-std::sin(angle), rocket->direction.x, 1e-4f) << i;
        EXPECT_NEAR(std::cos(angle), rocket->direction.y, 1e-4f) << i;
    }
    // Rocket 4 is turned by 4 * 0.785398, half a turn, so it flies along -y from (0, 20) straight
    // at the bat at (0, -80).
    const Bullet* towardsBat = bullets->rocketBlockPool[4];
    Play(150);
    for (const Bullet* rocket : bullets->rocketBlockPool)
        EXPECT_TRUE(rocket->exploding || !rocket->active) << "every rocket ended at a wall or the bat";
    // Caught at the bat: its last place is at the bat, far above the end of
    // the field it would have left by without a bat.
    EXPECT_GT(towardsBat->model->octree->nodes[0].box.worldMin.y, -84.0f);
    // The bat's head spans y from -82 to -78, and this band leaves two units more on either side.
    EXPECT_LT(towardsBat->model->octree->nodes[0].box.worldMin.y, -76.0f);
    Play(10);
    EXPECT_TRUE(geometry->blocks.empty());
}

TEST_F(PickupBlocksTest, ARocketTowardsAnEmptyBatPlaceFliesPastIt)
{
    Block* block = Make(Type(KindRocketBlock), Vector3(0, 20, 0));
    bullets->LoadRocketBlockBullets(geometry.get());
    block->Appear();
    // The head now spans x from 50 to 70, while rocket 4 comes down along x = 0.
    PlaceBat(60.0f);
    block->Hit(1, false);
    Play(150);
    EXPECT_LT(bullets->rocketBlockPool[4]->model->octree->nodes[0].box.worldMax.y, -90.0f) << "nothing catches it";
}

TEST_F(PickupBlocksTest, ARailBlockFiresOneShotAlongItsAxisThatReachesTheBatWhenTurned)
{
    // Turned half a turn about z on its path, the block's +y points at the bat.
    PathKeyframe turned{Vector3(0, 30, 0), Quaternion(0, 0, 1, 0)};
    Block* block = Make(Type(KindRailBlock), Vector3(), true, 0, {turned, turned, turned});
    // The brick lies between the block at y = 30 and the bat at y = -80, right on the line of the
    // shot.
    Block* inTheWay = Make(Type(KindBrick), Vector3(0, 0, 0));
    bullets->LoadRailBlockBullets(geometry.get());
    ASSERT_EQ(1u, bullets->railBlockPool.size());
    AppearAll();
    Play(1);
    block->Hit(1, false);
    const Bullet* rail = bullets->railBlockPool[0];
    ASSERT_TRUE(rail->active);
    EXPECT_NEAR(-1.0f, rail->direction.y, 1e-4f);
    // Both flags are needed: piercing carries the shot through the brick, and hitsBat still lets
    // it end at the bat.
    EXPECT_TRUE(rail->piercing && rail->hitsBat);
    Play(100);
    EXPECT_FALSE(Alive(inTheWay)) << "pierced on its way";
    EXPECT_TRUE(rail->exploding || !rail->active);
    EXPECT_GT(rail->model->octree->nodes[0].box.worldMin.y, -84.0f) << "caught at the bat";
}

// The delay needs an armed self-destruct as well as height. No frame runs between the two hits, so
// fallOffset is still 16 at the second one and clearing the flag is what lets the block break.
TEST_F(PickupBlocksTest, ARailBlockSetOffHighOnAStackWaitsUntilItIsLow)
{
    Block* block = Make(Type(KindRailBlock), Vector3(0, 30, 0));
    bullets->LoadRailBlockBullets(geometry.get());
    block->Appear();
    block->fallOffset = 16.0f;
    block->selfDestructArmed = true;
    block->Hit(1, false);
    EXPECT_TRUE(Alive(block));
    EXPECT_FLOAT_EQ(0.05f, block->selfDestructDelay);
    EXPECT_FALSE(bullets->railBlockPool[0]->active);

    block->selfDestructArmed = false;
    block->Hit(1, false);
    EXPECT_FALSE(Alive(block)) << "a direct hit is never delayed";
    EXPECT_TRUE(bullets->railBlockPool[0]->active);
}

TEST_F(PickupBlocksTest, ABlockPoolThatRunsDryEndsTheProgram)
{
    Block* block = Make(Type(KindRailBlock), Vector3(0, 30, 0));
    bullets->LoadRailBlockBullets(geometry.get());
    // Launching the pool's single shot by hand leaves none for the block, so its hit has to throw
    // instead of breaking without a shot.
    bullets->railBlockPool[0]->Launch(false, Matrix4::Translation(Vector3()), Matrix4::Translation(Vector3()));
    block->Appear();
    EXPECT_THROW(block->Hit(1, false), FatalError);
}

TEST_F(PickupBlocksTest, EachMineBlockLaunchesAMineThatLooksLikeItsOwn)
{
    MineBlock* small = MakeMineBlock(Vector3(-30, 40, 0), 1.0f);
    MineBlock* large = MakeMineBlock(Vector3(30, 40, 0), 2.5f);
    EXPECT_NE(small->mineOrientation.m[0], large->mineOrientation.m[0]) << "each starts in its own attitude";
    mines->CreateMines(geometry.get());
    ASSERT_EQ(2u, mines->freeMines.size());
    AppearAll();

    // The second block breaks first: its mine is the large one.
    large->Hit(1, false);
    ASSERT_EQ(1u, mines->activeMines.size());
    EXPECT_FLOAT_EQ(5.0f, Width(mines->activeMines[0]->model));
    small->Hit(1, false);
    ASSERT_EQ(2u, mines->activeMines.size());
    // New mines join the end of activeMines, so the small block's mine, 2 * 1.0 wide, is at index
    // 1.
    EXPECT_FLOAT_EQ(2.0f, Width(mines->activeMines[1]->model));
    EXPECT_EQ(2 * GameTools::ScoreEventPoints[20], scoreKeeper.runningScore);
}

TEST_F(PickupBlocksTest, AMineSinksOntoTheFieldDriftsDownFasterAndExplodesOnTheStandingBarrier)
{
    MineBlock* lower = MakeMineBlock(Vector3(0, 40, 0), 1.0f);
    MineBlock* upper = MakeMineBlock(Vector3(0, 40, 4), 1.0f);
    Stack(lower, upper);
    mines->CreateMines(geometry.get());
    AppearAll();
    // The upper block sits at z = 4, so its mine starts above the field and has a height to sink
    // through.
    upper->Hit(1, false);
    Mine* mine = mines->activeMines.at(0);
    EXPECT_GT(mine->box.worldMin.z, 3.0f);
    Play(50); // one second
    EXPECT_NEAR(0.0f, mine->box.worldMin.z, 1e-3f) << "resting on the field";
    // Measured as a difference over ten frames, 0.2 s, so the expected move is 24 * 0.2 = 4.8
    // units down, whatever the mine covered before.
    const float y = mine->fallOffset.y;
    Play(10);
    EXPECT_NEAR(-24.0f * 0.2f, mine->fallOffset.y - y, 0.05f) << "24 units a second after one second";

    barrier->stageCount = 1;
    // Taken after the block's own points were counted, so the later difference is the explosion's
    // alone.
    const int32_t score = scoreKeeper.runningScore;
    // The model is hidden when the mine blows up, which ends the loop. The cap of 300 frames, six
    // seconds, keeps a mine that never explodes from hanging the test.
    for (int i = 0; i < 300 && (mine->model->flags & ModelFlags::Visible); ++i)
        Play(1);
    EXPECT_FALSE(mine->model->flags & ModelFlags::Visible) << "blown up";
    EXPECT_GT(mine->box.worldMin.y, -82.0f) << "at the barrier";
    EXPECT_EQ(score + GameTools::ScoreEventPoints[23], scoreKeeper.runningScore);
    EXPECT_EQ(1u, barrier->stageCount) << "the barrier loses nothing";
    // Its fragments fly for a while; once they and its effects are done the
    // mine is deleted.
    Play(1);
    EXPECT_FALSE(mines->activeMines.empty()) << "the fragments still fly";
    for (int i = 0; i < 500 && !mines->activeMines.empty(); ++i)
        Play(1);
    EXPECT_TRUE(mines->activeMines.empty()) << "finished, deleted";
}

// No barrier stage is set up here. The bat stands at x = 0 in the mine's path, but the mine
// manager is given the barrier and not the bat, so the mine passes it.
TEST_F(PickupBlocksTest, AMineThatNothingStopsLeavesTheFieldWithoutPoints)
{
    MineBlock* block = MakeMineBlock(Vector3(0, 40, 0), 1.0f);
    mines->CreateMines(geometry.get());
    AppearAll();
    block->Hit(1, false);
    const int32_t score = scoreKeeper.runningScore;
    Play(400);
    EXPECT_TRUE(mines->activeMines.empty());
    EXPECT_EQ(score, scoreKeeper.runningScore);
}

TEST_F(PickupBlocksTest, ABulletExplodesAMineAndARailFliesOn)
{
    MineBlock* block = MakeMineBlock(Vector3(0, 40, 0), 1.0f);
    mines->CreateMines(geometry.get());
    AppearAll();
    block->Hit(1, false);
    Play(5);
    GunBullet* rail = bullets->railGunPool[0];
    // Launched directly from the gun's pool with unrotated matrices, the shot flies up the field
    // along +y from y = -60 and meets the mine coming down at x = 0.
    rail->Launch(false, Matrix4::Translation(Vector3(0, -60, 1)), Matrix4::Translation(Vector3(0, -60, 1)));
    const int32_t score = scoreKeeper.runningScore;
    // Checking after each frame until the mine is deleted covers the moment of the hit and the
    // time after it, when a shot that was used up would show.
    for (int i = 0; i < 100 && !mines->activeMines.empty(); ++i) {
        Play(1);
        EXPECT_TRUE(rail->active);
        EXPECT_FALSE(rail->exploding) << "a rail shot flies on";
    }
    EXPECT_TRUE(mines->activeMines.empty()) << "blown up and done";
    EXPECT_EQ(score + GameTools::ScoreEventPoints[23], scoreKeeper.runningScore);
}

TEST_F(PickupBlocksTest, PausedMinesHoldTheirPlaces)
{
    MineBlock* block = MakeMineBlock(Vector3(0, 40, 0), 1.0f);
    mines->CreateMines(geometry.get());
    AppearAll();
    block->Hit(1, false);
    Play(5);
    const Mine* mine = mines->activeMines.at(0);
    const float y = mine->fallOffset.y;
    mines->SetPaused(true);
    // The mines are still updated in these 20 frames, so it is the pause that must hold them. The
    // exact comparison allows no drift at all.
    Play(20);
    EXPECT_EQ(y, mine->fallOffset.y);
    mines->SetPaused(false);
    Play(1);
    EXPECT_LT(mine->fallOffset.y, y);
}

TEST_F(PickupBlocksTest, ALevelWithoutMineBlocksMakesNoMines)
{
    Make(Type(KindBrick), Vector3(0, 40, 0));
    mines->CreateMines(geometry.get());
    EXPECT_TRUE(mines->freeMines.empty());
}

} // namespace
