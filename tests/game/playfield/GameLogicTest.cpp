// The level in play on the levels of the default data set: built on its
// parts and taken apart again, refused with an empty error when a file is
// missing, and its rules frame by frame on the platform's manual clock.
#include "game/playfield/GameLogic.h"

#include "game/playfield/BallManager.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/Gun.h"
#include "game/scenery/Fish.h"
#include "game/scenery/FishManager.h"
#include "game/session/LevelManager.h"

#include "engine/core/Controls_DI7.h"
#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "gametools/ScoreKeeper.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tests/support/ManualClock.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/levels/LevelCompiler.h"
#include "tools/contentkit/levels/LevelSource.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

// Drives a built level by hand and reads the state its rules leave behind. The constructor
// restarts the engine on the manual clock, writes the data set and opens the levels on it; Build
// puts one level into logic, and Step then moves clock, input, rules and particles on together.
// Click, WaitForTheBat and StepUntil are made of such steps, so no real time passes in a wait.
// Tests share nothing but this setup, and a level has to be gone before the engine stops.
class GameLogicTest : public SceneryTest::SceneryFixture {
protected:
    GameLogicTest()
    {
        // Timers read exact times: the engine starts again on the manual clock.
        StopEngine();
        // The clock is switched while no engine runs, so the new engine takes all its times from
        // one clock and none from before the switch.
        platform::SetManualClock(true);
        StartEngine();
        // The data has to be on disk before the LevelManager is made below.
        ContentKit::WriteLevelsData(temp.Path());
        ContentKit::WriteSceneryData(temp.Path());
        // A fixed seed gives the random choices of a level the same start in each test.
        RandomSeed = 3;
        levels = std::make_unique<LevelManager>(engine->log, engine->fileManager);
        platform::TestSeam::InjectFocus(*engine->window->handle, true);
        Pump();
    }
    ~GameLogicTest() override
    {
        // The level unregisters its timer and frees its models in the engine's managers, so it
        // goes while the engine still runs. The clock turns back last, when nothing is left that
        // took times from it.
        logic.reset();
        levels.reset();
        StopEngine();
        platform::SetManualClock(false);
    }

    static void Pump()
    {
        // The queue is drained until Peek finds nothing, so a notice injected just before is
        // delivered when this returns, without waiting for a frame.
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }

    GameLogic& Build(int32_t stage = 0, int32_t level = 0, int32_t lives = 4, int32_t score = 0,
                     FishManager* fish = nullptr)
    {
        // The old level is taken apart before the new one is built. The assignment alone would
        // build the new level first, and the teardown of the old one would then clear the
        // deferredDeletion flag that the new level had set.
        logic.reset();
        logic =
            std::make_unique<GameLogic>(engine.get(), nullptr, fish, 1, levels->GetLevel(stage, level), lives, score);
        // The reference holds until the next Build or reset of logic; tests that build in a loop
        // take it anew each time round.
        return *logic;
    }

