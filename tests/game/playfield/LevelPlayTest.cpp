// Whole levels of the default data set played to their end: the mouse moves
// through the input seam to keep the bat under the ball, the left button
// launches every ball that rests on the bat, and the level's own rules decide
// when it is complete. Every level of every stage is played this way, one
// test case per stage, at a fixed frame time without drawing.
#include "game/playfield/Ball.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GameLogic.h"
#include "game/playfield/Teleport.h"
#include "game/session/LevelManager.h"

#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ParticleSystemManager.h"
#include "gametools/ScoreKeeper.h"
#include "platform/input/InputHub.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/BallsData.h"
#include "tools/contentkit/dataset/BatData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/PickupsData.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/levels/LevelSource.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class LevelPlayTest : public SceneryTest::SceneryFixture {
protected:
    LevelPlayTest()
    {
        StopEngine();
        platform::SetManualClock(true);
        StartEngine();
        ContentKit::WriteLevelsData(temp.Path());
        ContentKit::WriteSceneryData(temp.Path());
        ContentKit::WriteBatData(temp.Path());
        ContentKit::WriteBallsData(temp.Path());
        ContentKit::WritePickupsData(temp.Path());
        Set("r_fish", "0");
        Set("r_plankton", "0");
        RandomSeed = 5;
        levels = std::make_unique<LevelManager>(engine->log, engine->fileManager);
        // Hidden, and with the focus held through the seam: windows of tests
        // running beside this one cannot take the mouse away, and the real
        // focus's loss, which comes in from the X server whenever the server
        // gets to it, is dropped.
        Handle().Hide();
        platform::TestSeam::HoldFocus(Handle(), true);
        for (int i = 0; i < 50 && !platform::InputHub::AnyWindowFocused(); ++i)
            Pump();
        // As during play: the mouse moves the bat past any edge of the screen.
        engine->controls->SetRelativeMouse(true);
    }
    ~LevelPlayTest() override
    {
        logic.reset();
        levels.reset();
        engine->controls->SetRelativeMouse(false);
        platform::TestSeam::ReleaseFocus(Handle());
        platform::TestSeam::InjectFocus(Handle(), false);
        Pump();
        platform::Cursor::SetScreenPosition(0, 0);
        Pump();
        StopEngine();
        platform::SetManualClock(false);
    }

    platform::Window& Handle() { return *engine->window->handle; }

    static void Pump()
    {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }

    // One frame of the level: the mouse has moved dx pixels and its left
    // button is down or up; the clock moves on by the frame.
    void Tick(int dx, bool button, float frameTime = 0.02f)
    {
        if (dx != 0)
            platform::TestSeam::MovePointer(Handle(), dx, 0);
        if (button != buttonDown) {
            platform::TestSeam::InjectMouseButton(Handle(), 0, button);
            buttonDown = button;
        }
        Pump();
        platform::AdvanceManualClock(uint64_t(frameTime * 1e9));
        engine->window->Update();
        engine->controls->Update();
        engine->timeManager->frameTime = frameTime;
        logic->Update();
        engine->particleSystemManager->Update();
        engine->controls->EndFrame();
    }

    // The player of this test: the head of the bat goes under the lowest
    // ball that falls, a little to one side or the other so that the balls
    // leave it at changing angles, and a ball resting on it is launched.
    void PlayFrame(int frame)
    {
        GameLogic& l = *logic;
        const BoundingBox& head = l.bat->headModel->octree->nodes[0].box;
        const Ball* lowest = nullptr;
        for (const Ball* ball : l.ballManager->GetActiveBalls())
            if (!ball->heldBat && ball->direction.y < 0.0f && (!lowest || ball->position.y < lowest->position.y))
                lowest = ball;
        int dx = 0;
        if (lowest) {
            const float side = head.halfSize.x * 0.45f * std::sin(0.37f * float(frame / 50));
            const float units = lowest->position.x - side - head.centre.x;
            dx = std::clamp(int(std::lround(units / UnitsPerPixel)), -400, 400);
        }
        const bool inPlay = l.bat->alive && (l.bat->headModel->flags & ModelFlags::Visible);
        // A click is a press in one frame and a release in the next.
        const bool press = inPlay && l.ballManager->HasBallOnBat() && !buttonDown;
        Tick(dx, press);
    }

    struct Played {
        int frames = 0;
        int32_t blocksAtStart = 0;
    };

    // Plays the level from its start until it ends or maxFrames have passed.
    Played PlayLevel(int32_t stage, int32_t level, int32_t lives, int maxFrames)
    {
        logic.reset();
        logic =
            std::make_unique<GameLogic>(engine.get(), nullptr, nullptr, 1, levels->GetLevel(stage, level), lives, 0);
        Played played;
        played.blocksAtStart = logic->geometry->mustDestroyCount;
        for (; played.frames < maxFrames && logic->state != LevelComplete && logic->state != LevelGameOver;
             ++played.frames)
            PlayFrame(played.frames);
        return played;
    }

    // With "c_bat_speed" at 0.4 the bat moves 0.26 units per pixel.
    static constexpr float UnitsPerPixel = 0.26f;

    bool buttonDown = false;
    std::unique_ptr<LevelManager> levels;
    std::unique_ptr<GameLogic> logic;
};

