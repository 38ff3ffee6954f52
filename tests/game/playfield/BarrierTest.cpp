// The barrier's stages: raised by the bonus up to three, stepped back by the
// balls' hits, the last stage breaking with its animation before it goes.
#include "tests/game/playfield/BatFixture.h"

#include "game/scenery/Shadow.h"

#include "engine/render/AnimationController.h"
#include "engine/render/ModelFlags.h"

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::BatFixture;

namespace {

// Steps the barrier with Raise and Hit and reads the result from three places: the stage count,
// the visible flags of the stage models and shadow, and the first model's animation. Play, from
// the fixture, advances time, so a check with no Play before it tests what Raise or Hit changes at
// once.
class BarrierTest : public BatFixture {
protected:
    // The stage models shown, as a bit per model.
    int ShownModels() const
    {
        // Model k sets bit k, so 0b010 means the second model alone; a stage that left its
        // predecessor visible would give 0b011.
        int shown = 0;
        for (int k = 0; k < 3; ++k)
            if (barrier->stageModels[k]->flags & ModelFlags::Visible)
                shown |= 1 << k;
        return shown;
    }
    bool ShadowShown() const { return barrier->shadow->GetModel()->flags & ModelFlags::Visible; }
    AnimationController& FirstAnimation() { return *barrier->stageModels[0]->animation; }
};

TEST_F(BarrierTest, RaisedThreeTimesAndHitThreeTimesItStepsUpAndBackAndBreaks)
{
    // Asserted, not expected, because ShadowShown dereferences the shadow.
    ASSERT_TRUE(barrier->shadow);
    EXPECT_EQ(barrier->stageCount, 0u);
    EXPECT_EQ(ShownModels(), 0);
    EXPECT_NEAR(barrier->stageModels[0]->octree->nodes[0].box.worldMin.y, -80.0f, 0.01f)
        << "it stands on the bat's base line";
    // Each stage replaces the model before it, and the fourth entry repeats the third because the
    // count stops at three.
    const int shownAfterRaise[] = {0b001, 0b010, 0b100, 0b100};
    for (int raise = 0; raise < 4; ++raise) {
        barrier->Raise();
        Play();
        EXPECT_EQ(ShownModels(), shownAfterRaise[raise]) << "raise " << raise;
        EXPECT_TRUE(ShadowShown());
        if (raise == 0) {
            EXPECT_EQ(FirstAnimation().range, Barrier::RisingRange);
            EXPECT_TRUE(FirstAnimation().playing);
        }
    }
    EXPECT_EQ(barrier->stageCount, 3u) << "a fourth raise changes nothing";

    barrier->Hit();
    EXPECT_EQ(ShownModels(), 0b010);
    barrier->Hit();
    EXPECT_EQ(ShownModels(), 0b001);
    barrier->Hit();
    // The count drops to zero at once, while the model stays visible until the break has played
    // out.
    EXPECT_EQ(barrier->stageCount, 0u);
    EXPECT_EQ(FirstAnimation().range, Barrier::BreakingRange);
    EXPECT_TRUE(FirstAnimation().playing);
    EXPECT_EQ(ShownModels(), 0b001) << "shown while it breaks";
    float time = 0.0f;
    // The two-second cap ends the loop if the model never hides.
    while (ShownModels() != 0 && time < 2.0f) {
        Play(0.02f);
        time += 0.02f;
    }
    EXPECT_EQ(ShownModels(), 0);
    EXPECT_FALSE(ShadowShown());
    // Two frames at 8 a second: a quarter of a second.
    EXPECT_NEAR(time, 0.25f, 0.05f);

    barrier->Hit();
    EXPECT_EQ(barrier->stageCount, 0u) << "a hit with no barrier does nothing";
}

TEST_F(BarrierTest, ARaiseDuringTheBreakStartsTheRiseAgain)
{
    barrier->Raise();
    for (int i = 0; i < 100; ++i)
        Play(0.02f);
    barrier->Hit();
    Play(0.05f);
    barrier->Raise();
    EXPECT_EQ(FirstAnimation().range, Barrier::RisingRange);
    // The break has already run for 0.05 s, so a smaller time shows that the rise does not carry
    // on from it.
    EXPECT_LT(FirstAnimation().time, 0.05f);
    EXPECT_EQ(barrier->stageCount, 1u);
    // Two seconds far outlast the quarter-second break, so a break still pending would have hidden
    // the model by the last check.
    for (int i = 0; i < 100; ++i)
        Play(0.02f);
    EXPECT_EQ(ShownModels(), 0b001);
}

} // namespace