    // Frames of the level's rules, the clock moving on by each frame. Each
    // hands the window system's messages on first, as the program's steps
    // do: the window's notices (a focus another window took on the shared X
    // server) wait for no later frame, behind a focus the test gives.
    void Step(float frameTime = 0.02f, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // Seconds become whole nanoseconds, cut off and not rounded: 0.02f gives 19999999, one
            // short of 20 ms. Tests that compare times therefore allow a small tolerance.
            platform::AdvanceManualClock(uint64_t(frameTime * 1e9));
            Pump();
            engine->controls->Update();
            // Rules read two times, the clock through timers and this frame time for movement.
            // Both have to advance by the same amount or movement and timers drift apart.
            engine->timeManager->frameTime = frameTime;
            logic->Update();
            // The particles age as the engine's frame ages them: a bursting
            // bat waits for its destruction effect to play out.
            engine->particleSystemManager->Update();
            // The input frame is closed after the rules have read it, so a press belongs to one
            // step.
            engine->controls->EndFrame();
        }
    }

    // One frame with the left mouse button (or a key) pressed through the
    // input seam. The focus is taken first: other windows on a shared display
    // may hold it, and a window without it reads no input.
    void Click(int key = -1)
    {
        platform::TestSeam::InjectFocus(*engine->window->handle, true);
        Pump();
        if (key < 0)
            platform::TestSeam::InjectMouseButton(*engine->window->handle, 0, true);
        else
            platform::TestSeam::InjectKey(*engine->window->handle, key, true);
        // The press has to be delivered before the step, whose controls update then sees it. The
        // release is delivered after the step, so the button counts as down for exactly one frame
        // of 0.02 s.
        Pump();
        Step();
        if (key < 0)
            platform::TestSeam::InjectMouseButton(*engine->window->handle, 0, false);
        else
            platform::TestSeam::InjectKey(*engine->window->handle, key, false);
        Pump();
    }

    // The share of one frame the playfield moved by: the path phase of the
    // blocks advances by frame time x time factor x keyframes per second.
    float TimeFactorOfFrame(float frameTime = 0.02f)
    {
        GameGeometry& geometry = *logic->geometry;
        // The phase runs round a span of frames - 1, since that many gaps lie between the
        // keyframes: 3 frames give a span of 2.
        const float span = float(geometry.frames - 1);
        const float before = geometry.pathPhase;
        Step(frameTime);
        // Adding the span before fmod undoes a wrap during the frame. With a span of 2, going from
        // 1.98 to 0.02 gives 0.02 - 1.98 + 2 = 0.04. This holds while one frame moves less than a
        // whole span.
        const float moved = std::fmod(geometry.pathPhase - before + span, span);
        // The level needs a keyframe rate above zero, or this divides by zero.
        return moved / (frameTime * geometry.keyframesPerSecond);
    }

    // Takes out every block that must be destroyed, as hits would.
    void RemoveMustDestroyBlocks()
    {
        GameGeometry& geometry = *logic->geometry;
        // Walking from the back keeps the indices still to visit valid while RemoveBlock shrinks
        // the list. The test before the decrement also lets an empty list end at once, though the
        // index is unsigned.
        for (size_t i = geometry.blocks.size(); i-- > 0;) {
            Block* block = geometry.blocks[i];
            if (GameGeometry::MustBeDestroyed(block, geometry.GetBlockKind(block)))
                geometry.RemoveBlock(block);
        }
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(0, geometry.mustDestroyCount);
    }

    // The bat is in play when it is alive and its head is shown.
    bool BatInPlay() const { return logic->bat->alive && (logic->bat->headModel->flags & ModelFlags::Visible); }

    // Frames until the condition holds, at most ten seconds of them.
    bool StepUntil(const std::function<bool()>& done, float frameTime = 0.05f)
    {
        // The condition is asked before each step, so one that already holds costs no frame. With
        // the default 0.05 s the limit is 200 frames.
        for (int i = 0; i * frameTime < 10.0f && !done(); ++i)
            Step(frameTime);
        // Asked once more, so that a condition met by the very last frame still counts.
        return done();
    }

    // The level's first bat waits a moment before it rises; no ball leaves
    // it before then.
    void WaitForTheBat()
    {
        ASSERT_TRUE(StepUntil([this] { return BatInPlay() && logic->bat->risen; })) << "the bat is in play";
    }

    // Live entries are counted, so equal numbers before and after a level mean that it gave back
    // as many as it took.
    size_t Timers() const { return engine->timeManager->timers.liveIndices.size(); }
    size_t Models() const { return engine->modelManager->models.liveIndices.size(); }

    std::unique_ptr<LevelManager> levels;
    std::unique_ptr<GameLogic> logic;
};

TEST_F(GameLogicTest, EveryLevelOfTheDataSetIsBuiltPlayedAndTakenApart)
{
    // Taken before any level exists, as the mark that each teardown has to return to.
    const size_t timers = Timers();
    const size_t models = Models();
    ASSERT_GT(levels->GetStageCount(), 0);
    for (int32_t stage = 0; stage < levels->GetStageCount(); ++stage)
        for (int32_t level = 0; level < levels->GetLevelCount(stage); ++level) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << ", level " << level);
            // A start score other than zero shows that the score is carried over and not merely
            // left at its initial value.
            ASSERT_NO_THROW(Build(stage, level, 4, 1200));
            GameLogic& l = *logic;
            // The log counts stages and levels from one: stage 0, level 0 is "1-1".
            EXPECT_TRUE(Logged("Loading level " + std::to_string(stage + 1) + "-" + std::to_string(level + 1) + "..."));
            EXPECT_TRUE(Logged("...Load time: "));
            EXPECT_FALSE(l.geometry->blocks.empty());
            EXPECT_EQ(LevelPlaying, l.state);
            EXPECT_FALSE(l.transitionActive);
            EXPECT_EQ(4, l.lives);
            EXPECT_EQ(1200, l.scoreAtStart);
            EXPECT_EQ(1200, l.scoreKeeper->runningScore);
            EXPECT_EQ(1, l.ballManager->GetBallCount()) << "the first ball waits on the bat";
            // The flag is on while a level exists; the check after the teardown expects it off
            // again.
            EXPECT_TRUE(engine->modelManager->deferredDeletion);
            if (stage == 0 && level == 0) {
                EXPECT_EQ(0, l.jewelChests) << "the first level has no jewels";
            }
            int32_t counted = 0;
            for (Block* block : l.geometry->blocks) {
                const int32_t kind = l.geometry->GetBlockKind(block);
                // A block adds one unless it is a teleport or an unbreakable brick. This is a
                // wider rule than MustBeDestroyed, which is why it is spelled out here.
                counted += kind != KindTeleport && !(kind == KindBrick && (block->properties & PropertyUnbreakable));
            }
            EXPECT_EQ(counted, l.countedBlocks);
            // The rule for the bonus life compares against this number, so it starts at the full
            // count of blocks.
            EXPECT_EQ(int32_t(l.geometry->blocks.size()), l.blocksAtLastLifeLoss);

            // Two seconds without a click: long enough for blocks to appear, while nothing has
            // been launched.
            Step(0.02f, 100);
            EXPECT_EQ(LevelPlaying, l.state);
            EXPECT_EQ(4, l.lives) << "a ball resting on the bat is not lost";
            EXPECT_EQ(0.0f, l.levelTimer->GetTime()) << "the clock waits for the first launch";
            for (Block* block : l.geometry->blocks)
                EXPECT_TRUE(block->IsVisible());

            logic.reset();
            EXPECT_FALSE(engine->modelManager->deferredDeletion);
            EXPECT_EQ(timers, Timers()) << "the level timer is unregistered";
            EXPECT_EQ(models, Models()) << "every model of the level is freed";
        }
}