TEST_F(LevelPlayTest, TheFirstLevelPlayedWithABatThatFollowsTheBallEndsCompleted)
{
    logic = std::make_unique<GameLogic>(engine.get(), nullptr, nullptr, 1, levels->GetLevel(0, 0), 4, 0);
    GameLogic& l = *logic;
    const int32_t blocks = l.geometry->mustDestroyCount;
    ASSERT_GT(blocks, 0);

    // At most ten minutes of play.
    int frame = 0;
    for (; frame < 30000 && l.state != LevelComplete && l.state != LevelGameOver; ++frame)
        PlayFrame(frame);
    SCOPED_TRACE(::testing::Message() << frame * 0.02f << " s of play, " << l.geometry->mustDestroyCount << " of "
                                      << blocks << " blocks left, " << l.lives << " lives");
    EXPECT_EQ(LevelComplete, l.state);
    EXPECT_EQ(0, l.geometry->mustDestroyCount);
    EXPECT_EQ(4, l.lives) << "a bat under every falling ball loses none";
    EXPECT_GT(l.levelTimer->GetTime(), 1.0f) << "the clock ran from the first launch";
    EXPECT_TRUE(l.levelTimer->paused) << "and stopped with the level";
    EXPECT_GT(l.scoreKeeper->runningScore, 0);
}

// Every level of one stage played to its end, a test case per stage so
// that the stages run side by side. A level that this player cannot finish
// within fifteen minutes of play is a defect of the level.
class StagePlayThroughTest : public LevelPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(StagePlayThroughTest, EveryLevelOfTheStageEndsCompletedWithinFifteenMinutesOfPlay)
{
    const int32_t stage = GetParam();
    ASSERT_LT(stage, levels->GetStageCount());
    const int32_t count = levels->GetLevelCount(stage);
    ASSERT_GT(count, 0);
    constexpr int FifteenMinutes = 15 * 60 * 50;
    for (int32_t level = 0; level < count; ++level) {
        const auto start = std::chrono::steady_clock::now();
        const Played played = PlayLevel(stage, level, 9, FifteenMinutes);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        GameLogic& l = *logic;
        SCOPED_TRACE(::testing::Message() << "stage " << stage << " level " << level << ": " << played.frames * 0.02f
                                          << " s of play in " << wall << " s, " << l.geometry->mustDestroyCount
                                          << " of " << played.blocksAtStart << " blocks left, " << l.lives << " lives");
        ASSERT_GT(played.blocksAtStart, 0);
        EXPECT_EQ(LevelComplete, l.state);
        EXPECT_EQ(0, l.geometry->mustDestroyCount);
        std::cout << "stage " << stage << " level " << level << ": completed after " << played.frames * 0.02f
                  << " s of play, " << wall << " s of wall time\n";
    }
}

INSTANTIATE_TEST_SUITE_P(DataSet, StagePlayThroughTest,
                         ::testing::Range(0, static_cast<int>(ContentKit::LevelSourceFiles().size())),
                         [](const ::testing::TestParamInfo<int>& stage) {
                             return "Stage" + std::to_string(stage.param);
                         });

