// The block base through the level geometry: stacks that fall when a support
// goes, self-destruction after a neighbour's blast, the appearance sweep and
// the keyframe path.
#include "tests/game/playfield/GeometryFixture.h"

#include "engine/render/ModelFlags.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderStage.h"

#include <set>

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::GeometryFixture;

namespace {

class BlockTest : public GeometryFixture {};

// Three blocks, each 4 high, stand on one another, and the middle one is destroyed. The test
// follows the top one through its hop, the relinking to the bottom block and the landing.
TEST_F(BlockTest, RemovingTheMiddleOfAStackLetsTheTopHopAndLandOnTheBottom)
{
    Block* bottom = Make(Type(KindBrick), Vector3(0, 40, 0));
    Block* middle = Make(Type(KindBrick), Vector3(0, 40, 4));
    Block* top = Make(Type(KindBrick), Vector3(0, 40, 8));
    Stack(bottom, middle);
    Stack(middle, top);
    for (Block* block : geometry->blocks)
        block->Appear();
    // The stack height is that of what lies beneath: two blocks of 4 make 8 for the top one.
    EXPECT_FLOAT_EQ(8.0f, top->GetStackHeight());

    // The hop speed is set within the hit itself, before any step. With a stack height of 8 it
    // comes to 0.8 * 8 + 20 = 26.4 upwards.
    middle->Hit(1, false);
    EXPECT_FLOAT_EQ(0.8f * 8.0f + 20.0f, top->fallSpeed) << "the top hops up first";
    // The dead block leaves the list during the step, and its neighbours in the stack are joined
    // to each other. Both directions of the link are checked, since a one-sided one would leave a
    // pointer to a block that is gone.
    Step();
    ASSERT_EQ(2u, geometry->blocks.size());
    ASSERT_EQ(1u, top->below.size());
    EXPECT_EQ(bottom, top->below[0]);
    EXPECT_EQ(top, bottom->above[0]);

    float highest = 0.0f;
    // The limit is checked on each frame and not just at the end, because a block could sink into
    // its support for a moment and still come to rest at the right height.
    for (int i = 0; i < 200; ++i) {
        Step();
        highest = std::max(highest, top->pathPosition.z);
        ASSERT_GE(top->fallOffset, top->GetStackHeight()) << "never sinks into its support";
    }
    EXPECT_GT(highest, 0.0f) << "rose above its old place before falling";
    EXPECT_FLOAT_EQ(4.0f, top->fallOffset);
    // The path position is an offset from the place on the map, so a block that falls from height
    // 8 to 4 ends at -4.
    EXPECT_FLOAT_EQ(-4.0f, top->pathPosition.z) << "lands one block lower";
    EXPECT_FLOAT_EQ(0.0f, top->fallSpeed);
}

// The false passed to Make turns stacking off. The blocks are still linked as a stack, so it is
// this setting, not a missing link, that keeps the top one in place for a full second without its
// support.
TEST_F(BlockTest, AFixedBlockNeverMovesVerticallyNorDropsWhatItCarries)
{
    Block* bottom = Make(Type(KindBrick), Vector3(0, 40, 0), false);
    Block* top = Make(Type(KindBrick), Vector3(0, 40, 4), false);
    Stack(bottom, top);
    for (Block* block : geometry->blocks)
        block->Appear();
    bottom->Hit(1, false);
    EXPECT_EQ(0.0f, top->fallSpeed);
    Step(0.02f, 50);
    EXPECT_EQ(0.0f, top->pathPosition.z);
}

// A quarter has an exact binary value, so the first step brings the delay to exactly 0, and the
// second takes it to -0.25. A step such as 0.1 could miss 0 by a rounding error and test nothing.
TEST_F(BlockTest, SelfDestructionComesOnlyOnceTheDelayIsBelowZero)
{
    Block* block = Make(Type(KindBrick), Vector3(0, 40, 0));
    block->Appear();
    block->selfDestructArmed = true;
    block->selfDestructDelay = 0.25f;
    Step(0.25f);
    EXPECT_TRUE(Alive(block)) << "a delay of exactly 0 waits one more frame";
    Step(0.25f);
    EXPECT_FALSE(Alive(block));
}

// The blocks stand 10 and 50 units from the blast. No step is run, so the neighbour is only armed
// here and its delay is still the one drawn by the hit.
TEST_F(BlockTest, ABlastArmsTheNeighboursButNotTheFarOnes)
{
    Block* exploding = Make(Type(KindBrick), Vector3(0, 40, 0));
    Block* neighbour = Make(Type(KindBrick), Vector3(10, 40, 0));
    Block* far = Make(Type(KindBrick), Vector3(50, 40, 0));
    for (Block* block : geometry->blocks)
        block->Appear();
    exploding->Hit(1, true);
    EXPECT_TRUE(neighbour->selfDestructArmed);
    EXPECT_GE(neighbour->selfDestructDelay, 0.1f);
    EXPECT_LT(neighbour->selfDestructDelay, 0.3f);
    // The origin is the exploding block's x of 0, not the neighbour's own 10.
    EXPECT_FLOAT_EQ(0.0f, neighbour->blastOrigin.x);
    EXPECT_FALSE(far->selfDestructArmed);
    EXPECT_FALSE(exploding->selfDestructArmed) << "never arms itself";

    // A ball's blast flag counts only with force 1.
    Block* other = Make(Type(KindBrick), Vector3(60, 40, 0));
    // This block is 10 units from the far one, which is close enough to arm it. With force 2 it
    // must stay unarmed, so only the force can be the reason.
    other->Appear();
    other->Hit(2, true);
    EXPECT_FALSE(far->selfDestructArmed);
}

TEST_F(BlockTest, AHitOnADeadBlockChangesNothing)
{
    Block* block = Make(Type(KindBrick), Vector3(0, 40, 0));
    Block* top = Make(Type(KindBrick), Vector3(0, 40, 4));
    Stack(block, top);
    for (Block* b : geometry->blocks)
        b->Appear();
    const int32_t before = geometry->mustDestroyCount;
    block->Hit(1, false);
    // The first hit already gave the top block a hop. Planting a value no hop would give shows
    // whether the second hit touches it again.
    top->fallSpeed = -3.0f;
    block->Hit(1, false);
    EXPECT_EQ(-3.0f, top->fallSpeed) << "the second hit found it dead";
    Step();
    EXPECT_EQ(before - 1, geometry->mustDestroyCount);
}

TEST_F(BlockTest, BottomBlocksAppearInASweepAcrossTheField)
{
    Block* left = Make(Type(KindBrick), Vector3(-80, 40, 0));
    Block* right = Make(Type(KindBrick), Vector3(80, 40, 0));
    Block* onRight = Make(Type(KindBrick), Vector3(80, 40, 4));
    Stack(right, onRight);
    for (Block* block : geometry->blocks)
        block->Appear();
    EXPECT_FALSE(left->IsVisible());
    // The blocks are 160 units apart and their delays differ by about a second. The bounds are
    // loose since the delays vary a little from run to run, as they do for the stacked block.
    const float difference = right->appearDelay - left->appearDelay;
    EXPECT_GT(difference, 0.8f);
    EXPECT_LT(difference, 1.2f);
    EXPECT_GE(onRight->appearDelay - right->appearDelay, 0.15f) << "a stack shows from the bottom up";
    EXPECT_LT(onRight->appearDelay - right->appearDelay, 0.35f);

    float waited = 0.0f;
    // The limit of 5 seconds ends the loop if the block stays hidden, so a failure shows up in the
    // checks below instead of as a hang. Both loops add to the same total, which must stay below 2
    // seconds.
    while (!left->IsVisible() && waited < 5.0f) {
        Step(0.05f);
        waited += 0.05f;
    }
    EXPECT_FALSE(right->IsVisible());
    while (!right->IsVisible() && waited < 5.0f) {
        Step(0.05f);
        waited += 0.05f;
    }
    EXPECT_TRUE(right->IsVisible());
    EXPECT_LT(waited, 2.0f);
}

// Three keyframes make two stretches of one second each. No stretch joins the last keyframe to the
// first: when the phase passes 2 the block jumps back and goes on with what is left over.
TEST_F(BlockTest, BlocksFollowTheirPathAndTheLastKeyframeLeadsBackToTheFirst)
{
    const Quaternion identity(0, 0, 0, 1);
    Block* moving = Make(Type(KindBrick), Vector3(0, 40, 0), true, 0,
                         {{Vector3(0, 0, 0), identity}, {Vector3(20, 0, 0), identity}, {Vector3(0, 10, 0), identity}});
    moving->Appear();
    // One keyframe a second over three keyframes: the path is two seconds long.
    Step(0.5f);
    EXPECT_FLOAT_EQ(10.0f, moving->pathPosition.x) << "halfway to keyframe 1";
    // Phase 1.5 lies midway between (20, 0, 0) and (0, 10, 0), which gives (10, 5, 0). Since x is
    // also 10 at phase 0.5, only y tells the two places apart.
    Step(1.0f);
    EXPECT_FLOAT_EQ(10.0f, moving->pathPosition.x) << "halfway from keyframe 1 to 2";
    EXPECT_FLOAT_EQ(5.0f, moving->pathPosition.y);
    // 1.5 + 0.75 = 2.25 runs past the last keyframe and starts again at 0.25.
    Step(0.75f);
    EXPECT_FLOAT_EQ(0.25f, geometry->pathPhase);
    EXPECT_FLOAT_EQ(5.0f, moving->pathPosition.x);
    EXPECT_FLOAT_EQ(40.0f, moving->worldMatrix.m[7]) << "map position applied under the path";

    geometry->paused = true;
    // A hit still kills the block while paused, but the step neither moves the path on nor removes
    // it. Code that walks the list during a pause can meet dead blocks.
    moving->Hit(1, false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(0.25f, geometry->pathPhase);
    EXPECT_EQ(1u, geometry->blocks.size()) << "paused: dead blocks stay until play goes on";
    geometry->paused = false;
    Step(0.5f);
    EXPECT_TRUE(geometry->blocks.empty());
}

} // namespace

namespace {

// A texture that runs by itself starts on a random frame in each block, so
// that the blocks of one type do not all show the same one; a texture that
// stands (a hard brick's damage frames) starts on its first.
TEST_F(BlockTest, RunningTexturesStartOnARandomFrameAndStandingOnesOnTheFirst)
{
    // Hands the setup straight to the geometry with a chosen texture speed. The three equal
    // keyframes keep the block in one place, so only the texture differs between calls.
    const auto make = [&](float speed) {
        BlockSetup setup;
        setup.engine = engine.get();
        setup.geometry = geometry.get();
        setup.model = boxModel;
        setup.textureFrames = 8;
        setup.textureSpeed = speed;
        setup.keyframes.assign(3, PathKeyframe{Vector3(), Quaternion(0, 0, 0, 1)});
        return geometry->CreateBlock(0, Type(KindBrick), setup);
    };
    // The start frame has a fraction, so it is cut to a whole frame before counting. Twelve blocks
    // over 8 frames could repeat a good deal by chance, so more than 3 different ones is all that
    // is asked.
    std::set<int> starts;
    for (int i = 0; i < 12; ++i) {
        const Block* running = make(4.0f);
        const ShaderStage& stage = running->model->surfaces[0]->descriptor->stages[0];
        EXPECT_TRUE(stage.flags & ShaderStage::RandomStart);
        EXPECT_TRUE(stage.flags & ShaderStage::MipMaps);
        EXPECT_LT(stage.currentFrame, 8.0f);
        starts.insert(static_cast<int>(stage.currentFrame));
    }
    EXPECT_GT(starts.size(), 3u) << "the blocks start on different frames";
    const Block* standing = make(0.0f);
    const ShaderStage& stage = standing->model->surfaces[0]->descriptor->stages[0];
    // Compares the whole flag word, so RandomStart has to be absent as well as MipMaps present.
    EXPECT_EQ(stage.flags, ShaderStage::MipMaps);
    EXPECT_FLOAT_EQ(stage.currentFrame, 0.0f);
}

} // namespace