TEST_F(GameLogicTest, ABuiltLevelIsSeenFromTheGameCameraAndItsRowSways)
{
    // Both effects are turned off so that they add nothing to the picture differences counted
    // below.
    Set("r_particles", "0");
    Set("r_caustic", "0");
    GameLogic& l = Build(0, 4);
    // Drawn before the first step of the rules, while the blocks are not yet to be seen. The copy
    // is needed because the next Frame overwrites the picture.
    Frame(0.05f);
    const std::vector<uint8_t> empty = frame;
    for (int i = 0; i < 40; ++i) {
        Step(0.05f);
        Frame(0.05f);
    }
    SavePicture("level_in_play");
    for (Block* block : l.geometry->blocks)
        EXPECT_TRUE(block->IsVisible());
    const std::vector<uint8_t> shown = frame;
    // A single long step moves the swaying row far enough to show in the picture.
    Step(0.25f);
    Frame(0.05f);
    SavePicture("level_in_play_later");
    // Counts pixels of four bytes whose first three channels differ by more than 24 in sum.
    // Differences of 8, 8 and 8 are passed over, 9, 8 and 8 count. Both pictures need the same
    // size, since the first one's size bounds the loop.
    const auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int count = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            count += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
        return count;
    };
    EXPECT_GT(differing(empty, shown), 5000) << "the blocks appeared";
    EXPECT_GT(differing(shown, frame), 200) << "the middle row moved";
    // The blue back row lies across the middle of the field, on the sand.
    const SceneryTest::Rgb back = Mean(300, 216, 500, 224);
    // The margin of 40 asks for a clearly blue area and not just a tint.
    EXPECT_GT(back.b, back.r + 40) << back.r << " " << back.g << " " << back.b;
    const SceneryTest::Rgb sand = Mean(300, 400, 500, 420);
    EXPECT_GT(sand.r, sand.b) << "sand in front";
}

TEST_F(GameLogicTest, ALevelThatCannotBeBuiltFailsWithAnEmptyErrorAfterItsTeardown)
{
    // Each case spoils one file name and leaves the others good, so the build gets as far as that
    // file and the teardown has a different amount to undo.
    const struct {
        const char* what;
        std::function<void(LevelInfo&)> spoil;
        const char* logged;
    } cases[] = {
        {"lighting", [](LevelInfo& info) { info.lightingFile = "missing.txt"; }, "missing.txt"},
        {"field", [](LevelInfo& info) { info.fieldFile = "missing.fld"; }, "missing.fld"},
        {"map", [](LevelInfo& info) { info.mapPath = "data\\levels\\stage0\\missing.map"; }, "missing.map"},
    };
    const size_t timers = Timers();
    const size_t models = Models();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, so the spoiled name does not reach the level manager or the next case.
        LevelInfo info = levels->GetLevel(0, 1);
        c.spoil(info);
        try {
            // The destructor of an object whose constructor throws does not run. The counts below
            // therefore show what the failed construction itself gave back.
            GameLogic level(engine.get(), nullptr, nullptr, 1, info, 4, 0);
            ADD_FAILURE() << "the level was built";
        } catch (const Error& error) {
            // The file's name goes to the log, checked below, and the error carries no text.
            EXPECT_EQ("", error.message);
        }
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(timers, Timers());
        EXPECT_EQ(models, Models());
        EXPECT_FALSE(engine->modelManager->deferredDeletion);
    }
}