// A level of the data set that holds a block of every kind, from bricks to
// chests, played to its end.
TEST_F(LevelPlayTest, ALevelWithEveryBlockKindIsPlayedToItsEnd)
{
    std::map<std::string, int32_t> kinds;
    for (const auto& type : ContentKit::LevelBlockTypes())
        kinds[type.name] = type.kind;
    const auto stages = ContentKit::LevelSourceFiles();
    int32_t stage = -1, level = -1;
    for (size_t s = 0; s < stages.size() && stage < 0; ++s)
        for (size_t i = 0; i < stages[s].size() && stage < 0; ++i) {
            std::set<int32_t> present;
            for (const auto& block : ContentKit::LevelSourceReader::ReadFile(stages[s][i].string()).blocks)
                present.insert(kinds.at(block.type));
            if (present.size() == KindCount) {
                stage = int32_t(s);
                level = int32_t(i);
            }
        }
    ASSERT_GE(stage, 0) << "no level of the data set has every block kind";
    SCOPED_TRACE(::testing::Message() << "stage " << stage << " level " << level);

    logic = std::make_unique<GameLogic>(engine.get(), nullptr, nullptr, 1, levels->GetLevel(stage, level), 9, 0);
    for (int kind = 0; kind < KindCount; ++kind)
        EXPECT_FALSE(logic->geometry->kindLists[kind].empty()) << "kind " << kind << " in play";
    const Played played = PlayLevel(stage, level, 9, 15 * 60 * 50);
    EXPECT_EQ(LevelComplete, logic->state) << played.frames * 0.02f << " s of play";
    EXPECT_EQ(0, logic->geometry->mustDestroyCount);
}

// The fuzzing player: every installed level played with frame times from
// 1 ms to 100 ms, the balls split again and again and sent into the teleport
// inlets, and after every frame no ball lies inside a block that stands
// still (a moving block may push into a ball, and a block dropping off its
// stack may land on one that passed under it).
TEST_F(LevelPlayTest, NoBallEndsAFrameInsideAStillBlockOfAnyInstalledLevel)
{
    RandomSeed = 2024;
    const auto stillBlock = [](const Block* block) {
        for (const PathKeyframe& key : block->keyframes) {
            const PathKeyframe& first = block->keyframes.front();
            const Vector3 moved = key.position - first.position;
            if (std::fabs(moved.x) + std::fabs(moved.y) + std::fabs(moved.z) > 1e-5f || std::fabs(key.rotation.x - first.rotation.x) > 1e-5f ||
                std::fabs(key.rotation.y - first.rotation.y) > 1e-5f ||
                std::fabs(key.rotation.z - first.rotation.z) > 1e-5f ||
                std::fabs(key.rotation.w - first.rotation.w) > 1e-5f)
                return false;
        }
        return true;
    };
    // How deep the ball's centre lies inside the block's footprint widened
    // by the radius (positive: the ball overlaps the block).
    const auto depth = [](const Block* block, const Vector2& p, float radius) {
        const Matrix4& m = block->worldMatrix;
        // The world matrix is a rotation and a translation: its transpose
        // turns back.
        const float wx = p.x - m.m[3], wy = p.y - m.m[7], wz = radius - m.m[11];
        const Vector3 local(m.m[0] * wx + m.m[4] * wy + m.m[8] * wz, m.m[1] * wx + m.m[5] * wy + m.m[9] * wz,
                            m.m[2] * wx + m.m[6] * wy + m.m[10] * wz);
        const BoundingBox& box = block->box;
        const float dx = std::max({box.localMin.x - local.x, local.x - box.localMax.x, 0.0f});
        const float dy = std::max({box.localMin.y - local.y, local.y - box.localMax.y, 0.0f});
        const float outside = std::sqrt(dx * dx + dy * dy);
        if (outside > 0.0f)
            return radius - outside;
        return radius + std::min({local.x - box.localMin.x, box.localMax.x - local.x, local.y - box.localMin.y,
                                  box.localMax.y - local.y});
    };
    int failures = 0;
    int frames = 0;
    int splits = 0;
    int aimed = 0;
    for (int32_t stage = 0; stage < levels->GetStageCount(); ++stage)
        for (int32_t level = 0; level < levels->GetLevelCount(stage); ++level) {
            logic.reset();
            logic = std::make_unique<GameLogic>(engine.get(), nullptr, nullptr, 2, levels->GetLevel(stage, level), 9,
                                                0);
            GameLogic& l = *logic;
            for (int frame = 0; frame < 400 && l.state != LevelComplete && l.state != LevelGameOver; ++frame, ++frames) {
                BallManager& balls = *l.ballManager;
                bool free = false;
                for (const Ball* ball : balls.GetActiveBalls())
                    free = free || !ball->heldBat;
                if (free && frame % 40 == 20 && balls.GetBallCount() < 12) {
                    balls.SplitBalls();
                    ++splits;
                }
                // A free ball is sent straight at an inlet now and then.
                std::vector<const Block*> inlets;
                for (const Block* block : l.geometry->kindLists[KindTeleport])
                    if (block->properties & Teleport::Inlet)
                        inlets.push_back(block);
                if (!inlets.empty() && frame % 25 == 10)
                    for (Ball* ball : balls.GetActiveBalls())
                        if (!ball->heldBat) {
                            const Vector3 c = inlets[size_t(frame / 25) % inlets.size()]->Centre();
                            const Vector2 way(c.x - ball->position.x, c.y - ball->position.y);
                            if (way.Length() > 1.0f) {
                                ball->direction = way.Normalized();
                                ++aimed;
                            }
                            break;
                        }
                const GameLogic& seen = l;
                const BoundingBox& head = seen.bat->headModel->octree->nodes[0].box;
                const Ball* lowest = nullptr;
                for (const Ball* ball : balls.GetActiveBalls())
                    if (!ball->heldBat && ball->direction.y < 0.0f && (!lowest || ball->position.y < lowest->position.y))
                        lowest = ball;
                const int dx = lowest ? std::clamp(int(std::lround((lowest->position.x - head.centre.x) / UnitsPerPixel)),
                                                   -400, 400)
                                      : 0;
                const bool press = balls.HasBallOnBat() && !buttonDown;
                Tick(dx, press, frame % 4 == 0 ? 0.1f : RandomRange(0.001f, 0.1f));
                for (const Ball* ball : l.ballManager->GetActiveBalls()) {
                    if (ball->heldBat)
                        continue;
                    for (const Block* block : l.geometry->blocks) {
                        // A block that hops or drops off its stack leaves the
                        // balls' height for a while: balls pass under it.
                        const bool atRest =
                            block->fallSpeed == 0.0f && std::fabs(block->fallOffset - block->baseHeight) < 1e-4f;
                        if (!block->alive || !block->below.empty() || block->innerModel || !atRest ||
                            l.geometry->GetBlockKind(block) == KindTeleport ||
                            !stillBlock(block))
                            continue;
                        const float inside = depth(block, ball->position, ball->Radius());
                        if (inside > 0.05f && ++failures <= 10)
                            ADD_FAILURE() << "stage " << stage << " level " << level << ", frame " << frame
                                          << ": a ball at " << ball->position.x << ", " << ball->position.y << " lies "
                                          << inside << " deep in block " << block->index << " at "
                                          << block->Centre().x << ", " << block->Centre().y;
                    }
                }
            }
        }
    std::cout << frames << " frames, " << splits << " splits, " << aimed << " balls sent at inlets\n";
    EXPECT_GT(splits, 100);
    EXPECT_GT(aimed, 50);
    EXPECT_EQ(0, failures);
}

