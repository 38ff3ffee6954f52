// The animation clock: ranges played once or looping, frame pairs and blends,
// and ranges kept within the model's frames.
#include "engine/render/AnimationController.h"

#include "engine/core/TimeManager.h"

#include <gtest/gtest.h>

namespace {

using VantorEngine::AnimationController;
using VantorEngine::TimeManager;

class AnimationControllerTest : public ::testing::Test {
protected:
    AnimationController Controller(uint32_t frames)
    {
        // The controller is given the address of the fixture's clock, so it must not be updated
        // after the fixture is gone.
        AnimationController controller(frames, nullptr, nullptr, &time);
        controller.speed = 8.0f;
        return controller;
    }
    // Restarts the clock by writing the controller's fields. Update is not called here, so the
    // frame pair and the blend still hold their old values until the next Run.
    static void Play(AnimationController& controller, uint32_t range, bool loop)
    {
        controller.range = range;
        controller.time = 0.0f;
        controller.loop = loop ? 1 : 0;
        controller.playing = 1;
    }
    static void Run(AnimationController& controller, int updates)
    {
        for (int i = 0; i < updates; ++i)
            controller.Update();
    }

    TimeManager time;
    void SetUp() override { time.frameTime = 0.1f; }
};

TEST_F(AnimationControllerTest, ALoopingRangeRepeatsEveryNMinusOneFrames)
{
    AnimationController controller = Controller(21);
    // Frames 0 to 10 make n = 11 frames, but a loop is n - 1 = 10 long. After 13 updates, 13 * 0.8
    // = 10.4 wraps to 0.4, which lies between frames 0 and 1.
    controller.AddRange(0, 0, 10);
    Play(controller, 0, true);
    Run(controller, 13); // time 10.4 wraps to 0.4
    EXPECT_NEAR(controller.time, 0.4f, 1e-4f);
    EXPECT_EQ(controller.currentFrame, 0u);
    EXPECT_EQ(controller.nextFrame, 1u);
    EXPECT_NEAR(controller.blend, 0.4f, 1e-4f);
    EXPECT_EQ(controller.playing, 1);
}

TEST_F(AnimationControllerTest, ARangePlayedOnceStopsOnItsLastFrame)
{
    AnimationController controller = Controller(21);
    controller.AddRange(1, 10, 20);
    Play(controller, 1, false);
    Run(controller, 13); // time 10.4 >= n - 1
    EXPECT_EQ(controller.playing, 0);
    // The clock is set back from 10.4 to n - 1 = 10, and the range starts at 10, so the current
    // frame is 10 + 10 = 20.
    EXPECT_FLOAT_EQ(controller.time, 10.0f);
    EXPECT_EQ(controller.currentFrame, 20u);
    // The next frame wraps to the start of the range even when stopped; with a blend of 0 it adds
    // nothing to the picture.
    EXPECT_EQ(controller.nextFrame, 10u);
    EXPECT_EQ(controller.blend, 0.0f);
    // Once stopped, more updates must leave the last frame showing.
    Run(controller, 5);
    EXPECT_EQ(controller.currentFrame, 20u);
}

TEST_F(AnimationControllerTest, FramesAndBlendOfAStoppedClock)
{
    // The playing flag is never set here, so Update turns the given time into frames without
    // advancing it: 1.25 in the range 10 to 12 gives frame 10 + 1 = 11, next 12, blend 0.25. A
    // one-frame range pairs its frame with itself, whatever the blend.
    const struct {
        const char* name;
        uint32_t first, last;
        float time;
        bool loop;
        uint32_t current, next;
        float blend;
    } cases[] = {
        {"inside a range", 10, 12, 1.25f, true, 11, 12, 0.25f},
        {"one-frame range", 5, 5, 3.5f, true, 5, 5, 0.5f},
        {"one-frame range once", 5, 5, 0.0f, false, 5, 5, 0.0f},
        {"whole animation", 0, 20, 19.5f, true, 19, 20, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationController controller = Controller(21);
        controller.AddRange(3, c.first, c.last);
        controller.range = 3;
        controller.time = c.time;
        controller.loop = c.loop ? 1 : 0;
        controller.Update();
        EXPECT_EQ(controller.currentFrame, c.current);
        EXPECT_EQ(controller.nextFrame, c.next);
        EXPECT_NEAR(controller.blend, c.blend, 1e-5f);
    }
}

TEST_F(AnimationControllerTest, RangesAreKeptOnceAndUnknownIdsPlayFrameZero)
{
    AnimationController controller = Controller(21);
    controller.AddRange(0, 0, 10);
    // Adding an id a second time is ignored: the first range, 0 to 10, stays.
    controller.AddRange(0, 10, 20);
    EXPECT_EQ(controller.ranges.at(0).first, 0u);
    EXPECT_EQ(controller.ranges.at(0).last, 10u);
    // The whole-animation range exists without being added, and for 21 frames it ends at 20.
    EXPECT_EQ(controller.ranges.at(AnimationController::WholeAnimation).last, 20u);

    controller.range = 42;
    controller.time = 3.0f;
    controller.loop = 1;
    controller.Update();
    EXPECT_EQ(controller.currentFrame, 0u);
    EXPECT_EQ(controller.nextFrame, 0u);
    // Updating with an unknown id leaves an entry for it that covers frame 0 only. The count is
    // asserted first because at() throws for a missing key.
    ASSERT_EQ(controller.ranges.count(42), 1u);
    EXPECT_EQ(controller.ranges.at(42).last, 0u);
}

// Owners add fixed ranges such as 0 to 10 to any model: the frames played
// must stay within the model's own, or the vertex work reads past its data.
TEST_F(AnimationControllerTest, RangesArePlayedWithinTheModelsFrames)
{
    const struct {
        const char* name;
        uint32_t frames;
        uint32_t first, last;
        bool loop;
        // 40 updates cover 40 * 0.8 = 32 frames, enough to pass the end of a 4-frame model many
        // times when looping.
        int updates;
    } cases[] = {
        {"range past a 4-frame model", 4, 0, 10, true, 40},
        {"range past a 4-frame model, once", 4, 0, 10, false, 40},
        {"range starting past the end", 4, 10, 20, true, 40},
        {"reversed range", 4, 3, 1, true, 40},
        {"model without frames", 0, 0, 10, true, 40},
        {"whole animation of no frames", 0, 0, 0xFFFFFFFFu, true, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationController controller = Controller(c.frames);
        controller.AddRange(0, c.first, c.last);
        // A last frame of 0xFFFFFFFF marks the table row that plays the built-in whole-animation
        // range instead of range 0.
        Play(controller, c.last == 0xFFFFFFFFu ? AnimationController::WholeAnimation : 0, c.loop);
        // A model without frames may only show frame 0; without the test, 0 - 1 would wrap to the
        // largest unsigned value and every frame would pass.
        const uint32_t lastFrame = c.frames > 0 ? c.frames - 1 : 0;
        for (int i = 0; i < c.updates; ++i) {
            // Checked after each update, since a frame out of bounds in the middle of a loop would
            // not show in the final state.
            controller.Update();
            ASSERT_LE(controller.currentFrame, lastFrame);
            ASSERT_LE(controller.nextFrame, lastFrame);
            ASSERT_GE(controller.blend, 0.0f);
            ASSERT_LT(controller.blend, 1.0f);
        }
    }
}

TEST_F(AnimationControllerTest, ABackwardClockStaysAtTheStart)
{
    AnimationController controller = Controller(11);
    Play(controller, AnimationController::WholeAnimation, true);
    // Each update would now take 0.8 frames off. From 0 the time is held at 0 and does not wrap to
    // the end of the range, even though the clock loops.
    controller.speed = -8.0f;
    Run(controller, 3);
    EXPECT_EQ(controller.time, 0.0f);
    EXPECT_EQ(controller.currentFrame, 0u);
    EXPECT_EQ(controller.nextFrame, 1u);
}

} // namespace