// A level that could never end, because a block that must be destroyed
// stays beyond the walls where no ball reaches, is refused as it is built.
// What only the build's checker refuses (overlapping blocks), a block that
// need not be destroyed out there, one whose path brings it in and one that
// may fall in from the stack it rests on are played as they are.
TEST_F(GameLogicTest, ALevelWhoseBlockToDestroyStaysBeyondTheWallsIsRefused)
{
    // The blocks of each case join a brick "base" inside the field. In the path case the offsets
    // are added to the position: 150 - 150 = 0 at the middle keyframe, so the brick comes within
    // reach of a ball.
    const struct {
        const char* what;
        const char* blocks;
        bool refused;
    } cases[] = {
        {"beyond the right wall", "block brick_red 150 0 0\n", true},
        {"beyond the left wall", "block hard2 -150 0 0\n", true},
        {"beyond the far wall", "block brick_red 0 200 0\n", true},
        {"a ball keeper beyond the wall", "block keeper_simple 150 0 0\n", false},
        {"an unbreakable block beyond the wall", "block stone 150 0 0\n", false},
        {"a path that comes in", "block brick_red 150 0 0 path=0,0,0;-150,0,0;0,0,0\n", false},
        {"resting on a block in the field", "block brick_red 0 200 4 on=base\n", false},
        {"overlapping blocks", "block brick_red 3 61 0\n", false},
    };
    // One info serves all cases, because each case writes its map over the file of stage 0, level
    // 1.
    const LevelInfo info = levels->GetLevel(0, 1);
    const std::string data = temp.Path() + "/data/levels/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentKit::LevelCompiler compiler;
        // The base comes first in the text, so it is block 0 and the block under test is block 1,
        // the index the message below names.
        const ContentKit::LevelMapData map = compiler.Add(ContentKit::LevelSourceReader::Parse(
            std::string("frames 3\nblock brick_red 0 60 0 name=base\n") + c.blocks, "beyond.txt"));
        // The tables are written after Add, which fills them from this map. A fresh compiler for
        // each case keeps entries of earlier maps out.
        ASSERT_TRUE(
            ContentKit::LevelTablesWriter::Write(data + "floats.flt", data + "animations.lan", compiler.Tables()));
        ASSERT_TRUE(ContentKit::LevelMapWriter::Write(data + "stage0/level1.map", map));
        // Several cases use brick_red as block 1, so a message left from a refused case would pass
        // for one of the present case.
        engine->log->ClearFrameMessages();
        try {
            GameLogic level(engine.get(), nullptr, nullptr, 1, info, 4, 0);
            EXPECT_FALSE(c.refused) << "the level was built";
        } catch (const Error& error) {
            EXPECT_TRUE(c.refused) << "the level was refused";
            EXPECT_EQ("", error.message);
        }
        // Compared with the flag and not just expected, so a level that is accepted must also
        // leave the message unsaid.
        EXPECT_EQ(c.refused, Logged("has block 1 \"" + map.blocks[1].typeName +
                                    "\", which must be destroyed, beyond the field's walls"));
    }
}

TEST_F(GameLogicTest, PausingIsImmediateAndResumingSpeedsTheFieldUpOverOneSecond)
{
    GameLogic& l = Build(0, 4);
    // TimeFactorOfFrame divides by this rate.
    ASSERT_GT(l.geometry->keyframesPerSecond, 0.0f);
    EXPECT_NEAR(1.0f, TimeFactorOfFrame(), 1e-3f);

    l.SetPaused(true);
    EXPECT_EQ(LevelPlaying, l.state) << "the pause takes effect at the next update";
    // The measured frame is also the update that applies the pause, so the field stands still from
    // that very frame and there is no slowing down.
    EXPECT_NEAR(0.0f, TimeFactorOfFrame(), 1e-6f);
    EXPECT_EQ(LevelPaused, l.state);
    EXPECT_FALSE(l.transitionActive);
    EXPECT_TRUE(l.ballManager->IsPaused());
    EXPECT_TRUE(l.bat->paused);
    EXPECT_TRUE(l.guns[2]->paused);
    l.SetPaused(true);
    EXPECT_FALSE(l.transitionActive) << "a paused level ignores a second pause";
    // A full second, as long as a speed-up takes, passes without the level going on by itself.
    Step(0.02f, 50);
    EXPECT_EQ(LevelPaused, l.state);

    l.SetPaused(false);
    EXPECT_TRUE(l.transitionActive);
    // The speed-up follows the seconds since the resume.
    EXPECT_NEAR(0.02f, TimeFactorOfFrame(), 2e-3f);
    // The level counts as playing from the first update after the resume, while the field is still
    // gaining speed.
    EXPECT_EQ(LevelPlaying, l.state);
    EXPECT_FALSE(l.ballManager->IsPaused());
    // One frame has passed since the resume; 24 more and the measured one make 26 x 0.02 = 0.52 s,
    // which is the factor itself.
    Step(0.02f, 24);
    EXPECT_NEAR(0.52f, TimeFactorOfFrame(), 2e-3f);
    // Half a second more brings the total to 1.02 s, past the end of the speed-up.
    Step(0.1f, 5);
    EXPECT_NEAR(1.0f, TimeFactorOfFrame(), 1e-3f);
    EXPECT_FALSE(l.transitionActive);
    EXPECT_EQ(LevelPlaying, l.state);
}