// Shows or hides models for one picture.
void ShowModels(const std::vector<Model*>& models, bool shown)
{
    for (Model* model : models)
        if (model) {
            if (shown)
                model->flags |= ModelFlags::Visible;
            else
                model->flags &= ~ModelFlags::Visible;
        }
}

int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int count = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        count += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
    return count;
}

TEST_F(LevelPlayTest, ALevelInPlaySeenFromTheGameCameraShowsTheBatTheBallAndTheBarrier)
{
    Set("r_particles", "0");
    Set("r_caustic", "0");
    logic = std::make_unique<GameLogic>(engine.get(), nullptr, nullptr, 1, levels->GetLevel(0, 0), 4, 0);
    GameLogic& l = *logic;
    // The bat rises, the ball is launched, and after a while the barrier
    // rises under the bat.
    int step = 0;
    for (; step < 250; ++step)
        PlayFrame(step);
    l.barrier->Raise();
    for (; step < 350; ++step)
        PlayFrame(step);
    ASSERT_EQ(1, l.ballManager->GetBallCount());
    ASSERT_FALSE(l.ballManager->HasBallOnBat());
    ASSERT_GT(l.barrier->stageCount, 0u);
    Frame(0.0f);
    Frame(0.0f);
    SavePicture("level_play_bat_ball_barrier");
    const std::vector<uint8_t> all = frame;
    const struct {
        const char* what;
        std::vector<Model*> models;
        int atLeast;
    } parts[] = {
        {"the bat", {l.bat->headModel, l.bat->bodyModel, l.bat->screwsModel}, 300},
        {"the ball", {l.ballManager->GetActiveBalls()[0]->CurrentModel()}, 20},
        {"the barrier", {l.barrier->stageModels[0]}, 1000},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.what);
        ShowModels(part.models, false);
        Frame(0.0f);
        EXPECT_GT(Differing(all, frame), part.atLeast) << part.what << " shows";
        ShowModels(part.models, true);
    }
}

} // namespace