TEST_F(GameLogicTest, ALateResumeStillLetsTheFieldGo)
{
    GameLogic& l = Build(0, 4);
    l.SetPaused(true);
    Step();
    l.SetPaused(false);
    // The first update after the resume comes two seconds later.
    platform::AdvanceManualClock(TestSupport::Milliseconds(2000));
    // This one update finds 2.02 s gone, more than the whole speed-up. It has to end the
    // transition and also release balls and field, since no update fell within the second itself.
    Step();
    EXPECT_EQ(LevelPlaying, l.state);
    EXPECT_FALSE(l.transitionActive);
    EXPECT_FALSE(l.ballManager->IsPaused());
    EXPECT_FALSE(l.geometry->paused);
    EXPECT_NEAR(1.0f, TimeFactorOfFrame(), 1e-3f);
}

TEST_F(GameLogicTest, TheLevelCompletesAMomentAfterTheLastBlockThatMustGoAndSlowsDown)
{
    GameLogic& l = Build(0, 4);
    // The launch is needed because the level clock, checked further down, stands still before it.
    WaitForTheBat();
    Click();
    Step(0.05f, 10);
    RemoveMustDestroyBlocks();
    // Five frames of 0.05 s stay under the wait for completion, and the two after them pass it.
    Step(0.05f, 5);
    EXPECT_FALSE(l.transitionActive) << "0.25 s without blocks";
    Step(0.05f, 2);
    ASSERT_TRUE(l.transitionActive) << "0.35 s without blocks";
    EXPECT_EQ(LevelComplete, l.transitionTarget);
    EXPECT_EQ(LevelPlaying, l.state);
    // Blocks that count but need not be destroyed may still stand, so the number destroyed is the
    // total less those left, not the total.
    EXPECT_EQ(
        l.countedBlocks -
            [&] {
                int32_t left = 0;
                for (Block* block : l.geometry->blocks) {
                    const int32_t kind = l.geometry->GetBlockKind(block);
                    left += kind != KindTeleport && !(kind == KindBrick && (block->properties & PropertyUnbreakable));
                }
                return left;
            }(),
        l.countedBlocksDestroyed);
    // Rules out that the equality above holds as zero against zero.
    EXPECT_GT(l.countedBlocksDestroyed, 0);

    // The playfield slows down to a standstill over one second.
    Step(0.02f, 24);
    // The frames since the change began add up to 25 x 0.02 = 0.5 s, and the factor falls as 1 -
    // 0.5.
    EXPECT_NEAR(0.5f, TimeFactorOfFrame(), 2e-3f);
    // The clock runs on through the slow-down and stops when the state changes.
    EXPECT_TRUE(l.levelTimer->GetTime() > 0.0f && !l.levelTimer->paused);
    Step(0.1f, 6);
    EXPECT_FALSE(l.transitionActive);
    EXPECT_EQ(LevelComplete, l.state);
    EXPECT_TRUE(l.levelTimer->paused);
    EXPECT_TRUE(l.ballManager->IsPaused());
    const float time = l.levelTimer->GetTime();
    Step(0.1f, 10);
    // Exact equality is right here: a paused timer returns the same value, however far the clock
    // moves.
    EXPECT_EQ(time, l.levelTimer->GetTime()) << "the level's time is final";
    EXPECT_EQ(LevelComplete, l.state);
}

TEST_F(GameLogicTest, TheLastBallLostCostsALifeAndWithoutLivesTheGameEndsOnce)
{
    GameLogic& l = Build(0, 1, 2);
    WaitForTheBat();
    Click();
    // Taking the balls away leaves the same state as losing them; the next update notices and
    // takes the life.
    l.ballManager->RemoveAllBalls();
    Step();
    EXPECT_EQ(1, l.lives);
    EXPECT_FALSE(BatInPlay()) << "the bat bursts";
    EXPECT_TRUE(l.bat->alive) << "until its fragments are done";
    // For 0.2 s there is neither a ball nor a bat in play, which must not be taken for another
    // loss.
    Step(0.05f, 4);
    EXPECT_EQ(1, l.lives) << "a bursting bat costs nothing more";
    // Waits for the head alone, so the ball is checked while the new bat may still be rising.
    ASSERT_TRUE(StepUntil([&]() -> bool { return (l.bat->headModel->flags & ModelFlags::Visible) != 0; }))
        << "a new bat";
    EXPECT_EQ(1, l.ballManager->GetBallCount()) << "with a ball on it";
    EXPECT_EQ(1, l.lives);
    WaitForTheBat();
    EXPECT_EQ(1, l.ballManager->GetBallCount());

    // The last bat: its loss leaves no life for another.
    l.ballManager->RemoveAllBalls();
    Step();
    EXPECT_EQ(0, l.lives);
    EXPECT_FALSE(BatInPlay());
    // The loss and the end of the game fall into two updates: the first takes the life, the next
    // finds none left and begins the change.
    EXPECT_FALSE(l.transitionActive);
    Step();
    ASSERT_TRUE(l.transitionActive);
    EXPECT_EQ(LevelGameOver, l.transitionTarget);
    EXPECT_FALSE(BatInPlay());
    const float start = l.transitionStart;
    Step(0.02f, 10);
    // With no ball and no life the condition stays true on each update. An unchanged start time
    // shows that the change is not begun again, which would keep pushing its end away.
    EXPECT_EQ(start, l.transitionStart) << "the game ends once";
    EXPECT_EQ(0, l.lives);
    Step(0.1f, 10);
    EXPECT_EQ(LevelGameOver, l.state);
    EXPECT_FALSE(l.transitionActive);
    EXPECT_TRUE(l.levelTimer->paused);
}

TEST_F(GameLogicTest, TheBonusLifeComesBackAfterFiveUntouchedSecondsAndAnyMoveCancelsIt)
{
    // A cursor move of one unit on both axes is passed over as if untouched, while 1.5 units on
    // one axis already cancel the life.
    const struct {
        float dx, dy;
        bool key;
        bool lifeBack;
    } cases[] = {
        {0.0f, 0.0f, false, true},   {1.0f, -1.0f, false, true},  {-1.0f, 1.0f, false, true},
        {2.0f, 0.0f, false, false},  {-2.0f, 0.0f, false, false}, {0.0f, 1.5f, false, false},
        {0.0f, -3.0f, false, false}, {0.0f, 0.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cursor " << c.dx << ", " << c.dy << (c.key ? ", a key" : ""));
        GameLogic& l = Build(0, 1, 3);
        WaitForTheBat();
        // Three blocks fewer than at the previous loss.
        l.blocksAtLastLifeLoss = int32_t(l.geometry->blocks.size()) + 3;
        // With the number set above, this loss finds exactly three blocks gone, which starts the
        // timer.
        l.ballManager->RemoveAllBalls();
        Step();
        ASSERT_EQ(2, l.lives);
        EXPECT_TRUE(l.bonusLifeTimerActive);
        // The move comes once the new bat is in play: the timer watches the
        // player only while there is a bat.
        WaitForTheBat();
        ASSERT_TRUE(l.bonusLifeTimerActive);
        if (c.key) {
            Click(0x39); // the space bar
        } else {
            // This frame is stepped by hand, since the cursor move has to be put in after the
            // controls update and before the rules read it. Step leaves no room between the two.
            platform::AdvanceManualClock(TestSupport::Milliseconds(100));
            engine->controls->Update();
            engine->controls->cursorDelta = Vector2(c.dx, c.dy);
            engine->timeManager->frameTime = 0.1f;
            l.Update();
            engine->controls->EndFrame();
        }
        bool gained = false;
        // Sixty frames of 0.1 s make six seconds, past the five of the timer. The flag stands for
        // one frame, so it is gathered over the loop.
        for (int frame = 0; frame < 60; ++frame) {
            Step(0.1f);
            gained = gained || l.lifeGained;
        }
        // Three lives less the lost one leave 2, and the bonus brings back 3.
        EXPECT_EQ(c.lifeBack ? 3 : 2, l.lives);
        EXPECT_EQ(c.lifeBack, gained);
        EXPECT_FALSE(l.bonusLifeTimerActive);
        Step();
        EXPECT_FALSE(l.lifeGained) << "for one frame only";
    }
}

TEST_F(GameLogicTest, ABonusLifeRunningOutDuringAPauseGivesNothingAndSaysNothing)
{
    GameLogic& l = Build(0, 1, 3);
    WaitForTheBat();
    l.blocksAtLastLifeLoss = int32_t(l.geometry->blocks.size()) + 3;
    l.ballManager->RemoveAllBalls();
    Step();
    WaitForTheBat();
    ASSERT_TRUE(l.bonusLifeTimerActive);
    // Set before the first of the frames below, so the timer runs out while the level is paused.
    l.SetPaused(true);
    bool gained = false;
    for (int frame = 0; frame < 60; ++frame) {
        Step(0.1f);
        gained = gained || l.lifeGained;
    }
    // The pause does not hold the timer: it ends, but gives nothing.
    EXPECT_FALSE(l.bonusLifeTimerActive);
    EXPECT_EQ(2, l.lives);
    EXPECT_FALSE(gained) << "no life, so no life shown as gained";
}

TEST_F(GameLogicTest, ALostLifeWithOtherThanThreeBlocksGoneGivesNoBonusLife)
{
    // The neighbours of three on both sides, and no block at all, show that the rule asks for
    // exactly three and not for at least three.
    for (int gone : {0, 2, 4}) {
        SCOPED_TRACE(gone);
        GameLogic& l = Build(0, 1, 3);
        WaitForTheBat();
        l.blocksAtLastLifeLoss = int32_t(l.geometry->blocks.size()) + gone;
        l.ballManager->RemoveAllBalls();
        Step();
        EXPECT_FALSE(l.bonusLifeTimerActive);
        // The number is brought up to date on a loss without a bonus too, so the next loss counts
        // from here.
        EXPECT_EQ(int32_t(l.geometry->blocks.size()), l.blocksAtLastLifeLoss);
    }
}

TEST_F(GameLogicTest, BonusesTakeEffectOnlyInPlay)
{
    // Each case names the value a bonus type changes and by how much. Type 14 pays 150 on the
    // doubled scale, so 300; types 19 and -1 leave the value read unchanged.
    const struct {
        int32_t type;
        std::function<int32_t(GameLogic&)> read;
        int32_t change;
    } cases[] = {
        {0, [](GameLogic& l) { return l.lives; }, 1},
        {1, [](GameLogic& l) { return int32_t(l.bat->sizeStep); }, 1},
        {2, [](GameLogic& l) { return int32_t(l.bat->sizeStep); }, -1},
        {8, [](GameLogic& l) { return l.guns[0]->charges; }, 4},
        {9, [](GameLogic& l) { return l.guns[1]->charges; }, 12},
        // Jewels pay 200, 400, 600 (diamonds), 100 .. 200 (pearls), 50 .. 100
        // (emeralds), twice on difficulty 1.
        {10, [](GameLogic& l) { return l.scoreKeeper->runningScore; }, 400},
        {12, [](GameLogic& l) { return l.scoreKeeper->runningScore; }, 1200},
        {14, [](GameLogic& l) { return l.scoreKeeper->runningScore; }, 300},
        {18, [](GameLogic& l) { return l.scoreKeeper->runningScore; }, 200},
        {19, [](GameLogic& l) { return l.scoreKeeper->runningScore; }, 0},
        {-1, [](GameLogic& l) { return l.lives; }, 0},
    };
    for (bool playing : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "type " << c.type << (playing ? " in play" : " while paused"));
            // A new level for each case, so that no bonus builds on the effect of an earlier one.
            GameLogic& l = Build(0, 1, 3, 1000);
            if (!playing) {
                l.SetPaused(true);
                // SetPaused is a request that an update carries out; without this step the level
                // would still be playing.
                Step();
            }
            const int32_t before = c.read(l);
            l.ApplyBonus(c.type);
            EXPECT_EQ(before + (playing ? c.change : 0), c.read(l));
        }
    }
}

TEST_F(GameLogicTest, AmmunitionFromBlocksIsQueuedScoredAndLoaded)
{
    GameLogic& l = Build(0, 1, 3, 0);
    l.AddRockets(Vector3(1, 2, 3));
    l.AddRails(Vector3(4, 5, 6));
    l.AddRails(Vector3(7, 8, 9));
    ASSERT_EQ(3u, l.bonusEvents.size());
    // Events stand in the order they were added: the rockets at the front, the second rails at the
    // back.
    EXPECT_EQ(19, l.bonusEvents.front()->type);
    EXPECT_EQ(3.0f, l.bonusEvents.front()->z);
    EXPECT_EQ(20, l.bonusEvents.back()->type);
    EXPECT_EQ(7.0f, l.bonusEvents.back()->x);
    // Rockets score 50 and each rails 100, doubled on difficulty 1: 2 x 250 = 500.
    EXPECT_EQ(2 * (50 + 100 + 100), l.scoreKeeper->runningScore);
    // One call for rockets loads two charges, whereas the two calls for rails load one each.
    EXPECT_EQ(2, l.guns[1]->charges);
    EXPECT_EQ(2, l.guns[2]->charges);
    EXPECT_EQ(2, l.railCharges);
    // The panel takes some; the level deletes the rest with itself.
    delete l.bonusEvents.back();
    // The list holds plain pointers and deletes what is left in it, so a deleted event has to
    // leave the list before the level goes.
    l.bonusEvents.pop_back();
    logic.reset();
}

// The rail charges a window reads follow the rail gun's shots actually
// taken: a click while the gun cannot fire yet costs no charge.
TEST_F(GameLogicTest, RailChargesCountOnlyShotsTheRailGunFired)
{
    GameLogic& l = Build(0, 1);
    Click(); // the ball leaves the bat
    Step(0.02f, 5);
    l.AddRails(Vector3(0, 0, 0));
    l.AddRails(Vector3(0, 0, 0));
    // Clicks until the first charge is gone. Each round takes three frames, 0.06 s, and the limit
    // of 200 rounds ends the loop if no shot comes.
    for (int i = 0; i < 200 && l.guns[2]->charges == 2; ++i) {
        Click();
        Step(0.02f, 2);
    }
    Step(0.02f, 50);
    EXPECT_EQ(l.guns[2]->charges, l.railCharges);
    // Shows that a shot was really fired; otherwise two untouched counts of 2 would satisfy the
    // equality.
    EXPECT_LT(l.railCharges, 2);
}

TEST_F(GameLogicTest, TheLevelClockStartsWithTheFirstLaunchNotWithTheFocus)
{
    GameLogic& l = Build(0, 1);
    Step(0.1f, 20);
    // Pausing and resuming here play the loss and return of the focus. Resuming must not start a
    // clock that is still waiting for a launch.
    l.PauseTimer(true);
    platform::AdvanceManualClock(TestSupport::Milliseconds(500));
    l.PauseTimer(false);
    Step(0.1f, 5);
    EXPECT_EQ(0.0f, l.levelTimer->GetTime()) << "focus back before any launch";

    WaitForTheBat();
    EXPECT_EQ(0.0f, l.levelTimer->GetTime());
    Click();
    EXPECT_FALSE(l.ballManager->HasBallOnBat()) << "the click launched the ball";
    Step(0.1f, 10);
    // Ten frames of 0.1 s follow the launch. The tolerance of 0.005 s is smaller than the click's
    // own 0.02 s frame, so the clock counts from that frame's time.
    EXPECT_NEAR(1.0f, l.levelTimer->GetTime(), 0.005f);
    l.PauseTimer(true);
    platform::AdvanceManualClock(TestSupport::Milliseconds(3000));
    l.PauseTimer(false);
    Step(0.1f, 1);
    // One second before the gap and 0.1 s after it; the three seconds between are left out.
    EXPECT_NEAR(1.1f, l.levelTimer->GetTime(), 0.005f) << "time without the focus is not counted";
}

TEST_F(GameLogicTest, AClickWhileTheFirstBatStillRisesKeepsTheBallOnIt)
{
    GameLogic& l = Build(0, 1);
    // The first bat is alive once its wait is over, while it still rises
    // from below the line.
    ASSERT_TRUE(StepUntil([&] { return bool(l.bat->alive); }, 0.02f));
    // Alive and risen are two separate steps, and the click has to fall between them.
    ASSERT_FALSE(l.bat->risen);
    Click();
    EXPECT_TRUE(l.ballManager->HasBallOnBat()) << "no ball leaves a bat below the line";
    // If the click had launched the ball, these frames would give the loss time to show in the
    // lives or the ball count.
    Step(0.02f, 10);
    EXPECT_EQ(4, l.lives);
    EXPECT_EQ(1, l.ballManager->GetBallCount());
    WaitForTheBat();
    Click();
    EXPECT_FALSE(l.ballManager->HasBallOnBat()) << "the bat in place launches it";
    Step(0.02f, 10);
    EXPECT_EQ(4, l.lives);
}

TEST_F(GameLogicTest, FishSwimBehindTheFieldWhileTheLevelLasts)
{
    // The fish live in this local object while the level is held by the fixture, which outlasts
    // it. The level therefore has to be reset before the test ends.
    FishManager fish(engine.get(), FishContext{});
    ASSERT_FALSE(fish.GetPool().empty());
    Build(0, 1, 4, 0, &fish);
    // Pool and active fish together are all there are, so the level takes GameFish of them, or the
    // whole stock if it is smaller.
    EXPECT_EQ(std::min<size_t>(FishManager::GameFish, fish.GetPool().size() + fish.GetActive().size()),
              fish.GetActive().size());
    for (Fish* one : fish.GetActive())
        EXPECT_TRUE(one->IsVisible());
    logic.reset();
    // The teardown hands the fish back, so none stays active without a level.
    EXPECT_TRUE(fish.GetActive().empty());
}

} // namespace
